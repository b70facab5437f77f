// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_libraryload.h"

#include "platform/library.h"
#include "tests/support/testrunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// ZOL_LOADABLE_LIBRARY: tests/power/loadablelibrary.cpp, built as a module.

namespace {

constexpr uid_t kNobody = 65534;

bool copyLibrary(const QString& to) {
    return QFile::copy(QStringLiteral(ZOL_LOADABLE_LIBRARY), to);
}

bool loads(const QString& path, std::string& error) {
    void* library = platform::loadLibrary(path.toStdString(), error);
    if (!library)
        return false;
    auto loaded = reinterpret_cast<int (*)()>(platform::librarySymbol(library, "zol_test_loaded"));
    return loaded && loaded() == 42;
}

} // namespace

void TestLibraryLoad::placement_data() {
    // The library at TOP/folder/libx.so; modes of TOP, the folder and the
    // file; "owner": which of them is given to another user ("" none).
    QTest::addColumn<int>("topMode");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("ours") << 0755 << 0755 << 0755 << "" << true;
    QTest::newRow("ours in a sticky folder anyone writes") << 0755 << 01777 << 0755 << "" << true;
    QTest::newRow("another user's in a sticky folder anyone writes") << 0755 << 01777 << 0755 << "file" << false;
    QTest::newRow("ours, anyone can write it") << 0755 << 0755 << 0777 << "" << false;
    QTest::newRow("in a folder anyone writes") << 0755 << 0777 << 0755 << "" << false;
    QTest::newRow("below a folder anyone writes") << 0777 << 0755 << 0755 << "" << false;
    QTest::newRow("in another user's folder") << 0755 << 0755 << 0755 << "folder" << false;
}

void TestLibraryLoad::placement() {
    QFETCH(int, topMode);
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(QString, owner);
    QFETCH(bool, loaded);
    if (!owner.isEmpty() && geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QTemporaryDir top;
    const QString folder = top.filePath(QStringLiteral("lib"));
    const QString file = folder + QStringLiteral("/libx.so");
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(copyLibrary(file));
    QCOMPARE(chmod(qPrintable(file), fileMode), 0);
    QCOMPARE(chmod(qPrintable(folder), folderMode), 0);
    QCOMPARE(chmod(qPrintable(top.path()), topMode), 0);
    if (!owner.isEmpty())
        QCOMPARE(chown(qPrintable(owner == QLatin1String("file") ? file : folder), kNobody, kNobody), 0);
    std::string error;
    QCOMPARE(loads(file, error), loaded);
    if (!loaded)
        QVERIFY2(error.find("not loaded") != std::string::npos, error.c_str());
}

void TestLibraryLoad::relativePathIsNotLoaded() {
    // An executable folder that could not be found comes out as ".".
    QTemporaryDir here;
    QVERIFY(copyLibrary(here.filePath(QStringLiteral("libx.so"))));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(here.path()));
    std::string error;
    const bool loaded = loads(QStringLiteral("./libx.so"), error);
    QDir::setCurrent(before);
    QVERIFY(!loaded);
    QVERIFY2(error.find("not an absolute path") != std::string::npos, error.c_str());
}

void TestLibraryLoad::linkIntoAFolderAnyoneWrites() {
    // What counts is where the file is, not where the name given leads from.
    QTemporaryDir top;
    const QString open = top.filePath(QStringLiteral("open"));
    QVERIFY(QDir().mkdir(open));
    QVERIFY(copyLibrary(open + QStringLiteral("/libx.so")));
    QCOMPARE(chmod(qPrintable(open), 0777), 0);
    QVERIFY(QFile::link(open + QStringLiteral("/libx.so"), top.filePath(QStringLiteral("libx.so"))));
    std::string error;
    QVERIFY(!loads(top.filePath(QStringLiteral("libx.so")), error));
    QVERIFY2(error.find("anyone can write " + open.toStdString()) != std::string::npos, error.c_str());
}

static RegisterTest<TestLibraryLoad> registered;
