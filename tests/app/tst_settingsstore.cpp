// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/settingsini.h"
#include "app/settingsstore.h"
#include "core/datetimetext.h"
#include "core/daycount.h"
#include "platform/autostart.h"
#include "tests/app/settingshelper.h"
#include "tests/app/xdgtree.h"
#include "tests/support/envoverride.h"
#include "tests/support/testrunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr double kNow = 46015.25; // the clock's present moment in these tests

// Every field away from its default, texts that the file format must keep.
void changeEverything(Settings& p, ScheduledTask& t) {
    p.ss_jpgqual = 55;
    p.ss_timer = 7;
    p.ss_timercount = -3;
    p.ss_fndatetime = QStringLiteral("\"Shot, \"yyyy");
    p.ss_folder = QStringLiteral("/srv/shots/with space");
    p.ss_autosave = true;
    p.ss_pretime = 250;
    p.web_user = QStringLiteral("Adm\u00efn");
    p.web_pass = QStringLiteral("p@ss, \"w\\ord\"\n");
    p.web_port = QStringLiteral("8181");
    p.web_auto = true;
    p.web_hosts = QStringLiteral("zol.example, box.lan");
    p.pp_1 = QStringLiteral("Eco");
    p.pp_2 = QStringLiteral("Mid; =");
    p.pp_3 = QStringLiteral("Max");
    p.pp_1g = QStringLiteral("eco");
    p.pp_2g = QStringLiteral("mid");
    p.pp_3g = QStringLiteral("max");
    p.pp_disable = true;
    p.bat_disable = true;
    p.idle_maxcpu = 12;
    p.idle_mode = 1;
    p.idle_testperiod = 30;
    p.idle_checkinterval = 2;
    p.idle_cpumeterenable = false;
    p.misc_startwithwindows = 2;
    p.misc_redbuttonhideszol = false;
    p.misc_traycommandline = QStringLiteral("zol showmessage Hello, World!");
    p.hk = QStringLiteral("65,3,Lock,zol lockworkstation;");
    p.mqtt_enabled = true;
    p.mqtt_host = QStringLiteral("broker.lan");
    p.mqtt_port = 8883;
    p.mqtt_tls = true;
    p.mqtt_cafile = QStringLiteral("/home/me/CA certs/home-ca.pem");
    p.mqtt_user = QStringLiteral("home");
    p.mqtt_pass = QStringLiteral("s3cret, \"q\"");
    p.mqtt_node = QStringLiteral("Desk PC/+");
    p.mqtt_prefix = QStringLiteral("ha");
    t.command = QStringLiteral("zol shutdown");
    t.datetime = toDayCount(QDate(2027, 3, 1), QTime(17, 45, 30));
    t.execdelayed = true;
    t.enabled = true;
    t.waitidle = true;
    t.disablewarning = true;
    t.warningtime = 15;
    t.maxawaytime = 9;
    t.waitfor = QStringLiteral("process");
    t.waitaway = 45;
    t.waitpid = 4242;
    t.waitprocess = QStringLiteral("rsync");
    t.waitstart = QStringLiteral("boot:1234");
    t.waitbattery = 7;
    t.waitkibps = 3;
    t.waitquiet = 90;
    t.waiting = true;
}

// Writes raw values into a settings file as another program would.
void setRaw(const QString& file, const QString& name, const QVariant& value) {
    QSettings settings(file, QSettings::NativeFormat);
    if (value.isValid())
        settings.setValue(name, value);
    else
        settings.remove(name);
}

QString loadError(const SettingsStore& store, Settings& p, ScheduledTask& t) {
    try {
        store.loadSettings(p, t, kNow);
    } catch (const SettingsError& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// A temporary tree whose per-user file holds every field changed (`saved`),
// and records at their defaults to load into (`p`, `t`).
struct SavedFile {
    SavedFile() {
        defaultParams(saved, savedTimer, kNow);
        changeEverything(saved, savedTimer);
        ok = store.saveSettings(saved, savedTimer);
        defaultParams(p, t, kNow);
    }
    QString load() { return loadError(store, p, t); }
    void replaceContent(const QByteArray& content) const {
        QFile file(tree.userFile());
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }
    QByteArray content() const {
        QFile file(tree.userFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    XdgTree tree;
    const SettingsStore store;
    Settings saved, p;
    ScheduledTask savedTimer, t;
    bool ok = false;
};

mode_t modeOf(const QString& path) {
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

void makefile(const QString& path, const QByteArray& content, mode_t mode) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every key and value QSettings reads from `content` (through a file of
// its own each time, so QSettings' cache of files never answers).
QVariantMap qtReading(const QByteArray& content) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("read.conf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(content);
    file.close();
    const QSettings settings(path, QSettings::NativeFormat);
    QVariantMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

// The file's lines without those that set one of `names` in [General] and
// without the [General] headers: what is left is what the program does not
// own, in its order.
QList<QByteArray> linesNotOwned(const QByteArray& content, const QStringList& names) {
    QList<QByteArray> lines;
    for (const QByteArray& line : content.split('\n')) {
        const QByteArray key = line.left(line.indexOf('=')).trimmed();
        if (line.trimmed() != "[General]" && !(line.contains('=') && names.contains(QString::fromLatin1(key))))
            lines.append(line);
    }
    return lines;
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void helpers() {
        QCOMPARE(boolToStr01(true), QStringLiteral("1"));
        QCOMPARE(boolToStr01(false), QStringLiteral("0"));
        const QString zol = scrambleStr(QStringLiteral("zol"));
        QCOMPARE(zol.size(), 3);
        const QChar scrambled[] = {QChar(u'z' ^ 0x13), QChar(u'o' ^ 0x13), QChar(u'l' ^ 0x13)};
        QCOMPARE(zol, QString(scrambled, 3));
        QCOMPARE(scrambleStr(zol), QStringLiteral("zol"));
        QCOMPARE(scrambleStr(QStringLiteral("\u20ac")), QStringLiteral("\u20bf")); // only the low byte changes
        QCOMPARE(scrambleStr(QString()), QString());
    }

    void defaults() {
        XdgTree tree;
        Settings p;
        ScheduledTask t;
        p.hk = QStringLiteral("kept");
        defaultParams(p, t, kNow);
        QCOMPARE(p.hk, QStringLiteral("kept"));
        QCOMPARE(p.ss_folder, tree.home() + QStringLiteral("/ScreenShots"));
        QCOMPARE(p.ss_fndatetime, QStringLiteral("\"ScreenShot-\"yyyymmdd-hhnnsszzz"));
        QCOMPARE(p.web_pass, QStringLiteral("kelp"));
        QCOMPARE(p.pp_2g, QStringLiteral("balanced"));
        QVERIFY(p.idle_cpumeterenable && p.misc_redbuttonhideszol && !p.pp_disable);
        QCOMPARE(t.datetime, kNow);
        QCOMPARE(t.warningtime, 10);
        QCOMPARE(t.maxawaytime, 5);
    }

    // No file anywhere: nothing changes, nothing is reported; the first save
    // makes the per-user file, private to its owner, every value a text.
    void firstStart() {
        XdgTree tree;
        const SettingsStore store;
        Settings p, defaults;
        ScheduledTask t, defaultTimer;
        defaultParams(p, t, kNow);
        defaultParams(defaults, defaultTimer, kNow);
        QCOMPARE(loadError(store, p, t), QString());
        QVERIFY(p == defaults && t == defaultTimer);
        QVERIFY(p.hk.isEmpty());

        QVERIFY(store.saveSettings(p, t));
        QVERIFY(QFileInfo::exists(tree.userFile()));
        QVERIFY(!QFileInfo::exists(tree.machineFile()));
        struct stat file, folder;
        QCOMPARE(::stat(QFile::encodeName(tree.userFile()).constData(), &file), 0);
        QCOMPARE(::stat(QFile::encodeName(QFileInfo(tree.userFile()).path()).constData(), &folder), 0);
        QCOMPARE(file.st_mode & 0777, 0600u);
        QCOMPARE(folder.st_mode & 0777, 0700u);

        const QSettings raw(tree.userFile(), QSettings::NativeFormat);
        QStringList keys = raw.allKeys(), names = storedValueNames();
        keys.sort();
        names.sort();
        QCOMPARE(keys, names);
        for (const QString& key : raw.allKeys())
            QVERIFY2(raw.value(key).typeId() == QMetaType::QString, qPrintable(key));
        QCOMPARE(raw.value("web_user").toString(), scrambleStr(QStringLiteral("zol")));
        QCOMPARE(raw.value("ss_autosave").toString(), QStringLiteral("0"));
        QCOMPARE(raw.value("ss_jpgqual").toString(), QStringLiteral("92"));
    }

    // The table of stored values gives every value but the hot keys its
    // default, and the round trip below covers every row: the fixture
    // changes each stored value away from its default.
    void storedValues() {
        XdgTree tree;
        const SettingsStore store;
        Settings p;
        ScheduledTask t;
        changeEverything(p, t);
        QVERIFY(store.saveSettings(p, t));
        const IniValues changed = IniValues::parse(contentOf(tree.userFile()));
        defaultParams(p, t, kNow);
        QVERIFY(store.saveSettings(p, t));
        const IniValues defaults = IniValues::parse(contentOf(tree.userFile()));
        const QStringList names = storedValueNames();
        for (const QString& name : names) {
            QVERIFY2(changed.contains(name) && defaults.contains(name), qPrintable(name));
            const QString before = changed.value(name).toString(), after = defaults.value(name).toString();
            if (name == u"hk")
                QCOMPARE(after, before);
            else
                QVERIFY2(after != before, qPrintable(name + QStringLiteral(" keeps ") + before));
        }
    }

    // A file written before the task's wait choices came (none of their
    // values in it) loads without an error and waits as timer_waitidle
    // says; a wait value that does not read takes its default, no error.
    void fileWithoutTheWaitChoices() {
        SavedFile file;
        QVERIFY(file.ok);
        QByteArray content = file.content();
        static const QRegularExpression newer(QStringLiteral("^timer_wait(for|away|pid|process|processstart|battery|"
                                                             "kibps|quiet)=.*\\n|^timer_waiting=.*\\n"),
                                              QRegularExpression::MultilineOption);
        file.replaceContent(QString::fromUtf8(content).remove(newer).toUtf8());
        QVERIFY(!file.content().contains("timer_waitfor"));
        QCOMPARE(file.load(), QString());
        ScheduledTask defaults;
        Settings unused;
        defaultParams(unused, defaults, kNow);
        QVERIFY(file.t.waitidle);
        QCOMPARE(file.t.waitfor, QString());
        QCOMPARE(file.t.waitaway, defaults.waitaway);
        QCOMPARE(file.t.waitbattery, defaults.waitbattery);
        QVERIFY(!file.t.waiting);
        QCOMPARE(file.t.command, file.savedTimer.command);

        setRaw(file.tree.userFile(), QStringLiteral("timer_waitbattery"), QStringLiteral("ten"));
        QCOMPARE(file.load(), QString());
        QCOMPARE(file.t.waitbattery, defaults.waitbattery);
    }

    void roundTripOfEveryField() {
        SavedFile file;
        QVERIFY(file.ok);
        QCOMPARE(file.load(), QString());
        QVERIFY(file.p == file.saved);
        QVERIFY(file.t == file.savedTimer);
        QCOMPARE(QSettings(file.tree.userFile(), QSettings::NativeFormat).value("web_pass").toString(),
                 scrambleStr(file.saved.web_pass));
        QCOMPARE(QSettings(file.tree.userFile(), QSettings::NativeFormat).value("mqtt_pass").toString(),
                 scrambleStr(file.saved.mqtt_pass));
    }

    void booleans_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("value");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("yes") << "yes" << true;
        QTest::newRow("2") << "2" << true;
        QTest::newRow("false is not 0") << "false" << true;
    }
    void booleans() {
        QFETCH(QString, stored);
        QFETCH(bool, value);
        XdgTree tree;
        const SettingsStore store;
        Settings p;
        ScheduledTask t;
        defaultParams(p, t, kNow);
        QVERIFY(store.saveSettings(p, t));
        setRaw(tree.userFile(), QStringLiteral("web_auto"), stored);
        setRaw(tree.userFile(), QStringLiteral("timer_enabled"), stored);
        QCOMPARE(loadError(store, p, t), QString());
        QCOMPARE(p.web_auto, value);
        QCOMPARE(t.enabled, value);
    }

    // The two values with fall-backs never raise an error.
    void fallbacks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("ss_pretime missing (an older file)") << "ss_pretime" << QVariant();
        QTest::newRow("ss_pretime not a number") << "ss_pretime" << QVariant(QStringLiteral("soon"));
        QTest::newRow("ss_pretime not a text") << "ss_pretime" << QVariant(QStringList{"1", "2"});
        QTest::newRow("timer_datetime missing") << "timer_datetime" << QVariant();
        QTest::newRow("timer_datetime not a moment") << "timer_datetime" << QVariant(QStringLiteral("tomorrow"));
        QTest::newRow("timer_datetime not a text") << "timer_datetime" << QVariant(QByteArray("\x01"));
        QTest::newRow("mqtt_port missing (a file from before it)") << "mqtt_port" << QVariant();
        QTest::newRow("mqtt_port not a number") << "mqtt_port" << QVariant(QStringLiteral("tls"));
    }
    void fallbacks() {
        QFETCH(QString, name);
        QFETCH(QVariant, stored);
        SavedFile file;
        setRaw(file.tree.userFile(), name, stored);
        QCOMPARE(file.load(), QString());
        QCOMPARE(file.p.ss_pretime, name == u"ss_pretime" ? 1000 : file.saved.ss_pretime);
        QCOMPARE(file.t.datetime, name == u"timer_datetime" ? kNow : file.savedTimer.datetime);
        QCOMPARE(file.p.mqtt_port, name == u"mqtt_port" ? 1883 : file.saved.mqtt_port);
        QCOMPARE(file.p.pp_3, file.saved.pp_3);
    }

    // A bad value raises its error, but every other value is still read:
    // only the bad ones keep their defaults, so the next save loses nothing.
    void badValues_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QVariantList>("stored");
        QTest::addColumn<QString>("error");
        QTest::newRow("not a number") << QStringList{"idle_maxcpu"} << QVariantList{QStringLiteral("abc")}
                                      << "''abc'' is not a valid integer value";
        QTest::newRow("missing number") << QStringList{"ss_jpgqual"} << QVariantList{QVariant()}
                                        << "'''' is not a valid integer value";
        QTest::newRow("a fraction") << QStringList{"timer_maxawaytime"} << QVariantList{QStringLiteral("2.5")}
                                    << "''2.5'' is not a valid integer value";
        QTest::newRow("too large") << QStringList{"ss_timer"} << QVariantList{QStringLiteral("99999999999")}
                                   << "''99999999999'' is not a valid integer value";
        QTest::newRow("a list is no text")
            << QStringList{"web_port"} << QVariantList{QStringList{"80", "81"}} << "Invalid data type for 'web_port'";
        QTest::newRow("bytes are no text")
            << QStringList{"pp_1"} << QVariantList{QByteArray("x")} << "Invalid data type for 'pp_1'";
        QTest::newRow("the first in reading order is reported")
            << QStringList{"ss_timer", "hk"} << QVariantList{QStringLiteral("x"), QByteArray("y")}
            << "Invalid data type for 'hk'";
    }
    void badValues() {
        QFETCH(QStringList, names);
        QFETCH(QVariantList, stored);
        QFETCH(QString, error);
        SavedFile file;
        for (int i = 0; i < names.size(); ++i)
            setRaw(file.tree.userFile(), names[i], stored[i]);
        // Expected: what was saved, with the bad fields at their defaults.
        Settings expected = file.saved;
        ScheduledTask expectedTimer = file.savedTimer;
        const Settings& defaults = file.p;
        for (const QString& name : names) {
            if (name == u"idle_maxcpu")
                expected.idle_maxcpu = defaults.idle_maxcpu;
            if (name == u"ss_jpgqual")
                expected.ss_jpgqual = defaults.ss_jpgqual;
            if (name == u"ss_timer")
                expected.ss_timer = defaults.ss_timer;
            if (name == u"web_port")
                expected.web_port = defaults.web_port;
            if (name == u"pp_1")
                expected.pp_1 = defaults.pp_1;
            if (name == u"hk")
                expected.hk = defaults.hk;
            if (name == u"timer_maxawaytime")
                expectedTimer.maxawaytime = file.t.maxawaytime;
        }
        QCOMPARE(file.load(), error);
        QVERIFY(file.p == expected);
        QVERIFY(file.t == expectedTimer);
    }

    // A file that is not a settings file at all: reported, and what can be
    // read of it is still read.
    void damagedFile() {
        SavedFile file;
        file.replaceContent(file.content() + "[broken\n\x01\xff\n");
        QVERIFY(file.load().contains(QStringLiteral("is damaged")));
        QCOMPARE(file.p.pp_3, file.saved.pp_3);
    }

    // A file edited by hand reads the same after a save and after ten: the
    // lines the program does not own (other keys, other sections, comments,
    // a line it cannot read) stay where they stood, and the program's own
    // values are replaced where they stand, or added after the [General]
    // header, where no text of another line can take them in. A line that
    // is no value, section or comment is named with its number at the load.
    void handEditedFile_data() {
        QTest::addColumn<bool>("header");        // the file starts with [General]
        QTest::addColumn<QByteArray>("before");  // above the program's values
        QTest::addColumn<QByteArray>("after");   // below them
        QTest::addColumn<QByteArray>("damaged"); // the line named in the error
        QTest::newRow("unbalanced quote before another section")
            << true << QByteArray("[Other]\nk=v\npp_1=theirs\n[General]\n") << QByteArray("note=\"it's open\n")
            << QByteArray();
        QTest::newRow("unbalanced quote swallowing a section")
            << true << QByteArray() << QByteArray("note=\"open\n[Extra]\npp_1=x\"\nafter=1\n[Tail]\nz=2\n")
            << QByteArray();
        QTest::newRow("unclosed quote in the last value")
            << true << QByteArray() << QByteArray("misc_note=\"no end\n") << QByteArray();
        QTest::newRow("unclosed quote, no line break at the end")
            << true << QByteArray() << QByteArray("misc_note=\"no end") << QByteArray();
        QTest::newRow("a line [Oops") << true << QByteArray() << QByteArray("[Oops\nkey=1\n[General]\nlater=2\n")
                                      << QByteArray("[Oops");
        QTest::newRow("a line of words") << true << QByteArray("; hand-made\nnot a setting\n") << QByteArray()
                                         << QByteArray("not a setting");
        QTest::newRow("comments") << true << QByteArray("; my settings\n;\n")
                                  << QByteArray("; the end\n[Other]\n; inside\nk=v ; after\n") << QByteArray();
        QTest::newRow("foreign keys in our section")
            << true << QByteArray("misc_future=1\nweb_port=9999\n") << QByteArray("Other\\key=2\nmisc_later=\"a, b\"\n")
            << QByteArray();
        QTest::newRow("values before any section")
            << false << QByteArray("early=1\n") << QByteArray("[Other]\nk=v\n") << QByteArray();
        QTest::newRow("a header that runs to the end")
            << false << QByteArray() << QByteArray("[General] \"open\nz=1\n") << QByteArray();
        QTest::newRow("line breaks CR LF")
            << true << QByteArray("x=1\r\n") << QByteArray("y=\"2\r\n3\"\r\n") << QByteArray();
    }
    void handEditedFile() {
        QFETCH(bool, header);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QByteArray, damaged);
        SavedFile file;
        const QByteArray saved = file.content();
        const QStringList names = qtReading(saved).keys();
        QVERIFY(names.contains(QStringLiteral("pp_2")) && names.contains(QStringLiteral("timer_command")));
        // The values under the header, some of them taken out (as if never
        // written), the hand-made lines around them.
        QByteArray values = saved.sliced(saved.indexOf('\n') + 1);
        for (const char* missing : {"pp_2=", "timer_command=", "ss_folder="}) {
            const qsizetype at = values.indexOf(missing);
            values.remove(at, values.indexOf('\n', at) + 1 - at);
        }
        const QByteArray edited = (header ? "[General]\n" : "") + before + values + after;
        file.replaceContent(edited);
        const auto message = [&](const QByteArray& content) {
            if (damaged.isEmpty())
                return QString();
            const qsizetype line = content.left(content.indexOf("\n" + damaged + '\n')).count('\n') + 2;
            return QStringLiteral("The settings file '%1' is damaged at line %2: \"%3\"")
                .arg(file.tree.userFile())
                .arg(line)
                .arg(QString::fromUtf8(damaged));
        };
        QCOMPARE(file.load(), message(edited));

        file.p.pp_1 = QStringLiteral("Changed");
        file.t.command = QStringLiteral("zol hibernate");
        QVERIFY(file.store.saveSettings(file.p, file.t));
        const QByteArray once = file.content();
        // The program's values are all there; everything else reads as before.
        QVariantMap read = qtReading(edited), readOnce = qtReading(once);
        for (const QString& name : names) {
            QVERIFY2(readOnce.contains(name), qPrintable(name));
            read.remove(name);
            readOnce.remove(name);
        }
        QCOMPARE(readOnce, read);
        const auto notOwned = [&names](QByteArray content) { return linesNotOwned(content.replace('\r', ""), names); };
        QCOMPARE(notOwned(once), notOwned(edited));

        // What was saved is what loads (a line that can't be read now
        // further down, below the values added), and further saves change no
        // byte.
        const Settings p = file.p;
        const ScheduledTask t = file.t;
        defaultParams(file.p, file.t, kNow);
        QCOMPARE(file.load(), message(once));
        QVERIFY(file.p == p);
        QVERIFY(file.t == t);
        for (int save = 0; save < 9; ++save)
            QVERIFY(file.store.saveSettings(file.p, file.t));
        QCOMPARE(file.content(), once);
    }

    // A save cut short (kill -9 before its rename) leaves its new file, a
    // full copy with the scrambled password, beside the settings file: the
    // next start or save removes it. Only such a copy of ours goes: the
    // exact name a save gives it, a plain file of this user that no save is
    // writing now; files of others or of another shape stay.
    void staleCopies_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind"); // file, locked, link, folder, foreign, linked
        QTest::addColumn<bool>("atStart"); // else at a save
        QTest::addColumn<bool>("removed");
        QTest::newRow("left by a killed save, at the start") << ".ZOL.conf.Ab3xY9"
                                                             << "file" << true << true;
        QTest::newRow("left by a killed save, at a save") << ".ZOL.conf.Ab3xY9"
                                                          << "file" << false << true;
        QTest::newRow("being written by a save") << ".ZOL.conf.Ab3xY9"
                                                 << "locked" << true << false;
        QTest::newRow("five letters") << ".ZOL.conf.Ab3xY"
                                      << "file" << true << false;
        QTest::newRow("seven letters") << ".ZOL.conf.Ab3xY9z"
                                       << "file" << false << false;
        QTest::newRow("not a letter") << ".ZOL.conf.Ab3-Y9"
                                      << "file" << true << false;
        QTest::newRow("no leading dot") << "ZOL.conf.Ab3xY9"
                                        << "file" << true << false;
        QTest::newRow("another file's copy") << ".ZOL.conf.bak.Ab3xY9"
                                             << "file" << true << false;
        QTest::newRow("a symlink") << ".ZOL.conf.Ab3xY9"
                                   << "link" << true << false;
        QTest::newRow("a folder") << ".ZOL.conf.Ab3xY9"
                                  << "folder" << false << false;
        QTest::newRow("with a second name") << ".ZOL.conf.Ab3xY9"
                                            << "linked" << true << false;
        QTest::newRow("another user's") << ".ZOL.conf.Ab3xY9"
                                        << "foreign" << true << false;
        QTest::newRow("another user's, at a save") << ".ZOL.conf.Ab3xY9"
                                                   << "foreign" << false << false;
    }
    void staleCopies() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, atStart);
        QFETCH(bool, removed);
        if (kind == u"foreign" && ::geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        SavedFile file;
        QVERIFY(file.ok);
        const QString folder = QFileInfo(file.tree.userFile()).path();
        const QString copy = folder + u'/' + name;
        const QString elsewhere = file.tree.home() + QStringLiteral("/mine.conf");
        const QByteArray copyPath = QFile::encodeName(copy);
        makefile(kind == u"link" || kind == u"linked" ? elsewhere : copy, file.content(), 0600);
        if (kind == u"link")
            QCOMPARE(::symlink(QFile::encodeName(elsewhere).constData(), copyPath.constData()), 0);
        if (kind == u"linked")
            QCOMPARE(::link(QFile::encodeName(elsewhere).constData(), copyPath.constData()), 0);
        if (kind == u"folder") {
            QFile::remove(copy);
            QVERIFY(QDir().mkdir(copy));
        }
        if (kind == u"foreign")
            QCOMPARE(::chown(copyPath.constData(), 65534, 65534), 0);
        const int held = kind == u"locked" ? ::open(copyPath.constData(), O_RDONLY | O_CLOEXEC) : -1;
        if (kind == u"locked")
            QCOMPARE(::flock(held, LOCK_EX), 0);

        if (atStart)
            QCOMPARE(file.load(), QString());
        else
            QVERIFY(file.store.saveSettings(file.saved, file.savedTimer));
        if (held >= 0)
            ::close(held);
        struct stat info;
        QCOMPARE(::lstat(copyPath.constData(), &info) != 0, removed);
        if (kind == u"link" || kind == u"linked")
            QCOMPARE(contentOf(elsewhere), file.content());
        QVERIFY(file.p == file.saved || !atStart);
    }

    // A file cut short: the values after the cut are missing; the first
    // missing number is the error, the values the file still holds are read,
    // and the missing texts and switches keep their defaults (not blanked).
    void truncatedFile() {
        SavedFile file;
        const QByteArray content = file.content();
        file.replaceContent(content.left(content.indexOf("pp_2=")));
        QCOMPARE(file.load(), QStringLiteral("'''' is not a valid integer value"));
        QCOMPARE(file.p.pp_1, file.saved.pp_1);
        QCOMPARE(file.p.idle_maxcpu, file.saved.idle_maxcpu);
        Settings defaults;
        ScheduledTask defaultTimer;
        defaultParams(defaults, defaultTimer, kNow);
        QCOMPARE(file.p.pp_2, defaults.pp_2);
        QCOMPARE(file.p.web_user, defaults.web_user);
        QCOMPARE(file.p.web_pass, defaults.web_pass);
        QCOMPARE(file.p.ss_folder, defaults.ss_folder);
        QCOMPARE(file.t.command, defaultTimer.command);
    }

    // A bad value before a missing switch: the switch keeps its default
    // (true), it does not read as the empty text.
    void missingAfterBadValue() {
        SavedFile file;
        file.replaceContent("[General]\nidle_maxcpu=lots\npp_3=Mine\n");
        QCOMPARE(file.load(), QStringLiteral("'''' is not a valid integer value"));
        QCOMPARE(file.p.pp_3, QStringLiteral("Mine"));
        QVERIFY(file.p.misc_redbuttonhideszol);
        QVERIFY(file.p.idle_cpumeterenable);
        QCOMPARE(file.p.ss_fndatetime, QStringLiteral("\"ScreenShot-\"yyyymmdd-hhnnsszzz"));
    }

    // Midnight is stored as the date alone and reads back as that midnight.
    void midnight() {
        XdgTree tree;
        SettingsStore store;
        store.setLocale(QLocale(QStringLiteral("de_DE")));
        Settings p;
        ScheduledTask t;
        defaultParams(p, t, kNow);
        t.datetime = toDayCount(QDate(2026, 12, 24), QTime(0, 0));
        QVERIFY(store.saveSettings(p, t));
        QCOMPARE(QSettings(tree.userFile(), QSettings::NativeFormat).value("timer_datetime").toString(),
                 QStringLiteral("24.12.2026"));
        t.datetime = 0;
        QCOMPARE(loadError(store, p, t), QString());
        QCOMPARE(t.datetime, toDayCount(QDate(2026, 12, 24), QTime(0, 0)));
    }

    // Under one locale a stored moment reads back as the same second, also
    // where the locale writes two-digit years; under another locale whose
    // date differs it becomes the present moment.
    void moments_data() {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<bool>("same");
        const QDateTime late(QDate(2075, 6, 30), QTime(23, 59, 59, 700));
        const QDateTime early(QDate(1950, 1, 2), QTime(8, 0, 1));
        for (const char* locale : {"C", "en_US", "en_GB", "de_DE", "fr_FR", "ja_JP", "ko_KR", "ar_EG", "fa_IR"}) {
            QTest::addRow("%s, 2075", locale) << locale << locale << late << true;
            QTest::addRow("%s, 1950", locale) << locale << locale << early << true;
        }
        QTest::newRow("en_US read as de_DE") << "en_US"
                                             << "de_DE" << late << false;
        QTest::newRow("de_DE read as en_US") << "de_DE"
                                             << "en_US" << late << false;
    }
    void moments() {
        QFETCH(QString, writer);
        QFETCH(QString, reader);
        QFETCH(QDateTime, moment);
        QFETCH(bool, same);
        XdgTree tree;
        SettingsStore store;
        Settings p;
        ScheduledTask t;
        defaultParams(p, t, kNow);
        t.datetime = toDayCount(moment);
        store.setLocale(QLocale(writer));
        QVERIFY(store.saveSettings(p, t));
        store.setLocale(QLocale(reader));
        t.datetime = 0;
        QCOMPARE(loadError(store, p, t), QString());
        const QTime whole(moment.time().hour(), moment.time().minute(), moment.time().second());
        QCOMPARE(t.datetime, same ? toDayCount(moment.date(), whole) : kNow);
    }

    // An armed task whose stored moment does not read under the locale of
    // the start is loaded disabled, never armed for "now", and the load says
    // which text it could not read; the locale-free forms read anywhere.
    void armedTaskMoment_data() {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<bool>("enabled"); // after the load
        QTest::addColumn<QDateTime>("moment");
        const QDateTime nine(QDate(2027, 1, 4), QTime(9, 0));
        const QDateTime now = QDateTime(dayCountDate(kNow), dayCountTime(kNow));
        const QVariant german = QStringLiteral("04.01.2027 09:00:00");
        const QVariant american = QStringLiteral("1/4/2027 9:00:00 AM");
        QTest::newRow("armed under de_DE, read under en_US") << "en_US" << german << true << false << now;
        QTest::newRow("armed under en_US, read under de_DE") << "de_DE" << american << true << false << now;
        QTest::newRow("armed under de_DE, read under de_DE") << "de_DE" << german << true << true << nine;
        QTest::newRow("ISO 8601, read under en_US")
            << "en_US" << QVariant(QStringLiteral("2027-01-04T09:00:00")) << true << true << nine;
        QTest::newRow("C locale's form, read under de_DE")
            << "de_DE" << QVariant(QStringLiteral("4 Jan 2027 09:00:00")) << true << true << nine;
        QTest::newRow("missing") << "en_US" << QVariant() << true << false << now;
        QTest::newRow("empty") << "en_US" << QVariant(QString()) << true << false << now;
        QTest::newRow("not a text") << "en_US" << QVariant(QStringList{"4", "1"}) << true << false << now;
        QTest::newRow("not armed") << "en_US" << german << false << false << now;
    }
    void armedTaskMoment() {
        QFETCH(QString, reader);
        QFETCH(QVariant, stored);
        QFETCH(bool, armed);
        QFETCH(bool, enabled);
        QFETCH(QDateTime, moment);
        SavedFile file;
        file.savedTimer.enabled = armed;
        QVERIFY(file.store.saveSettings(file.saved, file.savedTimer));
        setRaw(file.tree.userFile(), QStringLiteral("timer_datetime"), stored);
        SettingsStore store;
        store.setLocale(QLocale(reader));
        QCOMPARE(loadError(store, file.p, file.t), QString());
        QCOMPARE(file.t.enabled, enabled);
        QCOMPARE(file.t.datetime, toDayCount(moment.date(), moment.time()));
        QCOMPARE(file.t.command, file.savedTimer.command);
        const bool dropped = armed && !enabled;
        QCOMPARE(store.unreadMoment().has_value(), dropped);
        if (dropped)
            QCOMPARE(*store.unreadMoment(), stored.typeId() == QMetaType::QString ? stored.toString() : QString());
        // The moment is written in the locale's form again.
        QVERIFY(store.saveSettings(file.p, file.t));
        // (QSettings could answer from its cache: the text has the same length.)
        QCOMPARE(IniValues::parse(file.content()).value(QStringLiteral("timer_datetime")).toString(),
                 dateTimeText(file.t.datetime, QLocale(reader)));
    }

    // The machine-wide file wins when it can be written; option 1 and 3 save
    // there, every other option per user.
    // The file's text is QSettings' INI form both ways: what QSettings wrote
    // reads the same here, and what is written here reads the same in
    // QSettings, for texts that need quotes, escapes or the "@" rule.
    void fileFormat_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks at either end") << QStringLiteral("  both ends ");
        QTest::newRow("comma, semicolon, equals") << QStringLiteral("a,b; c=d");
        QTest::newRow("quotes and backslashes") << QStringLiteral("\"ScreenShot-\"yyyy \\share\\x");
        QTest::newRow("at sign") << QStringLiteral("@Variant(zol)");
        QTest::newRow("control characters") << QStringLiteral("line\nbreak\r\ttab\x01f\x7f");
        QTest::newRow("NUL") << QString(QChar(u'\0')) + QStringLiteral("1");
        QTest::newRow("beyond ASCII") << QStringLiteral("Gr\u00fc\u00dfe \u20ac \U0001F600");
        QTest::newRow("scrambled password") << scrambleStr(QStringLiteral("p@ss, \"w\\ord\"\n"));
    }
    void fileFormat() {
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString byqt = dir.filePath(QStringLiteral("qt.conf"));
        {
            QSettings settings(byqt, QSettings::NativeFormat);
            settings.setValue(QStringLiteral("pp_1"), text);
        }
        const IniValues read = IniValues::parse(contentOf(byqt));
        QVERIFY(!read.isDamaged());
        QCOMPARE(read.value(QStringLiteral("pp_1")).typeId(), QMetaType::QString);
        QCOMPARE(read.value(QStringLiteral("pp_1")).toString(), text);

        const QString byus = dir.filePath(QStringLiteral("us.conf"));
        makefile(byus, iniText({{QStringLiteral("pp_1"), text}, {QStringLiteral("pp_2"), QStringLiteral("x")}}), 0600);
        const QSettings settings(byus, QSettings::NativeFormat);
        QCOMPARE(settings.status(), QSettings::NoError);
        QCOMPARE(settings.value(QStringLiteral("pp_1")).typeId(), QMetaType::QString);
        QCOMPARE(settings.value(QStringLiteral("pp_1")).toString(), text);
        QCOMPARE(settings.value(QStringLiteral("pp_2")).toString(), QStringLiteral("x"));
    }

    // A save rewrites only the program's own values: keys someone added by
    // hand or another version wrote, and other sections, stay as they were.
    void saveKeepsWhatItDoesNotOwn() {
        SavedFile file;
        QVERIFY(file.ok);
        setRaw(file.tree.userFile(), QStringLiteral("misc_futurevalue"), QStringLiteral("a, b; \"c\""));
        setRaw(file.tree.userFile(), QStringLiteral("Other/list"),
               QStringList{QStringLiteral("x"), QStringLiteral("y")});
        file.saved.pp_1 = QStringLiteral("Changed");
        QVERIFY(file.store.saveSettings(file.saved, file.savedTimer));

        const QSettings raw(file.tree.userFile(), QSettings::NativeFormat);
        QCOMPARE(raw.status(), QSettings::NoError);
        QCOMPARE(raw.value("pp_1").toString(), QStringLiteral("Changed"));
        QCOMPARE(raw.value("misc_futurevalue").toString(), QStringLiteral("a, b; \"c\""));
        QCOMPARE(raw.value("Other/list").toStringList(), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
        QCOMPARE(raw.allKeys().size(), storedValueNames().size() + 2);
        QCOMPARE(file.load(), QString());
        QVERIFY(file.p == file.saved);
    }

    // Where the file is a symlink, or the user chose the modes: the link is
    // followed and its real file replaced in its own folder (0600 when it is
    // new), modes the user chose stay, and a read-only file or folder is not
    // written, with one notice and the file as it was.
    void symlinksAndModes_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<uint>("filemode");   // of the real file afterwards
        QTest::addColumn<uint>("foldermode"); // of the real file's folder afterwards
        QTest::newRow("first save") << "none" << true << 0600u << 0700u;
        QTest::newRow("symlink to a file not made yet") << "dangling link" << true << 0600u << 0755u;
        QTest::newRow("symlink to a file") << "link" << true << 0640u << 0755u;
        QTest::newRow("a file the user gave 0640") << "file 0640" << true << 0640u << 0750u;
        QTest::newRow("a read-only file") << "file 0400" << false << 0400u << 0750u;
        QTest::newRow("a read-only folder") << "folder 0500" << false << 0600u << 0500u;
    }
    void symlinksAndModes() {
        QFETCH(QString, layout);
        QFETCH(bool, saved);
        QFETCH(uint, filemode);
        QFETCH(uint, foldermode);
        XdgTree tree;
        const QString folder = QFileInfo(tree.userFile()).path();
        const QString dotfiles = tree.home() + QStringLiteral("/dotfiles");
        const QByteArray before = "[General]\npp_1=Before\n";
        QString real = tree.userFile();
        if (layout.contains(u"link")) {
            real = dotfiles + QStringLiteral("/ZOL.conf");
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QDir().mkpath(dotfiles));
            QCOMPARE(::chmod(QFile::encodeName(dotfiles).constData(), 0755), 0);
            if (layout == u"link")
                makefile(real, before, 0640);
            QVERIFY(QFile::link(QStringLiteral("../../dotfiles/ZOL.conf"), tree.userFile()));
        } else if (layout != u"none") {
            QVERIFY(QDir().mkpath(folder));
            makefile(tree.userFile(), before, layout == u"file 0400" ? 0400 : 0600);
            if (layout == u"file 0640")
                QCOMPARE(::chmod(QFile::encodeName(tree.userFile()).constData(), 0640), 0);
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), layout == u"folder 0500" ? 0500 : 0750), 0);
        }
        const SettingsStore store;
        Settings p;
        ScheduledTask t;
        defaultParams(p, t, kNow);
        p.pp_1 = QStringLiteral("After");
        QCOMPARE(store.saveSettings(p, t), saved);
        QVERIFY(store.saveSettings(p, t) == saved);
        const QStringList notices = store.takeNotices();
        if (saved) {
            QVERIFY(notices.isEmpty());
            QCOMPARE(IniValues::parse(contentOf(real)).value(QStringLiteral("pp_1")).toString(),
                     QStringLiteral("After"));
        } else {
            QCOMPARE(notices.size(), 1); // once, for both saves
            QVERIFY2(notices.constFirst().contains(QStringLiteral("is read-only")), qPrintable(notices.constFirst()));
            QCOMPARE(contentOf(real), before);
        }
        if (layout.contains(u"link"))
            QVERIFY(QFileInfo(tree.userFile()).isSymLink());
        QCOMPARE(uint(modeOf(real)), filemode);
        QCOMPARE(uint(modeOf(QFileInfo(real).path())), foldermode);
        QCOMPARE(QDir(QFileInfo(real).path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }

    // At the open-file limit (the remote server's connections have taken
    // every descriptor) the save still writes: it needs no descriptor it
    // may not get.
    void saveAtTheOpenFileLimit() {
        XdgTree tree;
        const SettingsStore store;
        Settings p;
        ScheduledTask t;
        defaultParams(p, t, kNow);
        QVERIFY(store.saveSettings(p, t));
        p.pp_1 = QStringLiteral("Saved at the limit");

        struct rlimit limit;
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        const struct rlimit lowered = {std::min<rlim_t>(limit.rlim_cur, 512), limit.rlim_max};
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
        QList<int> fillers;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            fillers.append(fd);
        const int exhausted = errno;
        const bool saved = store.saveSettings(p, t);
        for (int fd : std::as_const(fillers))
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &limit);
        QCOMPARE(exhausted, EMFILE);
        QVERIFY(saved);
        QCOMPARE(QSettings(tree.userFile(), QSettings::NativeFormat).value("pp_1").toString(), p.pp_1);
    }

    void locations() {
        XdgTree tree;
        const SettingsStore store;
        Settings p;
        ScheduledTask t;
        defaultParams(p, t, kNow);
        p.pp_1 = QStringLiteral("User");
        QVERIFY(store.saveSettings(p, t));
        QCOMPARE(store.loadLocation(), tree.userFile());
        p.misc_startwithwindows = 3;
        p.pp_1 = QStringLiteral("Machine");
        QVERIFY(store.saveSettings(p, t));
        QCOMPARE(store.loadLocation(), tree.machineFile());
        defaultParams(p, t, kNow);
        QCOMPARE(loadError(store, p, t), QString());
        QCOMPARE(p.pp_1, QStringLiteral("Machine"));
        for (int option : {0, 2, 4, -1})
            QCOMPARE(store.locations().forStartupOption(option), tree.userFile());
        QCOMPARE(store.locations().forStartupOption(1), tree.machineFile());
    }

    // The folders come from the environment at each call, with the XDG
    // rules: unset, empty and relative folders are passed over. The log-in
    // entry goes to the same folders; the screenshot folder is in the home.
    void standardLocations_data() {
        QTest::addColumn<QByteArray>("configHome");
        QTest::addColumn<QByteArray>("configDirs");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("userFolder");
        QTest::addColumn<QString>("allUsersFolder");
        const QByteArray unset = "<unset>";
        QTest::newRow("set") << QByteArray("/t/cfg") << QByteArray("/t/etc1:/t/etc2") << QByteArray("/t/home")
                             << "/t/cfg"
                             << "/t/etc1";
        QTest::newRow("unset") << unset << unset << QByteArray("/t/home") << "/t/home/.config"
                               << "/etc/xdg";
        QTest::newRow("empty") << QByteArray("") << QByteArray("") << QByteArray("/t/home") << "/t/home/.config"
                               << "/etc/xdg";
        QTest::newRow("relative ones passed over")
            << QByteArray("cfg") << QByteArray("etc:/t/etc2") << QByteArray("/t/home") << "/t/home/.config"
            << "/t/etc2";
        QTest::newRow("empty entries passed over")
            << QByteArray("/t/cfg") << QByteArray("::/t/etc3:") << QByteArray("/t/home") << "/t/cfg"
            << "/t/etc3";
        QTest::newRow("only relative ones")
            << QByteArray("/t/cfg") << QByteArray("a:b") << QByteArray("/t/home") << "/t/cfg"
            << "/etc/xdg";
        QTest::newRow("trailing slashes")
            << QByteArray("/t/cfg/") << QByteArray("/t/etc1/") << QByteArray("/t/home") << "/t/cfg"
            << "/t/etc1";
        QTest::newRow("no home") << unset << unset << unset << "/.config"
                                 << "/etc/xdg";
    }

    void standardLocations() {
        QFETCH(QByteArray, configHome);
        QFETCH(QByteArray, configDirs);
        QFETCH(QByteArray, home);
        QFETCH(QString, userFolder);
        QFETCH(QString, allUsersFolder);
        const EnvOverride homeVariable("HOME", home);
        const EnvOverride configHomeVariable("XDG_CONFIG_HOME", configHome);
        const EnvOverride configDirsVariable("XDG_CONFIG_DIRS", configDirs);
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
            if (qgetenv(name) == "<unset>")
                qunsetenv(name); // the overrides put the old values back
        const SettingsLocations locations = SettingsLocations::standard();
        QCOMPARE(locations.user, userFolder + QStringLiteral("/Brondel/ZOL.conf"));
        QCOMPARE(locations.machine, allUsersFolder + QStringLiteral("/Brondel/ZOL.conf"));
        QCOMPARE(QDir::cleanPath(QString::fromStdString(platform::autostartEntryPath(platform::AutostartScope::User))),
                 userFolder + QStringLiteral("/autostart/quellwatt.desktop"));
        QCOMPARE(
            QDir::cleanPath(QString::fromStdString(platform::autostartEntryPath(platform::AutostartScope::AllUsers))),
            allUsersFolder + QStringLiteral("/autostart/quellwatt.desktop"));
        Settings p;
        ScheduledTask t;
        defaultParams(p, t, kNow);
        QCOMPARE(p.ss_folder,
                 (home == "<unset>" ? QString() : QString::fromLatin1(home)) + QStringLiteral("/ScreenShots"));
    }

    // Settings for all users that can't be written stay with the current
    // user, also at each later save (the exit's), so nothing changed is lost;
    // where neither file can be written, nothing changes.
    void unwritableLocation() {
        XdgTree tree;
        QFile blocker(tree.system() + QStringLiteral("/Brondel"));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder must go
        blocker.close();
        const SettingsStore store;
        Settings p;
        ScheduledTask t;
        defaultParams(p, t, kNow);
        p.misc_startwithwindows = 1;
        t.command = QStringLiteral("zol hibernate");
        QVERIFY(store.saveSettings(p, t));
        QCOMPARE(store.loadLocation(), tree.userFile());
        defaultParams(p, t, kNow);
        QCOMPARE(loadError(store, p, t), QString());
        QCOMPARE(p.misc_startwithwindows, 1);
        QCOMPARE(t.command, QStringLiteral("zol hibernate"));

        QVERIFY(QDir(tree.config() + QStringLiteral("/Brondel")).removeRecursively());
        QFile userBlocker(tree.config() + QStringLiteral("/Brondel"));
        QVERIFY(userBlocker.open(QIODevice::WriteOnly));
        userBlocker.close();
        QVERIFY(!store.saveSettings(p, t));
        QVERIFY(!QFileInfo::exists(tree.userFile()));
    }
};

// As a user who may not read the file: the test program's settings helper,
// a child process (a ctest entry of its own).
class TestSettingsAsAnotherUser : public QObject {
    Q_OBJECT

private slots:
    // A settings file that is there but can't be read (mode 000; the test
    // runs it as a user who can't read it) is said once, with its path and
    // the reason; the program runs on the defaults and never writes over
    // it: a save waits until it can be read, and then changes in it only
    // what was changed since the start.
    void unreadableFile() {
        XdgTree tree;
        makefile(tree.userFile(), "[General]\nweb_auto=1\npp_1=Mine\nweb_port=8181\n", 0600);
        const int owner = helperOwner();
        tree.openForHelper(owner);
        const QStringList lines =
            runSettingsHelper({QStringLiteral("unreadable")}, QProcessEnvironment::systemEnvironment());
        QCOMPARE(lines.value(0), QStringLiteral("loaded web_auto=0 pp_1=Power Saver"));
        QVERIFY2(
            lines.value(1).startsWith(QStringLiteral("notice=The settings file %1 cannot be read (Permission denied). "
                                                     "Quellwatt runs on its default settings")
                                          .arg(tree.userFile())),
            qPrintable(lines.value(1)));
        QCOMPARE(lines.value(2), QStringLiteral("saved while unreadable=0"));
        QVERIFY2(lines.value(3).startsWith(QStringLiteral("notice=The settings were not saved: the settings file")),
                 qPrintable(lines.value(3)));
        QCOMPARE(lines.value(4), QStringLiteral("saved once readable=1"));
        QCOMPARE(lines.size(), 5); // no notice repeated
        const IniValues file = IniValues::parse(contentOf(tree.userFile()));
        QCOMPARE(file.value(QStringLiteral("web_auto")).toString(), QStringLiteral("1"));
        QCOMPARE(file.value(QStringLiteral("pp_1")).toString(), QStringLiteral("Mine"));
        QCOMPARE(file.value(QStringLiteral("web_port")).toString(), QStringLiteral("8181"));
        QCOMPARE(file.value(QStringLiteral("pp_2")).toString(), QStringLiteral("Changed"));
    }
};

static RegisterTest<TestSettings> registered;
static RegisterTest<TestSettingsAsAnotherUser> registeredAsAnotherUser;

#include "tst_settingsstore.moc"
