// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/settingsstore.h"
#include "app/startupoptions.h"
#include "platform/autostart.h"
#include "tests/app/settingshelper.h"
#include "tests/app/xdgtree.h"
#include "tests/support/testrunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTest>

namespace {

const std::string kExecutable = "/opt/quellwatt/zol";

QString readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString storedPlan(const QString& file) {
    return QSettings(file, QSettings::NativeFormat).value("pp_1").toString();
}

// Both settings files and both log-in entries, as after earlier choices.
void fillBoth(const XdgTree& tree, const SettingsStore& store) {
    Settings p;
    ScheduledTask t;
    defaultParams(p, t, 1.0);
    p.pp_1 = QStringLiteral("Old user");
    QVERIFY(store.saveSettingsTo(tree.userFile(), p, t));
    p.pp_1 = QStringLiteral("Old machine");
    QVERIFY(store.saveSettingsTo(tree.machineFile(), p, t));
    const auto autostart = platform::makeAutostart();
    QVERIFY(autostart->writeEntry(platform::AutostartScope::User, "/old"));
    QVERIFY(autostart->writeEntry(platform::AutostartScope::AllUsers, "/old"));
}

} // namespace

class TestStartupOptions : public QObject {
    Q_OBJECT

private slots:
    void texts() {
        QCOMPARE(startupOptionText(0), QStringLiteral("Do not start automatically, settings for current user"));
        QCOMPARE(startupOptionText(3), QStringLiteral("Run for all users, settings for all users"));
    }

    // Each option leaves exactly its settings file and its log-in entry.
    void options_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("userfile");
        QTest::addColumn<bool>("userentry");
        QTest::addColumn<bool>("machineentry");
        QTest::newRow("0: no start, per user") << 0 << true << false << false;
        QTest::newRow("1: no start, for all users") << 1 << false << false << false;
        QTest::newRow("2: start for this user") << 2 << true << true << false;
        QTest::newRow("3: start for all users") << 3 << false << false << true;
    }
    void options() {
        QFETCH(int, option);
        QFETCH(bool, userfile);
        QFETCH(bool, userentry);
        QFETCH(bool, machineentry);
        XdgTree tree;
        const SettingsStore store;
        fillBoth(tree, store);
        Settings p;
        ScheduledTask t;
        defaultParams(p, t, 1.0);
        p.misc_startwithwindows = option;
        p.pp_1 = QStringLiteral("New");
        const auto autostart = platform::makeAutostart();
        const StartupOptionOutcome outcome = applyStartupOption(store, p, t, *autostart, kExecutable);
        QVERIFY(outcome.saved);
        QCOMPARE(outcome.message, QString());
        QCOMPARE(QFileInfo::exists(tree.userFile()), userfile);
        QCOMPARE(QFileInfo::exists(tree.machineFile()), !userfile);
        QCOMPARE(storedPlan(userfile ? tree.userFile() : tree.machineFile()), QStringLiteral("New"));
        QCOMPARE(QFileInfo::exists(tree.userEntry()), userentry);
        QCOMPARE(QFileInfo::exists(tree.machineEntry()), machineentry);
        if (userentry || machineentry) {
            const QString entry = readFile(userentry ? tree.userEntry() : tree.machineEntry());
            QVERIFY(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
            QVERIFY(entry.contains(QStringLiteral("\nExec=\"/opt/quellwatt/zol\"\n")));
            QVERIFY(entry.contains(QStringLiteral("\nType=Application\n")));
        }
    }

    // An entry the user made read-only is left as it is, and the write says
    // it failed, so the caller falls back as for any refused write.
    void readOnlyEntryKept() {
        XdgTree tree;
        const auto autostart = platform::makeAutostart();
        QVERIFY(autostart->writeEntry(platform::AutostartScope::User, "/old"));
        QVERIFY(QFile::setPermissions(tree.userEntry(),
                                      QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QVERIFY(!autostart->writeEntry(platform::AutostartScope::User, kExecutable));
        QVERIFY(readFile(tree.userEntry()).contains(QStringLiteral("\nExec=\"/old\"\n")));
    }

    void execQuoting_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/usr/bin/zol"
                               << "\"/usr/bin/zol\"";
        QTest::newRow("blank") << "/opt/my apps/zol"
                               << "\"/opt/my apps/zol\"";
        QTest::newRow("percent") << "/opt/100%/zol"
                                 << "\"/opt/100%%/zol\"";
        QTest::newRow("dollar and quote") << "/opt/$x\"/zol"
                                          << "\"/opt/\\\\$x\\\\\"/zol\"";
        QTest::newRow("backslash") << "/opt/a\\b/zol"
                                   << "\"/opt/a\\\\\\\\b/zol\"";
    }
    void execQuoting() {
        QFETCH(QString, path);
        QFETCH(QString, exec);
        QCOMPARE(QString::fromStdString(platform::autostartExec(path.toStdString())), exec);
    }

    // An entry is replaced in one step beside itself, leaving nothing else in
    // the folder; an entry kept elsewhere behind a link is written there and
    // the link stays, as with the settings file.
    void entryReplacedInPlace() {
        XdgTree tree;
        const QString folder = tree.config() + QStringLiteral("/autostart");
        const QString kept = tree.home() + QStringLiteral("/dotfiles/quellwatt.desktop");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(QFileInfo(kept).path()));
        QVERIFY(QFile::link(kept, tree.userEntry()));
        const auto autostart = platform::makeAutostart();
        QVERIFY(autostart->writeEntry(platform::AutostartScope::User, "/old"));
        QVERIFY(autostart->writeEntry(platform::AutostartScope::User, kExecutable));
        QVERIFY(QFileInfo(tree.userEntry()).isSymLink());
        QVERIFY(readFile(kept).contains(QStringLiteral("\nExec=\"/opt/quellwatt/zol\"\n")));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("quellwatt.desktop")});
        QCOMPARE(QDir(QFileInfo(kept).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("quellwatt.desktop")});
        QVERIFY(autostart->removeEntry(platform::AutostartScope::User));
        QVERIFY(!QFileInfo(tree.userEntry()).isSymLink());
    }
};

// As a user who may not write the machine-wide files: the test program's
// settings helper, a child process (a ctest entry of its own).
class TestStartupOptionsAsAnotherUser : public QObject {
    Q_OBJECT

private slots:
    // A user who may not write the machine-wide file: loading falls back to
    // his own file, and choosing "for all users" keeps his settings (saved
    // per user, the per-user file not removed) and says so.
    void machineWideNotWritable() {
        XdgTree tree;
        const SettingsStore store;
        fillBoth(tree, store);
        QVERIFY(QFile::remove(tree.userEntry()));
        tree.openForHelper(helperOwner());
        if (helperOwner() < 0 && QFileInfo(tree.machineFile()).isWritable())
            QSKIP("the file system ignores the read-only mode");
        const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

        QStringList load = runSettingsHelper({QStringLiteral("load")}, environment);
        QCOMPARE(load, QStringList({QStringLiteral("location=") + tree.userFile(), QStringLiteral("error="),
                                    QStringLiteral("pp_1=Old user")}));

        QStringList apply =
            runSettingsHelper({QStringLiteral("apply"), QStringLiteral("3"), QStringLiteral("Kept")}, environment);
        QCOMPARE(apply.value(0), QStringLiteral("saved=1"));
        QVERIFY(apply.value(1).contains(QStringLiteral("no write access")));
        QCOMPARE(storedPlan(tree.userFile()), QStringLiteral("Kept"));
        QCOMPARE(storedPlan(tree.machineFile()), QStringLiteral("Old machine"));
        // The entry for all users could not be written: nothing removed.
        QCOMPARE(readFile(tree.machineEntry()).contains(QStringLiteral("Exec=\"/old\"")), true);

        apply = runSettingsHelper({QStringLiteral("apply"), QStringLiteral("1"), QStringLiteral("Again")}, environment);
        QCOMPARE(apply.value(0), QStringLiteral("saved=1"));
        QCOMPARE(storedPlan(tree.userFile()), QStringLiteral("Again"));
    }
};

static RegisterTest<TestStartupOptions> registered;
static RegisterTest<TestStartupOptionsAsAnotherUser> registeredAsAnotherUser;

#include "tst_startupoptions.moc"
