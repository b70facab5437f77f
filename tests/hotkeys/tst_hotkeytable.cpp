// SPDX-License-Identifier: GPL-3.0-or-later
// The settings text `hk`: records of "<vkmod> <vk>" TAB caption TAB command
// CR, read back into the same table, cut texts, and the records a broken
// text keeps.

#include "hotkeys/hotkeytable.h"
#include "tests/support/testrunner.h"

#include <QTest>

Q_DECLARE_METATYPE(HotkeyTable)

namespace {

const QString kCaption60 = QString(60, u'c');
const QString kCommand300 = QString(300, u'x');

} // namespace

class TestHotkeyTable : public QObject {
    Q_OBJECT

private slots:
    void readsAndWritesBack_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<HotkeyTable>("table");
        QTest::newRow("empty") << QString() << HotkeyTable{};
        QTest::newRow("one record") << QStringLiteral("2 65\tNotes\tnotepad.exe\r")
                                    << HotkeyTable{{65, 2, "Notes", "notepad.exe"}};
        QTest::newRow("several, empty texts, blanks kept")
            << QStringLiteral("3 116\t<CTRL><ALT>+F5\tzol shutdown\r0 123\t\t\r15 32\t with blanks \t\"a b\" c \r")
            << HotkeyTable{{116, 3, "<CTRL><ALT>+F5", "zol shutdown"},
                           {123, 0, "", ""},
                           {32, 15, " with blanks ", "\"a b\" c "}};
        QTest::newRow("negative code") << QStringLiteral("-1 7\ta\tb\r") << HotkeyTable{{7, -1, "a", "b"}};
        QTest::newRow("not Latin-1") << QStringLiteral("8 69\tÉditeur ✓ 😀\tkate ~/Документы\r")
                                     << HotkeyTable{{69, 8, "Éditeur ✓ 😀", "kate ~/Документы"}};
    }
    void readsAndWritesBack() {
        QFETCH(QString, text);
        QFETCH(HotkeyTable, table);
        HotkeyTable read{{1, 1, "old", "old"}};
        hotkeysFromText(text, read);
        QCOMPARE(read, table);
        QCOMPARE(hotkeysToText(read), text);
    }

    // What reading keeps of a text that is not in the form.
    void readsWhatItCan_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<HotkeyTable>("table");
        QTest::addColumn<QString>("error"); // empty: none
        const Hotkey notes{65, 2, "Notes", "notepad.exe"};
        const QString good = QStringLiteral("2 65\tNotes\tnotepad.exe\r");
        QTest::newRow("last record without its CR")
            << good + QStringLiteral("4 66\tB\tb") << HotkeyTable{notes} << QString();
        QTest::newRow("LF after CR is part of the next record")
            << QStringLiteral("2 65\tNotes\tnotepad.exe\r\n4 66\tB\tb\r") << HotkeyTable{notes}
            << QStringLiteral("''\n4'' is not a valid integer value");
        QTest::newRow("no blank in the codes") << good + QStringLiteral("465\tB\tb\r") << HotkeyTable{notes}
                                               << QStringLiteral("'''' is not a valid integer value");
        QTest::newRow("modifier not a number") << good + QStringLiteral("ctrl 66\tB\tb\r") << HotkeyTable{notes}
                                               << QStringLiteral("''ctrl'' is not a valid integer value");
        QTest::newRow("key code not a number") << good + QStringLiteral("4 6x\tB\tb\r") + good << HotkeyTable{notes}
                                               << QStringLiteral("''6x'' is not a valid integer value");
        QTest::newRow("two blanks") << good + QStringLiteral("4  66\tB\tb\r") << HotkeyTable{notes}
                                    << QStringLiteral("'' 66'' is not a valid integer value");
        QTest::newRow("key code of more than 10 characters cut first")
            << QStringLiteral("4 0000000066xyz\tB\tb\r") << HotkeyTable{{66, 4, "B", "b"}} << QString();
        QTest::newRow("beyond 32 bits") << QStringLiteral("4 2147483648\tB\tb\r") << HotkeyTable{}
                                        << QStringLiteral("''2147483648'' is not a valid integer value");
        QTest::newRow("lowest 32-bit value")
            << QStringLiteral("-2147483648 1\tB\tb\r") << HotkeyTable{{1, int(0x80000000u), "B", "b"}} << QString();
        QTest::newRow("hexadecimal") << QStringLiteral("0x2 65\tB\tb\r") << HotkeyTable{}
                                     << QStringLiteral("''0x2'' is not a valid integer value");
        QTest::newRow("sign alone") << QStringLiteral("- 65\tB\tb\r") << HotkeyTable{}
                                    << QStringLiteral("''-'' is not a valid integer value");
        QTest::newRow("garbage without separators") << QStringLiteral("\x01\x02garbage\r") << HotkeyTable{}
                                                    << QStringLiteral("'''' is not a valid integer value");
        // Without its second TAB, the caption runs to the TAB of the next record.
        QTest::newRow("missing TAB takes from the next record")
            << QStringLiteral("2 65\tNotes notepad.exe\r4 66\tB\tb\r")
            << HotkeyTable{{65, 2, "Notes notepad.exe\r4 66", "B\tb"}} << QString();
        QTest::newRow("text after the last CR ignored")
            << good + QStringLiteral("garbage") << HotkeyTable{notes} << QString();
    }
    void readsWhatItCan() {
        QFETCH(QString, text);
        QFETCH(HotkeyTable, table);
        QFETCH(QString, error);
        HotkeyTable read;
        QString raised;
        try {
            hotkeysFromText(text, read);
        } catch (const HotkeyTextError& e) {
            raised = e.message();
        }
        QCOMPARE(raised, error);
        QCOMPARE(read, table);
    }

    void cutsLongTexts() {
        HotkeyTable read;
        hotkeysFromText(QStringLiteral("2 65\t") + kCaption60 + u'\t' + kCommand300 + u'\r', read);
        QCOMPARE(read.size(), 1);
        QCOMPARE(read[0].caption, kCaption60.left(50));
        QCOMPARE(read[0].command, kCommand300.left(255));
        // Characters, not UTF-16 units: a character outside the basic plane is kept whole.
        const QString emoji = QStringLiteral("😀");
        const Hotkey made = makeHotkey(0, 65, QString(49, u'a') + emoji + emoji, QString(254, u'b') + emoji + u'c');
        QCOMPARE(made.caption, QString(49, u'a') + emoji);
        QCOMPARE(made.command, QString(254, u'b') + emoji);
    }

    // The format has no escapes: written, a separator inside a text would
    // break every record after it.
    void separatorsInTextsWrittenAsBlanks() {
        const HotkeyTable table{{65, 2, "a\tb", "c\rd\ne"}, {66, 4, "B", "b"}};
        const QString text = hotkeysToText(table);
        QCOMPARE(text, QStringLiteral("2 65\ta b\tc d e\r4 66\tB\tb\r"));
        HotkeyTable read;
        hotkeysFromText(text, read);
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[1], table[1]);
    }

    void keyTextsOfTheEditor() {
        QCOMPARE(keyText(Hotkey{65, 2, {}, {}}), QStringLiteral("2 65"));
        const KeyCodes codes = keyCodesFromText(QStringLiteral("02 65"));
        QCOMPARE(codes.modifiers, 2);
        QCOMPARE(codes.vk, 65);
        QVERIFY_THROWS_EXCEPTION(HotkeyTextError, keyCodesFromText(QStringLiteral(" 2 65")));
    }
};

static RegisterTest<TestHotkeyTable> registered;

#include "tst_hotkeytable.moc"
