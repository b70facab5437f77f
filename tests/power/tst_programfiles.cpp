// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_programfiles.h"

#include "power/programfiles.h"
#include "tests/support/testrunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// ZOL_INSTALL_BINDIR, ZOL_INSTALL_MANUALDIR and ZOL_INSTALL_PRIVATELIBDIR:
// the install layout (packaging/layout.cmake), relative to the prefix.

namespace {

void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

void TestProgramFiles::manualFolder_data() {
    // Paths below a temporary folder; "" for none.
    QTest::addColumn<QString>("executableFolder");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");
    const QString bin = QStringLiteral("prefix/" ZOL_INSTALL_BINDIR);
    const QString installed = QStringLiteral("prefix/" ZOL_INSTALL_MANUALDIR);
    QTest::newRow("build tree") << "build" << QStringList{"build/help/index.htm"} << "build/help";
    QTest::newRow("install") << bin << QStringList{installed + "/index.htm"} << installed;
    QTest::newRow("beside the executable first")
        << bin << QStringList{bin + "/help/index.htm", installed + "/index.htm"} << bin + "/help";
    QTest::newRow("folder without its start page") << bin << QStringList{installed + "/timer.htm"} << "";
    QTest::newRow("none") << "build" << QStringList{} << "";
}

void TestProgramFiles::manualFolder() {
    QFETCH(QString, executableFolder);
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    QTemporaryDir top;
    QDir().mkpath(top.filePath(executableFolder));
    for (const QString& file : files)
        touch(top.filePath(file));
    const QString found = QString::fromStdString(::manualFolder(top.filePath(executableFolder).toStdString()));
    QCOMPARE(found, expected.isEmpty() ? QString() : top.filePath(expected));
}

void TestProgramFiles::uiLibraryInstalledBelowPrefix() {
    // Beside the executable (the build tree), then where the install put it,
    // named without "..": the path appears in messages.
    const std::vector<std::string> paths = uiLibraryPaths("/opt/q/" ZOL_INSTALL_BINDIR);
    QCOMPARE(paths.size(), size_t(2));
    QCOMPARE(QString::fromStdString(paths[0]), QStringLiteral("/opt/q/" ZOL_INSTALL_BINDIR "/libzol_ui.so"));
    QCOMPARE(QString::fromStdString(paths[1]), QStringLiteral("/opt/q/" ZOL_INSTALL_PRIVATELIBDIR "/libzol_ui.so"));
}

static RegisterTest<TestProgramFiles> registered;
