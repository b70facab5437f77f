// SPDX-License-Identifier: GPL-3.0-or-later

#include "scheduler/confirmationwindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

ConfirmationWindow::ConfirmationWindow(const ScheduledTask& task, QWidget* parent)
    : ConfirmationWindow(task, m_ownTimer, parent) {}

// m_ownTimer is built before m_countdownTimer binds to it (declaration
// order), whichever of the two constructors runs.
ConfirmationWindow::ConfirmationWindow(const ScheduledTask& task, IntervalTimer& countdownTimer, QWidget* parent)
    : QDialog(parent), m_task(task), m_ownTimer([this] { countDown(); }), m_countdownTimer(countdownTimer) {
    m_countdownTimer.setInterval(1000);
    buildControls();
}

void ConfirmationWindow::buildControls() {
    // A fixed frame with a caption and nothing to close it by.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(tr("ZOL Timer Confirmation"));
    setFixedSize(771, 133);
    QPalette red = palette();
    red.setColor(QPalette::Window, Qt::red);
    setPalette(red);
    setAutoFillBackground(true);
    QFont font(QStringLiteral("Courier New"), 8);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);

    m_headingLabel = new QLabel(tr("ZOL timer is going to execute the following task:"), this);
    m_headingLabel->setObjectName(QStringLiteral("Label1"));
    QFont heading = font;
    heading.setBold(true);
    heading.setPointSize(10);
    m_headingLabel->setFont(heading);
    QPalette white = m_headingLabel->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_headingLabel->setPalette(white);
    m_headingLabel->move(16, 16);
    m_headingLabel->adjustSize();

    m_commandEdit = new QLineEdit(this);
    m_commandEdit->setObjectName(QStringLiteral("ecommand"));
    m_commandEdit->setReadOnly(true);
    m_commandEdit->setAccessibleName(m_headingLabel->text());
    QFont commandFont = font;
    commandFont.setPointSize(10);
    m_commandEdit->setFont(commandFont);
    QPalette maroon = m_commandEdit->palette();
    maroon.setColor(QPalette::Base, QColor(0x80, 0, 0));
    maroon.setColor(QPalette::Text, Qt::yellow);
    m_commandEdit->setPalette(maroon);
    m_commandEdit->setGeometry(16, 40, 737, m_commandEdit->sizeHint().height());

    m_okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), tr("OK"), this);
    m_okButton->setObjectName(QStringLiteral("bok"));
    m_okButton->setGeometry(254, 80, 120, 25);
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), tr("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("bcancel"));
    m_cancelButton->setGeometry(390, 80, 120, 25);
    m_cancelButton->setAutoDefault(false);

    connect(m_okButton, &QPushButton::clicked, this, [this] { closeWith(kConfirmed); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { closeWith(kRefused); });
}

void ConfirmationWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_begun)
        return;
    m_begun = true;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    begin();
}

void ConfirmationWindow::begin() {
    raise();
    activateWindow();
    m_secondsLeft = m_task.warningtime;
    m_commandEdit->setText(m_task.command);
    m_commandEdit->setCursorPosition(0);
    m_countdownTimer.start();
    m_okButton->setFocus();
}

void ConfirmationWindow::countDown() {
    if (m_secondsLeft > 0) {
        --m_secondsLeft;
        m_okButton->setText(tr("OK (%1)").arg(m_secondsLeft));
        return;
    }
    closeWith(kConfirmed);
}

void ConfirmationWindow::reject() {
    closeWith(kRefused);
}

void ConfirmationWindow::closeWith(int result) {
    m_countdownTimer.stop();
    done(result);
}

bool WarningConfirmation::confirmTask(const ScheduledTask& task) {
    ConfirmationWindow window(task, m_owner);
    return window.exec() == ConfirmationWindow::kConfirmed;
}
