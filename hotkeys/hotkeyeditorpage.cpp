// SPDX-License-Identifier: GPL-3.0-or-later

#include "hotkeys/hotkeyeditorpage.h"

#include "platform/hotkeygrabber.h"
#include "power/launcher.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Keys a Qt key event names without a platform key (as on the offscreen
// platform): Qt key, virtual-key code.
constexpr int kNamedKeys[][2] = {
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},    {Qt::Key_Backtab, 0x09}, {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D},     {Qt::Key_Shift, 0x10},  {Qt::Key_Control, 0x11}, {Qt::Key_Alt, 0x12},
    {Qt::Key_Pause, 0x13},     {Qt::Key_Escape, 0x1B}, {Qt::Key_Space, 0x20},   {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},  {Qt::Key_End, 0x23},    {Qt::Key_Home, 0x24},    {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},        {Qt::Key_Right, 0x27},  {Qt::Key_Down, 0x28},    {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, 0x2D},    {Qt::Key_Delete, 0x2E}, {Qt::Key_Meta, 0x5B},    {Qt::Key_Menu, 0x5D},
};

QString keyName(int vk, int qtKey) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return QString(QChar(vk));
    if (qtKey == 0 || qtKey == Qt::Key_unknown)
        return {};
    return QKeySequence(qtKey).toString(QKeySequence::NativeText);
}

QLabel* labelFor(QWidget* field, const QString& caption) {
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    return label;
}

template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

int virtualKeyOfEvent(const QKeyEvent& event) {
    if (const int vk = platform::virtualKeyForNativeKey(event.nativeVirtualKey()))
        return vk;
    const int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return event.modifiers() & Qt::KeypadModifier ? 0x60 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    for (const auto& named : kNamedKeys)
        if (named[0] == key)
            return named[1];
    return 0;
}

HotkeyEditorPage::HotkeyEditorPage(const HotkeyTable& table, const QStringList& commands, HotkeyEditorPrompts& prompts,
                                   QWidget* parent)
    : QWidget(parent), m_list(table), m_prompts(prompts) {
    m_rows = named(new QTableWidget(0, 3), "hotkeys");
    m_rows->setAccessibleName(tr("Hot keys"));
    m_rows->setHorizontalHeaderLabels({tr("Keycode"), tr("Caption"), tr("Command")});
    m_rows->verticalHeader()->hide();
    m_rows->horizontalHeader()->setSectionsClickable(false);
    m_rows->horizontalHeader()->setStretchLastSection(true);
    m_rows->setColumnWidth(0, 70);
    m_rows->setColumnWidth(1, 150);
    m_rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rows->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rows->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rows->setTabKeyNavigation(false); // the arrow keys move in it, Tab moves on
    m_rows->setMinimumHeight(201);

    m_recorder = named(new QLineEdit(tr("Assign key codes here")), "egetcodes");
    m_recorder->setReadOnly(true);
    m_recorder->setAccessibleName(tr("Press a key combination to assign its codes"));
    m_recorder->setFixedWidth(181);
    m_modifiers = named(new QLineEdit, "evkmod");
    m_modifiers->setFixedWidth(49);
    m_keyCode = named(new QLineEdit, "evk");
    m_keyCode->setFixedWidth(49);
    m_caption = named(new QLineEdit, "evkcaption");
    m_command = named(new QComboBox, "ehotkeycommand");
    m_command->setEditable(true);
    m_command->setInsertPolicy(QComboBox::NoInsert);
    m_command->setMaxVisibleItems(20);
    m_command->addItems(commands);
    m_command->setEditText(QString());
    m_command->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_findProgram = named(new QToolButton, "bfindexe");
    m_findProgram->setIcon(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_findProgram->setToolTip(tr("Find .*exe or *.cmd file"));
    m_findProgram->setAccessibleName(m_findProgram->toolTip());
    m_add = named(new QPushButton(tr("Add new")), "baddhotkey");
    m_update = named(new QPushButton(tr("Update selected")), "bupdateselected");
    m_delete = named(new QPushButton(tr("Delete selected")), "bdeleteselected");

    auto* fields = new QHBoxLayout;
    fields->addWidget(m_recorder);
    fields->addSpacing(12);
    fields->addWidget(labelFor(m_modifiers, tr("Mod")));
    fields->addWidget(m_modifiers);
    fields->addWidget(labelFor(m_keyCode, tr("Vk")));
    fields->addWidget(m_keyCode);
    fields->addWidget(labelFor(m_caption, tr("Caption")));
    fields->addWidget(m_caption, 1);
    auto* command = new QHBoxLayout;
    command->addWidget(labelFor(m_command, tr("Command:")));
    command->addWidget(m_command);
    command->addWidget(m_findProgram);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_add, m_update, m_delete})
        buttons->addWidget(b, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_rows, 1);
    layout->addLayout(fields);
    layout->addLayout(command);
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, &HotkeyEditorPage::addClicked);
    connect(m_update, &QPushButton::clicked, this, &HotkeyEditorPage::updateClicked);
    connect(m_delete, &QPushButton::clicked, this, &HotkeyEditorPage::deleteClicked);
    connect(m_findProgram, &QToolButton::clicked, this, &HotkeyEditorPage::findProgramClicked);
    connect(m_rows, &QTableWidget::cellDoubleClicked, this, &HotkeyEditorPage::rowDoubleClicked);
    m_recorder->installEventFilter(this);
    m_rows->installEventFilter(this);
    showRows();
}

bool HotkeyEditorPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (watched == m_recorder) {
        // Tab still moves on. Escape is recorded as Return is: passed on, it
        // would cancel the dialog and drop the changes of every page.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        recordKey(*key);
        return true;
    }
    if (watched == m_rows && key->key() == Qt::Key_Delete) {
        deleteClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void HotkeyEditorPage::recordKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers();
    const int vk = virtualKeyOfEvent(event);
    // A modifier key counts as held while it is pressed, whether or not the
    // platform adds it to the event's modifiers.
    const RecordedKey key =
        ::recordKey(vk, vk == 17 || (held & Qt::ControlModifier), vk == 18 || (held & Qt::AltModifier),
                    vk == 16 || (held & Qt::ShiftModifier), keyName(vk, event.key()));
    m_modifiers->setText(QString::number(key.modifiers));
    m_keyCode->setText(QString::number(key.vk));
    m_caption->setText(key.caption);
}

void HotkeyEditorPage::addClicked() {
    const QString refusal =
        m_list.add(m_modifiers->text(), m_keyCode->text(), m_caption->text(), m_command->currentText());
    if (!refusal.isEmpty()) {
        m_prompts.message(refusal);
        return;
    }
    showRows();
}

void HotkeyEditorPage::updateClicked() {
    const int selected = selectedRow();
    const QString refusal =
        m_list.update(selected, m_modifiers->text(), m_keyCode->text(), m_caption->text(), m_command->currentText());
    if (!refusal.isEmpty()) {
        m_prompts.message(refusal);
        return;
    }
    showRows();
    m_rows->selectRow(selected);
}

void HotkeyEditorPage::deleteClicked() {
    if (m_list.remove(selectedRow()))
        showRows();
}

void HotkeyEditorPage::rowDoubleClicked() {
    const int selected = selectedRow();
    if (selected < 0)
        return;
    const HotkeyFields fields = fieldsOfRow(m_list.rows().at(selected));
    m_modifiers->setText(fields.modifiers);
    m_keyCode->setText(fields.vk);
    m_caption->setText(fields.caption);
    m_command->setEditText(fields.command);
}

void HotkeyEditorPage::findProgramClicked() {
    const QString path = m_prompts.findExecutable();
    if (!path.isEmpty())
        m_command->setEditText(QString::fromStdString(programCommandLine(path.toStdString())));
}

void HotkeyEditorPage::showRows() {
    const QList<HotkeyRow>& rows = m_list.rows();
    m_rows->clearSelection();
    m_rows->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        m_rows->setItem(i, 0, new QTableWidgetItem(rows[i].keyText));
        m_rows->setItem(i, 1, new QTableWidgetItem(rows[i].caption));
        m_rows->setItem(i, 2, new QTableWidgetItem(rows[i].command));
    }
}

int HotkeyEditorPage::selectedRow() const {
    const QList<QTableWidgetSelectionRange> ranges = m_rows->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}
