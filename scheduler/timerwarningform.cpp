#include "scheduler/timerwarningform.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

Ttimerwarningform::Ttimerwarningform(const ScheduledTask& task, QWidget* parent)
    : QDialog(parent), m_behaviour(task, *this) {
    // A fixed frame with a caption and nothing to close it by.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("ZOL Timer Confirmation"));
    setFixedSize(771, 133);
    QPalette red = palette();
    red.setColor(QPalette::Window, Qt::red);
    setPalette(red);
    setAutoFillBackground(true);
    QFont font(QStringLiteral("Courier New"), 8);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);

    Label1 = new QLabel(QStringLiteral("ZOL timer is going to execute the following task:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont heading = font;
    heading.setBold(true);
    heading.setPointSize(10);
    Label1->setFont(heading);
    QPalette white = Label1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(white);
    Label1->move(16, 16);
    Label1->adjustSize();

    ecommand = new QLineEdit(this);
    ecommand->setObjectName(QStringLiteral("ecommand"));
    ecommand->setReadOnly(true);
    QFont commandfont = font;
    commandfont.setPointSize(10);
    ecommand->setFont(commandfont);
    QPalette maroon = ecommand->palette();
    maroon.setColor(QPalette::Base, QColor(0x80, 0, 0));
    maroon.setColor(QPalette::Text, Qt::yellow);
    ecommand->setPalette(maroon);
    ecommand->setGeometry(16, 40, 737, ecommand->sizeHint().height());

    bok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    bok->setObjectName(QStringLiteral("bok"));
    bok->setGeometry(254, 80, 120, 25);
    bok->setDefault(true);
    bcancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    bcancel->setObjectName(QStringLiteral("bcancel"));
    bcancel->setGeometry(390, 80, 120, 25);
    bcancel->setAutoDefault(false);

    connect(bok, &QPushButton::clicked, &m_behaviour, &TimerWarning::bokClick);
    connect(bcancel, &QPushButton::clicked, &m_behaviour, &TimerWarning::bcancelClick);
}

void Ttimerwarningform::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_created)
        return;
    m_created = true;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_behaviour.FormCreate();
}

// Escape, and a close by the window manager, refuse the task.
void Ttimerwarningform::reject() {
    m_behaviour.bcancelClick();
}

void Ttimerwarningform::bringtofront() {
    raise();
    activateWindow();
}

void Ttimerwarningform::setcommand(const QString& command) {
    ecommand->setText(command);
    ecommand->setCursorPosition(0);
}

void Ttimerwarningform::setokcaption(const QString& caption) {
    bok->setText(caption);
}

void Ttimerwarningform::focusok() {
    bok->setFocus();
}

void Ttimerwarningform::closewith(int modalresult) {
    done(modalresult);
}

bool WarningConfirmation::confirmtask(const ScheduledTask& task) {
    Ttimerwarningform form(task, m_owner);
    return form.exec() == TimerWarning::mrOk;
}
