// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/qtintervaltimer.h"
#include "scheduler/taskconfirmation.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The red, always-on-top confirmation window before a task runs
// (Ttimerwarningform). It names the task and counts its warning seconds down
// on the OK button; exec() answers kConfirmed when it is confirmed (OK,
// Enter, or the count ran out) and kRefused when it is refused (Cancel,
// Escape, or the window closed otherwise).
class ConfirmationWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kConfirmed = 1; // modal result mrOk
    static constexpr int kRefused = 2;   // modal result mrCancel

    // The count runs on a timer of the event loop.
    explicit ConfirmationWindow(const ScheduledTask& task, QWidget* parent = nullptr);
    // The count runs on `countdownTimer`, whose ticks its owner routes to
    // countDown() (a test's fake timer).
    ConfirmationWindow(const ScheduledTask& task, IntervalTimer& countdownTimer, QWidget* parent = nullptr);

    // One second of the count (confirmtimerTimer): "OK (n)" while seconds
    // are left, then the window closes as confirmed.
    void countDown();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape, and a close by the window manager, refuse the task.
    void reject() override;

private:
    void buildControls();
    // The window's first showing (FormCreate): the command, the count, the
    // focus on OK.
    void begin();
    void closeWith(int result);

    const ScheduledTask& m_task;
    QtIntervalTimer m_ownTimer;
    IntervalTimer& m_countdownTimer; // confirmtimer, once a second
    int m_secondsLeft = 0;           // warningcountdown
    bool m_begun = false;
    QLabel* m_headingLabel = nullptr;      // Label1
    QLineEdit* m_commandEdit = nullptr;    // ecommand
    QPushButton* m_okButton = nullptr;     // "OK" button (bok)
    QPushButton* m_cancelButton = nullptr; // "Cancel" button (bcancel)
};

// The engine's confirmation: the window above, shown modally.
class WarningConfirmation : public TaskConfirmation {
public:
    explicit WarningConfirmation(QWidget* owner = nullptr) : m_owner(owner) {}
    bool confirmTask(const ScheduledTask& task) override;

private:
    QWidget* m_owner;
};
