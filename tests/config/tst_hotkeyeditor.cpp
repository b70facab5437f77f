// SPDX-License-Identifier: GPL-3.0-or-later

#include "hotkeys/hotkeyeditorpage.h"
#include "platform/hotkeygrabber.h"
#include "platform/linux/x11/virtualkeys.h"
#include "tests/config/configrig.h"
#include "tests/support/testrunner.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <X11/keysym.h>

// The configuration dialog's "Hot keys" page: recording a pressed
// combination, the list's Add / Update / Delete with their refusals, and
// what OK makes of the list.
class TestHotkeyEditor : public QObject {
    Q_OBJECT
private slots:
    void recordingAKey_data();
    void recordingAKey();
    void addAndUpdateChecks();
    void deleteEveryRowStoresAnEmptyText();
    void doubleClickLoadsTheRow();
    void programPickerQuotesAPathWithBlanks();
    void cancelDropsTheChanges();
    void nativeKeysGiveTheCodesTheGrabsUse_data();
    void nativeKeysGiveTheCodesTheGrabsUse();
};

namespace {

struct EditorRig : ConfigRig {
    QLineEdit *recorder = nullptr, *vkmod = nullptr, *vk = nullptr, *caption = nullptr;
    QComboBox* command = nullptr;
    QTableWidget* list = nullptr;

    void openPage() {
        open();
        field<QTabWidget>("ConfigP")->setCurrentWidget(dialog->findChild<QWidget*>("HotkeyP"));
        recorder = field<QLineEdit>("egetcodes");
        vkmod = field<QLineEdit>("evkmod");
        vk = field<QLineEdit>("evk");
        caption = field<QLineEdit>("evkcaption");
        command = field<QComboBox>("ehotkeycommand");
        list = field<QTableWidget>("hotkeys");
    }
    // The fields typed by the user.
    void fill(const QString& modifiers, const QString& code, const QString& text, const QString& commandLine) {
        for (auto [edit, value] : {std::pair{vkmod, modifiers}, std::pair{vk, code}, std::pair{caption, text}}) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, value);
        }
        command->setFocus();
        command->lineEdit()->selectAll();
        QTest::keyClick(command, Qt::Key_Backspace);
        QTest::keyClicks(command, commandLine);
    }
    void press(const char* button) { QTest::mouseClick(field<QPushButton>(button), Qt::LeftButton); }
    void selectRow(int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row, 1)).center());
    }
    QStringList keyTexts() const {
        QStringList texts;
        for (int row = 0; row < list->rowCount(); ++row)
            texts.append(list->item(row, 0)->text());
        return texts;
    }
};

} // namespace

void TestHotkeyEditor::recordingAKey_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("vkmod");
    QTest::addColumn<QString>("vk");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Control alone") << int(Qt::Key_Control) << Qt::KeyboardModifiers(Qt::ControlModifier) << "2"
                                   << "17"
                                   << "";
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "4"
                                 << "16"
                                 << "";
    QTest::newRow("Shift+A") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "4"
                             << "65"
                             << "<SHIFT>+A";
    QTest::newRow("A") << int(Qt::Key_A) << Qt::KeyboardModifiers() << "0"
                       << "65"
                       << "A";
    QTest::newRow("Control+Alt+F5") << int(Qt::Key_F5) << (Qt::ControlModifier | Qt::AltModifier) << "3"
                                    << "116"
                                    << "<CTRL><ALT>+F5";
    QTest::newRow("all three, Home") << int(Qt::Key_Home) << (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)
                                     << "7"
                                     << "36"
                                     << "<CTRL><ALT><SHIFT>+Home";
    QTest::newRow("the Windows key is not recorded")
        << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::MetaModifier) << "0"
        << "46"
        << "Del";
    QTest::newRow("keypad digit") << int(Qt::Key_7) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "0"
                                  << "103"
                                  << "7";
    // Recorded as any key: it does not cancel the dialog with its changes.
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << "0"
                            << "27"
                            << "Esc";
    QTest::newRow("Control+Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers(Qt::ControlModifier) << "2"
                                    << "27"
                                    << "<CTRL>+Esc";
    QTest::newRow("a key without a code") << int(Qt::Key_Launch5) << Qt::KeyboardModifiers(Qt::ControlModifier) << "2"
                                          << "0"
                                          << "<CTRL>+Launch (5)";
}

// A combination pressed in "Assign key codes here" fills the three fields;
// the recording field itself keeps its text.
void TestHotkeyEditor::recordingAKey() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, vkmod);
    QFETCH(QString, vk);
    QFETCH(QString, caption);
    EditorRig rig;
    rig.openPage();
    rig.caption->setText(QStringLiteral("old caption"));
    rig.recorder->setFocus();
    QTest::keyClick(rig.recorder, Qt::Key(key), modifiers);
    QCOMPARE(rig.vkmod->text(), vkmod);
    QCOMPARE(rig.vk->text(), vk);
    QCOMPARE(rig.caption->text(), caption);
    QCOMPARE(rig.recorder->text(), QStringLiteral("Assign key codes here"));
    QVERIFY(rig.dialog->isVisible());
}

// The checks in their order and their two spellings of "already assigned";
// the fields keep what was typed.
void TestHotkeyEditor::addAndUpdateChecks() {
    EditorRig rig;
    rig.hotkeys = {makeHotkey(2, 65, "Notes", "mousepad"), makeHotkey(3, 116, "Term", "xterm")};
    rig.openPage();
    QCOMPARE(rig.keyTexts(), (QStringList{"2 65", "3 116"}));
    QCOMPARE(rig.list->item(0, 1)->text(), QStringLiteral("Notes"));
    QCOMPARE(rig.list->item(1, 2)->text(), QStringLiteral("xterm"));
    QCOMPARE(rig.list->editTriggers(), QAbstractItemView::NoEditTriggers);

    rig.fill("2", "65", "Again", "zol sleep");
    rig.press("baddhotkey");
    rig.fill("x", "y", "", "");
    rig.press("baddhotkey");
    rig.fill("x", "65", "", "zol sleep");
    rig.press("baddhotkey");
    rig.fill("2", "99999999999", "", "zol sleep");
    rig.press("baddhotkey");
    rig.press("bupdateselected");
    QCOMPARE(rig.prompts.messages, (QStringList{"This hotkey is already assigned", "Command line should not be empty!",
                                                "Keycodes should be integer!", "Keycodes should be integer!",
                                                "Nothing is selected in the table!"}));
    QCOMPARE(rig.vk->text(), QStringLiteral("99999999999"));
    QCOMPARE(rig.keyTexts(), (QStringList{"2 65", "3 116"}));

    // "02 65" is another row; blanks around a code are dropped.
    rig.fill("02", "65", "Zero", "zol lock");
    rig.press("baddhotkey");
    rig.fill(" 4", "66 ", "Four", "zol restart");
    rig.press("baddhotkey");
    QCOMPARE(rig.keyTexts(), (QStringList{"2 65", "3 116", "02 65", "4 66"}));

    rig.prompts.messages.clear();
    rig.selectRow(1);
    rig.fill("2", "65", "Term", "xterm");
    rig.press("bupdateselected");
    QCOMPARE(rig.prompts.messages, QStringList{"This hotkey is already assigned!"});
    // The selected row keeps its own key text.
    rig.fill("3", "116", "Terminal", "xterm -e top");
    rig.press("bupdateselected");
    QCOMPARE(rig.prompts.messages.size(), 1);
    QCOMPARE(rig.list->item(1, 1)->text(), QStringLiteral("Terminal"));
    QCOMPARE(rig.list->item(1, 2)->text(), QStringLiteral("xterm -e top"));

    QTest::mouseClick(rig.field<QPushButton>("bok"), Qt::LeftButton);
    QCOMPARE(rig.committed.size(), 4);
    QCOMPARE(rig.committed[1], makeHotkey(3, 116, "Terminal", "xterm -e top"));
    QCOMPARE(rig.committed[2].modifiers, 2); // "02 65" reads back as 2 and 65
    QCOMPARE(rig.committed[2].vk, 65);
    QCOMPARE(rig.saved("hk"), QStringLiteral("2 65\tNotes\tmousepad\r3 116\tTerminal\txterm -e top\r"
                                             "2 65\tZero\tzol lock\r4 66\tFour\tzol restart\r"));
}

// Deleting every row (button and Del key) and OK: no hot keys, `hk` empty.
void TestHotkeyEditor::deleteEveryRowStoresAnEmptyText() {
    EditorRig rig;
    rig.hotkeys = {makeHotkey(2, 65, "Notes", "mousepad"), makeHotkey(3, 116, "Term", "xterm"),
                   makeHotkey(0, 46, "Del", "true")};
    rig.params.hk = hotkeysToText(rig.hotkeys);
    rig.openPage();
    rig.press("bdeleteselected"); // nothing selected: nothing goes
    QCOMPARE(rig.list->rowCount(), 3);
    rig.selectRow(1);
    rig.press("bdeleteselected");
    QCOMPARE(rig.keyTexts(), (QStringList{"2 65", "0 46"}));
    rig.selectRow(0);
    QTest::keyClick(rig.list, Qt::Key_Delete);
    rig.selectRow(0);
    QTest::keyClick(rig.list, Qt::Key_Delete);
    QCOMPARE(rig.list->rowCount(), 0);
    QVERIFY(rig.prompts.questions.isEmpty());
    QTest::mouseClick(rig.field<QPushButton>("bok"), Qt::LeftButton);
    QVERIFY(rig.committed.isEmpty());
    QCOMPARE(rig.params.hk, QString());
    QVERIFY(QFile::exists(rig.xdg.userFile()));
    QCOMPARE(rig.saved("hk"), QString());
}

void TestHotkeyEditor::doubleClickLoadsTheRow() {
    EditorRig rig;
    rig.hotkeys = {makeHotkey(6, 1234567890, "Big", "zol hibernate")};
    rig.openPage();
    const QPoint at = rig.list->visualItemRect(rig.list->item(0, 2)).center();
    QTest::mouseClick(rig.list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(rig.list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(rig.vkmod->text(), QStringLiteral("6"));
    QCOMPARE(rig.vk->text(), QStringLiteral("1234567890"));
    QCOMPARE(rig.caption->text(), QStringLiteral("Big"));
    QCOMPARE(rig.command->currentText(), QStringLiteral("zol hibernate"));
    QCOMPARE(rig.list->rowCount(), 1); // no editor opened in the cell
    QVERIFY(!rig.list->isPersistentEditorOpen(rig.list->currentIndex()));
}

void TestHotkeyEditor::programPickerQuotesAPathWithBlanks() {
    EditorRig rig;
    rig.openPage();
    QCOMPARE(rig.command->count(), 2);
    QCOMPARE(rig.command->currentText(), QString());
    rig.prompts.picked = QStringLiteral("/home/anna/My Scripts/backup.sh");
    QTest::mouseClick(rig.field<QToolButton>("bfindexe"), Qt::LeftButton);
    QCOMPARE(rig.command->currentText(), QStringLiteral("\"/home/anna/My Scripts/backup.sh\""));
}

// Cancel leaves the table as it was; only OK takes the list.
void TestHotkeyEditor::cancelDropsTheChanges() {
    EditorRig rig;
    rig.hotkeys = {makeHotkey(2, 65, "Notes", "mousepad")};
    rig.openPage();
    rig.selectRow(0);
    rig.press("bdeleteselected");
    QTest::mouseClick(rig.field<QPushButton>("bcancel"), Qt::LeftButton);
    QVERIFY(!rig.calls.contains("commithotkeys"));
    QCOMPARE(rig.calls, (QStringList{"unregisterhotkeys", "registerhotkeys"}));
}

void TestHotkeyEditor::nativeKeysGiveTheCodesTheGrabsUse_data() {
    QTest::addColumn<uint>("keysym");
    QTest::addColumn<int>("vk");
    QTest::newRow("a") << uint(XK_a) << 65;
    QTest::newRow("A (shifted)") << uint(XK_A) << 65;
    QTest::newRow("F5") << uint(XK_F5) << 116;
    QTest::newRow("! (shifted 1)") << uint(XK_exclam) << 0x31;
    QTest::newRow("Control") << uint(XK_Control_R) << 17;
    QTest::newRow("keypad 7") << uint(XK_KP_7) << 103;
    QTest::newRow("Print Screen") << uint(XK_Print) << 0x2C;
    QTest::newRow("Super") << uint(XK_Super_L) << 91;
    QTest::newRow("none") << 0u << 0;
    QTest::newRow("no code") << uint(XK_Hyper_L) << 0;
}

// A key pressed on the X server is recorded with the code that its grab
// takes again.
void TestHotkeyEditor::nativeKeysGiveTheCodesTheGrabsUse() {
    QFETCH(uint, keysym);
    QFETCH(int, vk);
    QCOMPARE(platform::virtualKeyForNativeKey(keysym), vk);
    QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, 0, keysym, 0);
    QCOMPARE(virtualKeyOfEvent(event), vk);
    if (vk == 0)
        return;
    for (int code = 1; code < 256; ++code) {
        const std::uint32_t sym = platform::keysymForVirtualKey(code);
        if (sym && code != 0x2A) // VK_PRINT shares Print Screen's key
            QCOMPARE(platform::virtualKeyForNativeKey(sym), code);
    }
}

static RegisterTest<TestHotkeyEditor> registered;
#include "tst_hotkeyeditor.moc"
