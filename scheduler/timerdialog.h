#pragma once

#include "scheduler/timerlogic.h"
#include "scheduler/timerview.h"

#include <QDialog>
#include <QLabel>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTimeEdit;
class QToolButton;

// A label that acts as a link.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The timer dialog (Ttimerform): the controls with their names, captions and
// ranges, forwarding events to the behaviour (TimerLogic).
class TimerDialog : public QDialog, private TimerView {
    Q_OBJECT
public:
    TimerDialog(Scheduler& engine, const Clock& clock, ProgramRunner& runner, TimerPrompts& prompts,
               const QStringList& commands, QWidget* parent = nullptr);
    ~TimerDialog() override;

    TimerLogic& behaviour() { return m_behaviour; }

    QLabel* Label8;
    QGroupBox* timerconfig;
    QLabel* Label1;
    QComboBox* timer_action;
    QToolButton* bopenexe;
    QToolButton* btestexe;
    QLabel* warnlabel;
    QSpinBox* timer_warning;
    QLabel* warnlabel1;
    QLabel* Label2;
    QSpinBox* timer_days;
    QSpinBox* timer_hours;
    QSpinBox* timer_minutes;
    QSpinBox* timer_seconds;
    LinkLabel* timerhelper;
    QLabel* Label3;
    QDateEdit* timer_date;
    QTimeEdit* timer_time;
    QToolButton* SpeedButton1;
    QCheckBox* timer_waitidle;
    QCheckBox* timer_execdelayed;
    QPushButton* bstart;
    QPushButton* bstop;
    QPushButton* bclose;
    QStatusBar* timerStatusBar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void connectControls();

    void setCommands(const QStringList& commands) override;
    TimerFields fields() const override;
    void setFields(const TimerFields& fields) override;
    void setPending(bool pending) override;
    void setStatus(const QString& text) override;
    void bringToFront() override;
    void closeDialog() override;

    TimerLogic m_behaviour;
};

// The desktop's answers for the timer dialog: plain message boxes, the
// open-file dialog for a program, the manual.
class DialogPrompts : public TimerPrompts {
public:
    explicit DialogPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParentWidget(QWidget* parent) { m_parent = parent; }
    void message(const QString& text) override;
    QString findProgram() override;
    void openHelp(const QString& topic) override;

private:
    QWidget* m_parent;
};

// Opens the timer dialog modally unless it is open already; returns when it
// has closed.
void openTimerDialog(Scheduler& engine, const Clock& clock, ProgramRunner& runner, const QStringList& commands,
                   QWidget* parent = nullptr);
