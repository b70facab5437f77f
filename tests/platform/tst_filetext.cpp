// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a small file whole, as the process list reads /proc: a read that
// fails after the file was opened (a process that ended in between; a folder
// here, whose read fails at once) ends the text instead of throwing.

#include "platform/files.h"
#include "tests/support/testrunner.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestFileText : public QObject {
    Q_OBJECT
private slots:
    void readsWhatCanBeRead_data() {
        QTest::addColumn<QString>("name"); // in a fresh folder; "." is the folder itself
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("expected");
        // Longer than one read, with the NUL bytes of /proc/<pid>/cmdline.
        QByteArray large;
        for (int i = 0; i < 3000; ++i)
            large += QByteArray::number(i) + '\0';
        QTest::newRow("a file, several reads long") << "cmdline" << large << large;
        QTest::newRow("an empty file") << "empty" << QByteArray() << QByteArray();
        QTest::newRow("no such file") << "missing" << QByteArray() << QByteArray();
        QTest::newRow("a read that fails") << "." << QByteArray() << QByteArray();
    }
    void readsWhatCanBeRead() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = name == u'.' ? dir.path() : dir.filePath(name);
        if (name != u'.' && name != u"missing") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
        }
        std::string text;
        try {
            text = platform::fileText(QFile::encodeName(path).toStdString());
        } catch (...) {
            QFAIL("fileText threw");
        }
        QCOMPARE(QByteArray::fromStdString(text), expected);
    }
};

static RegisterTest<TestFileText> registered;

#include "tst_filetext.moc"
