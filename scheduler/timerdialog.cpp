#include "scheduler/timerdialog.h"

#include "core/datetimetext.h"
#include "power/findexe.h"
#include "power/help.h"
#include "scheduler/scheduler.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    emit clicked();
}

namespace {

QSpinBox* spin(QWidget* parent, const char* name, int maximum) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, maximum);
    return box;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

TimerDialog::TimerDialog(Scheduler& engine, const Clock& clock, ProgramRunner& runner, TimerPrompts& prompts,
                       const QStringList& commands, QWidget* parent)
    : QDialog(parent), m_behaviour(engine, clock, runner, prompts, *this, commands) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("ZOL Timer Configuration"));
    QFont font(QStringLiteral("Courier New"), 8);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
    buildControls();
    connectControls();
    setFixedSize(sizeHint().expandedTo(QSize(721, 332)));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_behaviour.windowCreated();
    timer_hours->setFocus();
}

// The controls outlive the behaviour by a moment: their last focus events
// must not reach it.
TimerDialog::~TimerDialog() {
    for (QWidget* child : findChildren<QWidget*>())
        child->removeEventFilter(this);
}

void TimerDialog::buildControls() {
    Label8 = label(this, "Label8",
                   QStringLiteral("This timer is designed to execute any application on desired time. Select an EXE "
                                  "or CMD file or use dropdown listbox to select any of ZOL power features."));
    Label8->setWordWrap(true);
    Label8->setFixedWidth(691);

    timerconfig = new QGroupBox(QStringLiteral(" Timer configuration "), this);
    timerconfig->setObjectName(QStringLiteral("timerconfig"));

    Label1 = label(timerconfig, "Label1", QStringLiteral("Command line"));
    timer_action = new QComboBox(timerconfig);
    timer_action->setObjectName(QStringLiteral("timer_action"));
    timer_action->setEditable(true);
    timer_action->setInsertPolicy(QComboBox::NoInsert);
    timer_action->setMaxVisibleItems(20);
    timer_action->setFixedWidth(426);
    bopenexe = new QToolButton(timerconfig);
    bopenexe->setObjectName(QStringLiteral("bopenexe"));
    bopenexe->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    bopenexe->setToolTip(QStringLiteral("Look for exe or cmd file"));
    btestexe = new QToolButton(timerconfig);
    btestexe->setObjectName(QStringLiteral("btestexe"));
    btestexe->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    btestexe->setToolTip(QStringLiteral("Test right now"));

    warnlabel = label(timerconfig, "warnlabel", QStringLiteral("Show warning"));
    timer_warning = spin(timerconfig, "timer_warning", 9999999);
    timer_warning->setValue(15);
    warnlabel1 = label(timerconfig, "warnlabel1", QStringLiteral("seconds before task runs (0 = no warning)"));

    Label2 = label(timerconfig, "Label2", QStringLiteral("Countdown calculation:"));
    timer_days = spin(timerconfig, "timer_days", 9999999);
    timer_hours = spin(timerconfig, "timer_hours", 23);
    timer_minutes = spin(timerconfig, "timer_minutes", 59);
    timer_seconds = spin(timerconfig, "timer_seconds", 59);
    timerhelper = new LinkLabel(QStringLiteral("[?]"), timerconfig);
    timerhelper->setObjectName(QStringLiteral("timerhelper"));
    timerhelper->setToolTip(QStringLiteral("Click here to read important information!"));
    timerhelper->setCursor(Qt::PointingHandCursor);
    QPalette link = timerhelper->palette();
    link.setColor(QPalette::WindowText, link.color(QPalette::Link));
    timerhelper->setPalette(link);

    Label3 = label(timerconfig, "Label3", QStringLiteral("Execution date and time: "));
    timer_date = new QDateEdit(timerconfig);
    timer_date->setObjectName(QStringLiteral("timer_date"));
    timer_date->setCalendarPopup(true);
    timer_date->setDisplayFormat(shortdateformat());
    timer_time = new QTimeEdit(timerconfig);
    timer_time->setObjectName(QStringLiteral("timer_time"));
    timer_time->setDisplayFormat(longtimeformat());
    SpeedButton1 = new QToolButton(timerconfig);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("now"));
    SpeedButton1->setAutoRaise(true);

    timer_waitidle = new QCheckBox(QStringLiteral("Execute only when computer is idle"), timerconfig);
    timer_waitidle->setObjectName(QStringLiteral("timer_waitidle"));
    timer_execdelayed = new QCheckBox(
        QStringLiteral("If computer was not running at specified time, execute task at first restart after"),
        timerconfig);
    timer_execdelayed->setObjectName(QStringLiteral("timer_execdelayed"));

    bstart = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), QStringLiteral("Start Timer"), this);
    bstart->setObjectName(QStringLiteral("bstart"));
    bstop = new QPushButton(style()->standardIcon(QStyle::SP_MediaStop), QStringLiteral("Stop Timer"), this);
    bstop->setObjectName(QStringLiteral("bstop"));
    bclose =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Close this window"), this);
    bclose->setObjectName(QStringLiteral("bclose"));
    bclose->setDefault(true);

    timerStatusBar = new QStatusBar(this);
    timerStatusBar->setObjectName(QStringLiteral("timerStatusBar"));
    timerStatusBar->setSizeGripEnabled(false);
    timerStatusBar->showMessage(QStringLiteral("Waiting for your commands...."));

    auto* command = new QHBoxLayout;
    command->addWidget(Label1);
    command->addWidget(timer_action);
    command->addWidget(bopenexe);
    command->addWidget(btestexe);
    command->addStretch();
    auto* warning = new QHBoxLayout;
    warning->addWidget(warnlabel);
    warning->addWidget(timer_warning);
    warning->addWidget(warnlabel1);
    warning->addStretch();
    auto* countdown = new QHBoxLayout;
    countdown->addWidget(Label2);
    struct Field {
        QSpinBox* box;
        const char* name;
        const char* caption;
    };
    for (Field f : {Field{timer_days, "Label4", "days,"}, Field{timer_hours, "Label5", "hours,"},
                    Field{timer_minutes, "Label6", "mins and"}, Field{timer_seconds, "Label7", "secs"}}) {
        countdown->addWidget(f.box);
        countdown->addWidget(label(timerconfig, f.name, QLatin1String(f.caption)));
    }
    countdown->addWidget(timerhelper);
    countdown->addStretch();
    auto* moment = new QHBoxLayout;
    moment->addWidget(Label3);
    moment->addWidget(timer_date);
    moment->addWidget(timer_time);
    moment->addWidget(SpeedButton1);
    moment->addStretch();
    auto* group = new QVBoxLayout(timerconfig);
    group->addLayout(command);
    group->addLayout(warning);
    group->addLayout(countdown);
    group->addLayout(moment);
    group->addWidget(timer_waitidle);
    group->addWidget(timer_execdelayed);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bstart);
    buttons->addWidget(bstop);
    buttons->addWidget(bclose);
    auto* top = new QVBoxLayout(this);
    top->addWidget(Label8);
    top->addWidget(timerconfig);
    top->addLayout(buttons);
    top->addWidget(timerStatusBar);

    QWidget* order[] = {timer_action,  timer_warning, timer_days, timer_hours,    timer_minutes,
                        timer_seconds, timer_date,    timer_time, timer_waitidle, timer_execdelayed,
                        bstart,        bstop,         bclose};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // What a screen reader says for each control. A control with neither
    // an accessible name nor a label for a buddy is read by its group box's
    // title, " Timer configuration ", all alike.
    Label1->setBuddy(timer_action);
    warnlabel->setBuddy(timer_warning);
    timer_warning->setAccessibleDescription(warnlabel1->text());
    Label3->setBuddy(timer_date);
    const std::pair<QWidget*, const char*> spoken[] = {
        {timer_days, "Countdown days"},         {timer_hours, "Countdown hours"},
        {timer_minutes, "Countdown minutes"},   {timer_seconds, "Countdown seconds"},
        {timer_date, "Execution date"},         {timer_time, "Execution time"},
        {bopenexe, "Look for exe or cmd file"}, {btestexe, "Test right now"},
        {SpeedButton1, "Execution date and time now"}};
    for (const auto& [control, name] : spoken)
        control->setAccessibleName(QLatin1String(name));
    // The glyph buttons are reached by the mouse, as small tool buttons are.
    for (QWidget* w :
         {static_cast<QWidget*>(bopenexe), static_cast<QWidget*>(btestexe), static_cast<QWidget*>(SpeedButton1)})
        w->setFocusPolicy(Qt::NoFocus);
}

void TimerDialog::connectControls() {
    TimerLogic* b = &m_behaviour;
    connect(timer_action, &QComboBox::currentTextChanged, b, &TimerLogic::commandChanged);
    for (QSpinBox* box : {timer_warning, timer_days, timer_hours, timer_minutes, timer_seconds})
        connect(box, &QSpinBox::valueChanged, b, &TimerLogic::countdownChanged);
    connect(timer_date, &QDateEdit::dateChanged, b, &TimerLogic::momentChanged);
    connect(timer_time, &QTimeEdit::timeChanged, b, &TimerLogic::momentChanged);
    connect(SpeedButton1, &QToolButton::clicked, b, &TimerLogic::nowClicked);
    connect(bopenexe, &QToolButton::clicked, b, &TimerLogic::findProgramClicked);
    connect(btestexe, &QToolButton::clicked, b, &TimerLogic::testProgramClicked);
    connect(timerhelper, &LinkLabel::clicked, b, &TimerLogic::helpLinkClicked);
    connect(bstart, &QPushButton::clicked, b, &TimerLogic::startTimerClicked);
    connect(bstop, &QPushButton::clicked, b, &TimerLogic::stopTimerClicked);
    connect(bclose, &QPushButton::clicked, b, &TimerLogic::closeClicked);
    // The window sees every key first, as F1 must reach it from any control,
    // and the pickers' focus changes.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool TimerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        m_behaviour.keyPressed(Qt::Key_F1);
        return true;
    }
    if (watched == timer_date || watched == timer_time) {
        // The calendar drop-down takes the focus without leaving the picker.
        if (event->type() == QEvent::FocusIn)
            m_behaviour.pickerFocused();
        else if (event->type() == QEvent::FocusOut &&
                 static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            m_behaviour.pickerLeft();
    }
    return QDialog::eventFilter(watched, event);
}

void TimerDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        m_behaviour.keyPressed(Qt::Key_F1);
        return;
    }
    // Escape presses Stop while a task is pending and does nothing otherwise.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (bstop->isEnabled())
            bstop->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TimerDialog::setCommands(const QStringList& commands) {
    timer_action->addItems(commands);
}

TimerFields TimerDialog::fields() const {
    TimerFields fields;
    fields.command = timer_action->currentText();
    fields.warning = timer_warning->value();
    fields.countdown = {timer_days->value(), timer_hours->value(), timer_minutes->value(), timer_seconds->value()};
    fields.date = timer_date->date();
    fields.time = timer_time->time();
    fields.waitIdle = timer_waitidle->isChecked();
    fields.execDelayed = timer_execdelayed->isChecked();
    return fields;
}

void TimerDialog::setFields(const TimerFields& fields) {
    const QSignalBlocker blockers[] = {
        QSignalBlocker(timer_action), QSignalBlocker(timer_warning), QSignalBlocker(timer_days),
        QSignalBlocker(timer_hours),  QSignalBlocker(timer_minutes), QSignalBlocker(timer_seconds),
        QSignalBlocker(timer_date),   QSignalBlocker(timer_time)};
    if (timer_action->currentText() != fields.command)
        timer_action->setEditText(fields.command);
    // A spin box clamps what it is given to its range.
    const std::pair<QSpinBox*, int> numbers[] = {{timer_warning, fields.warning},
                                                 {timer_days, fields.countdown.days},
                                                 {timer_hours, fields.countdown.hours},
                                                 {timer_minutes, fields.countdown.minutes},
                                                 {timer_seconds, fields.countdown.seconds}};
    for (const auto& [box, value] : numbers)
        if (box->value() != value)
            box->setValue(value);
    if (timer_date->date() != fields.date)
        timer_date->setDate(fields.date);
    if (timer_time->time() != fields.time)
        timer_time->setTime(fields.time);
    timer_waitidle->setChecked(fields.waitIdle);
    timer_execdelayed->setChecked(fields.execDelayed);
}

void TimerDialog::setPending(bool pending) {
    timerconfig->setEnabled(!pending);
    bstart->setEnabled(!pending);
    bstop->setEnabled(pending);
}

void TimerDialog::setStatus(const QString& text) {
    timerStatusBar->showMessage(text);
}

void TimerDialog::bringToFront() {
    raise();
    activateWindow();
}

void TimerDialog::closeDialog() {
    accept();
}

void DialogPrompts::message(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, m_parent);
    box.exec();
}

QString DialogPrompts::findProgram() {
    return ::findExe(m_parent);
}

void DialogPrompts::openHelp(const QString& topic) {
    ::openhelp(topic);
}

void openTimerDialog(Scheduler& engine, const Clock& clock, ProgramRunner& runner, const QStringList& commands,
                   QWidget* parent) {
    if (engine.openDialog())
        return;
    DialogPrompts prompts;
    TimerDialog form(engine, clock, runner, prompts, commands, parent);
    prompts.setParentWidget(&form);
    form.exec();
}
