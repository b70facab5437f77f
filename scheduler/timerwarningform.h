#pragma once

#include "scheduler/taskconfirmation.h"
#include "scheduler/timerwarning.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The red, always-on-top confirmation window before a task runs: exec()
// answers 1 when it is confirmed (OK, Enter, or the countdown ran out) and
// 2 when it is refused (Cancel, Escape, or the window closed otherwise).
class Ttimerwarningform : public QDialog, private TimerWarningView {
    Q_OBJECT
public:
    explicit Ttimerwarningform(const ScheduledTask& task, QWidget* parent = nullptr);

    TimerWarning& behaviour() { return m_behaviour; }

    QLabel* Label1;
    QLineEdit* ecommand;
    QPushButton* bok;
    QPushButton* bcancel;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void bringtofront() override;
    void setcommand(const QString& command) override;
    void setokcaption(const QString& caption) override;
    void focusok() override;
    void closewith(int modalresult) override;

    TimerWarning m_behaviour;
    bool m_created = false;
};

// The engine's confirmation: the window above, shown modally.
class WarningConfirmation : public TaskConfirmation {
public:
    explicit WarningConfirmation(QWidget* owner = nullptr) : m_owner(owner) {}
    bool confirmtask(const ScheduledTask& task) override;

private:
    QWidget* m_owner;
};
