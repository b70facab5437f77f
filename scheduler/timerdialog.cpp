// SPDX-License-Identifier: GPL-3.0-or-later

#include "scheduler/timerdialog.h"

#include "core/datetimetext.h"
#include "manual/manual.h"
#include "scheduler/scheduler.h"
#include "ui/findexe.h"
#include "ui/picturewidgets.h"
#include "ui/windowmodal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    emit clicked();
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    if (!isButtonPressKey(*event)) {
        QLabel::keyPressEvent(event);
        return;
    }
    if (!event->isAutoRepeat())
        emit clicked();
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

bool PictureGroupBox::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LanguageChange:
    case QEvent::ActivationChange:
    case QEvent::Resize:
        m_picture = QPixmap();
        break;
    default:
        break;
    }
    return QGroupBox::event(event);
}

void PictureGroupBox::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    if (m_picture.isNull() || m_picture.devicePixelRatio() != ratio || m_pictureTitle != title()) {
        m_pictureTitle = title();
        m_picture = QPixmap(size() * ratio);
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
        // What QGroupBox::paintEvent draws, into the picture, with the
        // widget's pen, brush and font as QStylePainter takes them.
        QPainter painter(&m_picture);
        painter.setPen(palette().color(foregroundRole()));
        painter.setBrush(palette().brush(backgroundRole()));
        painter.setFont(font());
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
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
    : TimerDialog(engine, clock, runner, prompts, m_ownTimer, commands, parent) {}

// m_ownTimer is built before m_behaviour binds to it (declaration order),
// whichever of the two constructors runs.
TimerDialog::TimerDialog(Scheduler& engine, const Clock& clock, ProgramRunner& runner, TimerPrompts& prompts,
                         IntervalTimer& updateTimer, const QStringList& commands, QWidget* parent)
    : QDialog(parent), m_ownTimer([this] { m_behaviour.updateTimerTick(); }),
      m_behaviour(engine, clock, runner, prompts, *this, updateTimer, commands) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(tr("ZOL Timer Configuration"));
    QFont font(QStringLiteral("Courier New"), 8);
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
    buildControls();
    connectControls();
    setFixedSize(sizeHint().expandedTo(QSize(721, 332)));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_behaviour.windowCreated();
    hoursBox->setFocus();
}

// The controls outlive the behaviour by a moment: their last focus events
// must not reach it.
TimerDialog::~TimerDialog() {
    for (QWidget* child : findChildren<QWidget*>())
        child->removeEventFilter(this);
}

void TimerDialog::buildControls() {
    introLabel = label(this, "Label8",
                       tr("This timer is designed to execute any application on desired time. Select an EXE "
                          "or CMD file or use dropdown listbox to select any of ZOL power features."));
    introLabel->setWordWrap(true);
    introLabel->setFixedWidth(691);

    configGroup = new PictureGroupBox(tr(" Timer configuration "), this);
    configGroup->setObjectName(QStringLiteral("timerconfig"));

    commandLabel = label(configGroup, "Label1", tr("Command line"));
    commandBox = new QComboBox(configGroup);
    commandBox->setObjectName(QStringLiteral("timer_action"));
    commandBox->setEditable(true);
    commandBox->setInsertPolicy(QComboBox::NoInsert);
    commandBox->setMaxVisibleItems(20);
    commandBox->setFixedWidth(426);
    findProgramButton = new QToolButton(configGroup);
    findProgramButton->setObjectName(QStringLiteral("bopenexe"));
    findProgramButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    findProgramButton->setToolTip(tr("Look for exe or cmd file"));
    testProgramButton = new QToolButton(configGroup);
    testProgramButton->setObjectName(QStringLiteral("btestexe"));
    testProgramButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    testProgramButton->setToolTip(tr("Test right now"));

    warningLabel = label(configGroup, "warnlabel", tr("Show warning"));
    warningBox = spin(configGroup, "timer_warning", 9999999);
    warningBox->setValue(15);
    warningSecondsLabel = label(configGroup, "warnlabel1", tr("seconds before task runs (0 = no warning)"));

    countdownLabel = label(configGroup, "Label2", tr("Countdown calculation:"));
    daysBox = spin(configGroup, "timer_days", 9999999);
    hoursBox = spin(configGroup, "timer_hours", 23);
    minutesBox = spin(configGroup, "timer_minutes", 59);
    secondsBox = spin(configGroup, "timer_seconds", 59);
    helpLink = new LinkLabel(QStringLiteral("[?]"), configGroup);
    helpLink->setObjectName(QStringLiteral("timerhelper"));
    helpLink->setToolTip(tr("Click here to read important information!"));
    helpLink->setCursor(Qt::PointingHandCursor);
    QPalette link = helpLink->palette();
    link.setColor(QPalette::WindowText, link.color(QPalette::Link));
    helpLink->setPalette(link);

    momentLabel = label(configGroup, "Label3", tr("Execution date and time: "));
    datePicker = new QDateEdit(configGroup);
    datePicker->setObjectName(QStringLiteral("timer_date"));
    datePicker->setCalendarPopup(true);
    datePicker->setDisplayFormat(shortDateFormat());
    timePicker = new QTimeEdit(configGroup);
    timePicker->setObjectName(QStringLiteral("timer_time"));
    timePicker->setDisplayFormat(longTimeFormat());
    nowButton = new QToolButton(configGroup);
    nowButton->setObjectName(QStringLiteral("SpeedButton1"));
    //: a small button beside the time picker
    nowButton->setText(tr("now"));
    nowButton->setAutoRaise(true);

    waitIdleBox = new QCheckBox(tr("Execute only when computer is idle"), configGroup);
    waitIdleBox->setObjectName(QStringLiteral("timer_waitidle"));
    execDelayedBox = new QCheckBox(
        tr("If computer was not running at specified time, execute task at first restart after"), configGroup);
    execDelayedBox->setObjectName(QStringLiteral("timer_execdelayed"));
    buildWaitFor();

    startButton = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), tr("Start Timer"), this);
    startButton->setObjectName(QStringLiteral("bstart"));
    stopButton = new QPushButton(style()->standardIcon(QStyle::SP_MediaStop), tr("Stop Timer"), this);
    stopButton->setObjectName(QStringLiteral("bstop"));
    closeButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), tr("Close this window"), this);
    closeButton->setObjectName(QStringLiteral("bclose"));
    closeButton->setDefault(true);

    timerStatusBar = new QStatusBar(this);
    timerStatusBar->setObjectName(QStringLiteral("timerStatusBar"));
    timerStatusBar->setSizeGripEnabled(false);
    timerStatusBar->showMessage(tr("Waiting for your commands...."));

    auto* command = new QHBoxLayout;
    command->addWidget(commandLabel);
    command->addWidget(commandBox);
    command->addWidget(findProgramButton);
    command->addWidget(testProgramButton);
    command->addStretch();
    auto* warning = new QHBoxLayout;
    warning->addWidget(warningLabel);
    warning->addWidget(warningBox);
    warning->addWidget(warningSecondsLabel);
    warning->addStretch();
    auto* countdown = new QHBoxLayout;
    countdown->addWidget(countdownLabel);
    struct Field {
        QSpinBox* box;
        const char* name;
        const char* caption;
    };
    for (Field f :
         {Field{daysBox, "Label4", QT_TR_NOOP("days,")}, Field{hoursBox, "Label5", QT_TR_NOOP("hours,")},
          Field{minutesBox, "Label6", QT_TR_NOOP("mins and")}, Field{secondsBox, "Label7", QT_TR_NOOP("secs")}}) {
        countdown->addWidget(f.box);
        countdown->addWidget(label(configGroup, f.name, tr(f.caption)));
    }
    countdown->addWidget(helpLink);
    countdown->addStretch();
    auto* moment = new QHBoxLayout;
    moment->addWidget(momentLabel);
    moment->addWidget(datePicker);
    moment->addWidget(timePicker);
    moment->addWidget(nowButton);
    moment->addStretch();
    auto* group = new QVBoxLayout(configGroup);
    group->addLayout(command);
    group->addLayout(warning);
    group->addLayout(countdown);
    group->addLayout(moment);
    group->addWidget(waitIdleBox);
    group->addWidget(execDelayedBox);
    // Below the controls of old, which keep their places.
    auto* wait = new QHBoxLayout;
    wait->addWidget(waitForLabel);
    wait->addWidget(waitForBox);
    wait->addWidget(waitForPages);
    wait->addStretch();
    group->addLayout(wait);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(startButton);
    buttons->addWidget(stopButton);
    buttons->addWidget(closeButton);
    auto* top = new QVBoxLayout(this);
    top->addWidget(introLabel);
    top->addWidget(configGroup);
    top->addLayout(buttons);
    top->addWidget(timerStatusBar);

    // Row by row, each glyph button and the link where it stands.
    QWidget* order[] = {commandBox,     findProgramButton, testProgramButton, warningBox,     daysBox,    hoursBox,
                        minutesBox,     secondsBox,        helpLink,          datePicker,     timePicker, nowButton,
                        waitIdleBox,    execDelayedBox,    waitForBox,        awayMinutesBox, processBox, batteryBox,
                        networkRateBox, networkMinutesBox, startButton,       stopButton,     closeButton};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // What a screen reader says for each control. A control with neither
    // an accessible name nor a label for a buddy is read by its group box's
    // title, " Timer configuration ", all alike.
    commandLabel->setBuddy(commandBox);
    warningLabel->setBuddy(warningBox);
    warningBox->setAccessibleDescription(warningSecondsLabel->text());
    momentLabel->setBuddy(datePicker);
    const std::pair<QWidget*, const char*> spoken[] = {
        {daysBox, QT_TR_NOOP("Countdown days")},
        {hoursBox, QT_TR_NOOP("Countdown hours")},
        {minutesBox, QT_TR_NOOP("Countdown minutes")},
        {secondsBox, QT_TR_NOOP("Countdown seconds")},
        {datePicker, QT_TR_NOOP("Execution date")},
        {timePicker, QT_TR_NOOP("Execution time")},
        {findProgramButton, QT_TR_NOOP("Look for exe or cmd file")},
        {testProgramButton, QT_TR_NOOP("Test right now")},
        {nowButton, QT_TR_NOOP("Execution date and time now")},
        {helpLink, QT_TR_NOOP("Click here to read important information!")}};
    for (const auto& [control, name] : spoken)
        control->setAccessibleName(tr(name));
}

// The choice beside the idle box, its parameter on a page of its own: the
// page of the choice shows, the others take no room and no focus.
void TimerDialog::buildWaitFor() {
    waitForLabel = label(configGroup, "waitforlabel", tr("Then wait for:"));
    waitForBox = new QComboBox(configGroup);
    waitForBox->setObjectName(QStringLiteral("timer_waitfor"));
    const std::pair<TaskTrigger, const char*> choices[] = {
        {TaskTrigger::Nothing, QT_TR_NOOP("nothing")},
        {TaskTrigger::CpuIdle, QT_TR_NOOP("the CPU idle")},
        {TaskTrigger::UserAway, QT_TR_NOOP("the user away")},
        {TaskTrigger::ProcessEnd, QT_TR_NOOP("a process to end")},
        {TaskTrigger::BatteryLow, QT_TR_NOOP("the battery at or below")},
        {TaskTrigger::NetworkQuiet, QT_TR_NOOP("the network quiet")}};
    for (const auto& [trigger, caption] : choices)
        waitForBox->addItem(tr(caption), int(trigger));
    waitForLabel->setBuddy(waitForBox);

    waitForPages = new QStackedWidget(configGroup);
    const auto page = [this](std::initializer_list<QWidget*> controls) {
        auto* widget = new QWidget(waitForPages);
        auto* row = new QHBoxLayout(widget);
        row->setContentsMargins(0, 0, 0, 0);
        for (QWidget* control : controls) {
            control->setParent(widget);
            row->addWidget(control);
        }
        row->addStretch();
        waitForPages->addWidget(widget);
    };
    const auto number = [this](const char* name, int minimum, int maximum, const char* spoken) {
        QSpinBox* box = spin(configGroup, name, maximum);
        box->setMinimum(minimum);
        box->setAccessibleName(tr(spoken));
        return box;
    };
    awayMinutesBox = number("timer_waitaway", 1, 99999, QT_TR_NOOP("Minutes without input"));
    processBox = new QComboBox(configGroup);
    processBox->setObjectName(QStringLiteral("timer_waitprocess"));
    processBox->setEditable(true);
    processBox->setInsertPolicy(QComboBox::NoInsert);
    processBox->setMaxVisibleItems(20);
    processBox->setMinimumContentsLength(20);
    // A typed name stays a name: completing it to the first "name (pid)"
    // of the list would pick one of several processes unasked.
    processBox->setCompleter(nullptr);
    QLabel* processLabel = label(configGroup, "waitprocesslabel", tr("name or pid:"));
    processLabel->setBuddy(processBox);
    batteryBox = number("timer_waitbattery", 1, 99, QT_TR_NOOP("Battery percent"));
    batteryBox->setSuffix(QStringLiteral(" %"));
    networkRateBox = number("timer_waitkibps", 1, 999999, QT_TR_NOOP("Network KiB/s"));
    networkMinutesBox = number("timer_waitquiet", 1, 99999, QT_TR_NOOP("Quiet minutes"));
    // The parameters' values until a task gives its own.
    const TimerFields initial;
    awayMinutesBox->setValue(initial.awayMinutes);
    batteryBox->setValue(initial.batteryPercent);
    networkRateBox->setValue(initial.networkKibps);
    networkMinutesBox->setValue(initial.networkMinutes);
    page({});
    page({});
    page({awayMinutesBox, label(configGroup, "waitawaylabel", tr("min without input"))});
    page({processLabel, processBox});
    page({batteryBox});
    page({networkRateBox, label(configGroup, "waitkibpslabel", tr("KiB/s for")), networkMinutesBox,
          label(configGroup, "waitquietlabel", tr("min"))});
    // The pages as tall as the box, whichever shows.
    waitForPages->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TimerDialog::connectControls() {
    TimerLogic* b = &m_behaviour;
    connect(waitIdleBox, &QCheckBox::toggled, b, &TimerLogic::waitIdleToggled);
    connect(waitForBox, &QComboBox::activated, b, &TimerLogic::waitForChosen);
    for (QSpinBox* box : {warningBox, daysBox, hoursBox, minutesBox, secondsBox})
        connect(box, &QSpinBox::valueChanged, b, &TimerLogic::countdownChanged);
    connect(datePicker, &QDateEdit::dateChanged, b, &TimerLogic::momentChanged);
    connect(timePicker, &QTimeEdit::timeChanged, b, &TimerLogic::momentChanged);
    connect(nowButton, &QToolButton::clicked, b, &TimerLogic::nowClicked);
    connect(findProgramButton, &QToolButton::clicked, b, &TimerLogic::findProgramClicked);
    connect(testProgramButton, &QToolButton::clicked, b, &TimerLogic::testProgramClicked);
    connect(helpLink, &LinkLabel::clicked, b, &TimerLogic::helpLinkClicked);
    connect(startButton, &QPushButton::clicked, b, &TimerLogic::startTimerClicked);
    connect(stopButton, &QPushButton::clicked, b, &TimerLogic::stopTimerClicked);
    connect(closeButton, &QPushButton::clicked, b, &TimerLogic::closeClicked);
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
    if (watched == datePicker || watched == timePicker) {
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
        if (stopButton->isEnabled())
            stopButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TimerDialog::setCommands(const QStringList& commands) {
    commandBox->addItems(commands);
}

// The list changes under the text the user typed; the text stays.
void TimerDialog::setProcesses(const QStringList& processes) {
    const QSignalBlocker blocker(processBox);
    const QString typed = processBox->currentText();
    processBox->clear();
    processBox->addItems(processes);
    processBox->setEditText(typed);
}

TimerFields TimerDialog::fields() const {
    TimerFields fields;
    fields.command = commandBox->currentText();
    fields.warning = warningBox->value();
    fields.countdown = {daysBox->value(), hoursBox->value(), minutesBox->value(), secondsBox->value()};
    fields.date = datePicker->date();
    fields.time = timePicker->time();
    fields.waitIdle = waitIdleBox->isChecked();
    fields.execDelayed = execDelayedBox->isChecked();
    fields.waitFor = TaskTrigger(waitForBox->currentData().toInt());
    fields.awayMinutes = awayMinutesBox->value();
    fields.process = processBox->currentText();
    fields.batteryPercent = batteryBox->value();
    fields.networkKibps = networkRateBox->value();
    fields.networkMinutes = networkMinutesBox->value();
    return fields;
}

void TimerDialog::setFields(const TimerFields& fields) {
    const QSignalBlocker blockers[] = {
        QSignalBlocker(commandBox), QSignalBlocker(warningBox), QSignalBlocker(daysBox),    QSignalBlocker(hoursBox),
        QSignalBlocker(minutesBox), QSignalBlocker(secondsBox), QSignalBlocker(datePicker), QSignalBlocker(timePicker)};
    if (commandBox->currentText() != fields.command)
        commandBox->setEditText(fields.command);
    // A spin box clamps what it is given to its range.
    const std::pair<QSpinBox*, int> numbers[] = {{warningBox, fields.warning},
                                                 {daysBox, fields.countdown.days},
                                                 {hoursBox, fields.countdown.hours},
                                                 {minutesBox, fields.countdown.minutes},
                                                 {secondsBox, fields.countdown.seconds}};
    for (const auto& [box, value] : numbers)
        if (box->value() != value)
            box->setValue(value);
    if (datePicker->date() != fields.date)
        datePicker->setDate(fields.date);
    if (timePicker->time() != fields.time)
        timePicker->setTime(fields.time);
    {
        const QSignalBlocker idle(waitIdleBox);
        waitIdleBox->setChecked(fields.waitIdle);
    }
    execDelayedBox->setChecked(fields.execDelayed);
    const QSignalBlocker more[] = {QSignalBlocker(waitForBox), QSignalBlocker(processBox)};
    const int choice = waitForBox->findData(int(fields.waitFor));
    waitForBox->setCurrentIndex(choice);
    waitForPages->setCurrentIndex(choice);
    const std::pair<QSpinBox*, int> parameters[] = {{awayMinutesBox, fields.awayMinutes},
                                                    {batteryBox, fields.batteryPercent},
                                                    {networkRateBox, fields.networkKibps},
                                                    {networkMinutesBox, fields.networkMinutes}};
    for (const auto& [box, value] : parameters)
        if (box->value() != value)
            box->setValue(value);
    if (processBox->currentText() != fields.process)
        processBox->setEditText(fields.process);
}

void TimerDialog::setPending(bool pending) {
    configGroup->setEnabled(!pending);
    startButton->setEnabled(!pending);
    stopButton->setEnabled(pending);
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
    ::openHelp(topic);
}

void openTimerDialog(Scheduler& engine, const Clock& clock, ProgramRunner& runner, const QStringList& commands,
                     QWidget* parent) {
    if (TimerLogic::openDialog())
        return;
    DialogPrompts prompts;
    TimerDialog form(engine, clock, runner, prompts, commands, parent);
    prompts.setParentWidget(&form);
    execWindowModal(form, parent);
}
