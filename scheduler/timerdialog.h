// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/qtintervaltimer.h"
#include "scheduler/timerlogic.h"
#include "scheduler/timerview.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QStatusBar;
class QTimeEdit;
class QToolButton;

// A label that acts as a link: clicked, or reached by Tab and pressed with
// Space or Enter, its focus framed as the style frames a button's.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// A group box that draws its frame and title from a picture of them, made
// once for its size, state and look. A control that changes inside it (the
// live view's seconds, a caret's blink) is repainted over the group box
// below it, and the style's frame and title, the larger part of each such
// repaint, stay as they were.
class PictureGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit PictureGroupBox(const QString& title, QWidget* parent = nullptr) : QGroupBox(title, parent) {}

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QString m_pictureTitle; // the title in m_picture (setTitle sends no event)
};

// The timer dialog (Ttimerform): the controls with their names, captions and
// ranges, forwarding events to the behaviour (TimerLogic).
class TimerDialog : public QDialog, private TimerView {
    Q_OBJECT
public:
    // The live view ticks on a timer of the event loop.
    TimerDialog(Scheduler& engine, const Clock& clock, ProgramRunner& runner, TimerPrompts& prompts,
                const QStringList& commands, QWidget* parent = nullptr);
    // The live view ticks on `updateTimer`, whose owner routes its ticks to
    // the behaviour's updateTimerTick() (a test's fake timer).
    TimerDialog(Scheduler& engine, const Clock& clock, ProgramRunner& runner, TimerPrompts& prompts,
                IntervalTimer& updateTimer, const QStringList& commands, QWidget* parent = nullptr);
    ~TimerDialog() override;

    TimerLogic& behaviour() { return m_behaviour; }

    QLabel* introLabel;             // Label8
    QGroupBox* configGroup;         // timerconfig
    QLabel* commandLabel;           // Label1
    QComboBox* commandBox;          // timer_action
    QToolButton* findProgramButton; // bopenexe
    QToolButton* testProgramButton; // btestexe
    QLabel* warningLabel;           // warnlabel
    QSpinBox* warningBox;           // timer_warning
    QLabel* warningSecondsLabel;    // warnlabel1
    QLabel* countdownLabel;         // Label2
    QSpinBox* daysBox;              // timer_days
    QSpinBox* hoursBox;             // timer_hours
    QSpinBox* minutesBox;           // timer_minutes
    QSpinBox* secondsBox;           // timer_seconds
    LinkLabel* helpLink;            // timerhelper
    QLabel* momentLabel;            // Label3
    QDateEdit* datePicker;          // timer_date
    QTimeEdit* timePicker;          // timer_time
    QToolButton* nowButton;         // SpeedButton1
    QCheckBox* waitIdleBox;         // timer_waitidle
    // "Then wait for" (timer_waitfor) and each choice's parameter.
    QLabel* waitForLabel;
    QComboBox* waitForBox;
    QStackedWidget* waitForPages;
    QSpinBox* awayMinutesBox;
    QComboBox* processBox;
    QSpinBox* batteryBox;
    QSpinBox* networkRateBox;
    QSpinBox* networkMinutesBox;
    QCheckBox* execDelayedBox; // timer_execdelayed
    QPushButton* startButton;  // bstart
    QPushButton* stopButton;   // bstop
    QPushButton* closeButton;  // bclose
    QStatusBar* timerStatusBar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void connectControls();

    void setCommands(const QStringList& commands) override;
    void setProcesses(const QStringList& processes) override;
    void buildWaitFor();
    TimerFields fields() const override;
    void setFields(const TimerFields& fields) override;
    void setPending(bool pending) override;
    void setStatus(const QString& text) override;
    void bringToFront() override;
    void closeDialog() override;

    QtIntervalTimer m_ownTimer;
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
