#include "app/settings.h"

#include "scheduler/datetimetext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <variant>

namespace {

enum class Encoding { Decimal, Text, Scrambled, Bool01, DateTime };

using FieldRef = std::variant<int Tparams::*, QString Tparams::*, bool Tparams::*, int Ttimerinfo::*,
                              QString Ttimerinfo::*, bool Ttimerinfo::*, double Ttimerinfo::*>;

struct StoredValue {
    const char* name;
    Encoding encoding;
    FieldRef field;
};

// Every stored value, in the order the save writes them.
const StoredValue kValues[] = {
    {"ss_jpgqual", Encoding::Decimal, &Tparams::ss_jpgqual},
    {"ss_pretime", Encoding::Decimal, &Tparams::ss_pretime},
    {"ss_timer", Encoding::Decimal, &Tparams::ss_timer},
    {"ss_timercount", Encoding::Decimal, &Tparams::ss_timercount},
    {"ss_fndatetime", Encoding::Text, &Tparams::ss_fndatetime},
    {"ss_folder", Encoding::Text, &Tparams::ss_folder},
    {"ss_autosave", Encoding::Bool01, &Tparams::ss_autosave},
    {"web_user", Encoding::Scrambled, &Tparams::web_user},
    {"web_pass", Encoding::Scrambled, &Tparams::web_pass},
    {"web_port", Encoding::Text, &Tparams::web_port},
    {"web_auto", Encoding::Bool01, &Tparams::web_auto},
    {"pp_1", Encoding::Text, &Tparams::pp_1},
    {"pp_2", Encoding::Text, &Tparams::pp_2},
    {"pp_3", Encoding::Text, &Tparams::pp_3},
    {"pp_1g", Encoding::Text, &Tparams::pp_1g},
    {"pp_2g", Encoding::Text, &Tparams::pp_2g},
    {"pp_3g", Encoding::Text, &Tparams::pp_3g},
    {"pp_disable", Encoding::Bool01, &Tparams::pp_disable},
    {"bat_disable", Encoding::Bool01, &Tparams::bat_disable},
    {"idle_maxcpu", Encoding::Decimal, &Tparams::idle_maxcpu},
    {"idle_mode", Encoding::Decimal, &Tparams::idle_mode},
    {"idle_testperiod", Encoding::Decimal, &Tparams::idle_testperiod},
    {"idle_checkinterval", Encoding::Decimal, &Tparams::idle_checkinterval},
    {"idle_cpumeterenable", Encoding::Bool01, &Tparams::idle_cpumeterenable},
    {"misc_startwithwindows", Encoding::Decimal, &Tparams::misc_startwithwindows},
    {"misc_redbuttonhideszol", Encoding::Bool01, &Tparams::misc_redbuttonhideszol},
    {"hk", Encoding::Text, &Tparams::hk},
    {"misc_traycommandline", Encoding::Text, &Tparams::misc_traycommandline},
    {"timer_command", Encoding::Text, &Ttimerinfo::command},
    {"timer_datetime", Encoding::DateTime, &Ttimerinfo::datetime},
    {"timer_execdelayed", Encoding::Bool01, &Ttimerinfo::execdelayed},
    {"timer_enabled", Encoding::Bool01, &Ttimerinfo::enabled},
    {"timer_waitidle", Encoding::Bool01, &Ttimerinfo::waitidle},
    {"timer_disablewarning", Encoding::Bool01, &Ttimerinfo::disablewarning},
    {"timer_warningtime", Encoding::Decimal, &Ttimerinfo::warningtime},
    {"timer_maxawaytime", Encoding::Decimal, &Ttimerinfo::maxawaytime},
};

// The order the load reads them in; the first bad value in this order is the
// one reported.
const char* const kLoadOrder[] = {
    "ss_jpgqual",
    "ss_pretime",
    "hk",
    "ss_timer",
    "ss_timercount",
    "ss_fndatetime",
    "ss_folder",
    "ss_autosave",
    "web_user",
    "web_pass",
    "web_port",
    "web_auto",
    "pp_1",
    "pp_2",
    "pp_3",
    "pp_1g",
    "pp_2g",
    "pp_3g",
    "pp_disable",
    "bat_disable",
    "idle_maxcpu",
    "idle_mode",
    "idle_testperiod",
    "idle_checkinterval",
    "idle_cpumeterenable",
    "misc_startwithwindows",
    "misc_redbuttonhideszol",
    "misc_traycommandline",
    "timer_command",
    "timer_datetime",
    "timer_execdelayed",
    "timer_waitidle",
    "timer_disablewarning",
    "timer_warningtime",
    "timer_maxawaytime",
    "timer_enabled",
};

const StoredValue& storedvalue(const char* name) {
    for (const StoredValue& value : kValues)
        if (qstrcmp(value.name, name) == 0)
            return value;
    Q_UNREACHABLE();
}

template <typename T> T& fieldof(Tparams& params, Ttimerinfo&, T Tparams::*member) {
    return params.*member;
}
template <typename T> T& fieldof(Tparams&, Ttimerinfo& timerinfo, T Ttimerinfo::*member) {
    return timerinfo.*member;
}

QString writtenform(const StoredValue& value, const Tparams& params, const Ttimerinfo& timerinfo,
                    const QLocale& locale) {
    return std::visit(
        [&](auto member) -> QString {
            const auto& field = fieldof(const_cast<Tparams&>(params), const_cast<Ttimerinfo&>(timerinfo), member);
            using Field = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, int>)
                return QString::number(field);
            else if constexpr (std::is_same_v<Field, bool>)
                return booltostr01(field);
            else if constexpr (std::is_same_v<Field, double>)
                return datetimetext(field, locale);
            else
                return value.encoding == Encoding::Scrambled ? scramblestr(field) : field;
        },
        value.field);
}

QString notaninteger(const QString& text) {
    return QStringLiteral("''%1'' is not a valid integer value").arg(text);
}

// Plain decimal text with an optional sign; blanks around it are allowed.
std::optional<int> parseinteger(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

// Reads one value into its field; returns the error message of a bad value.
std::optional<QString> readvalue(const QSettings& file, const StoredValue& value, Tparams& params,
                                 Ttimerinfo& timerinfo, double now, const QLocale& locale) {
    const QString name = QString::fromLatin1(value.name);
    const QVariant stored = file.value(name);
    const bool missing = !file.contains(name);
    // QSettings gives lists, byte arrays and @Variant(...) forms other types.
    const bool istext = missing || stored.typeId() == QMetaType::QString;
    const QString text = istext ? stored.toString() : QString();

    if (name == u"ss_pretime") {
        const auto number = istext ? parseinteger(text) : std::nullopt;
        params.ss_pretime = number.value_or(1000);
        return std::nullopt;
    }
    if (name == u"timer_datetime") {
        const auto moment = istext ? parsedatetimetext(text, locale) : std::nullopt;
        timerinfo.datetime = moment.value_or(now);
        return std::nullopt;
    }
    if (!istext)
        return QStringLiteral("Invalid data type for '%1'").arg(name);

    std::optional<QString> error;
    std::visit(
        [&](auto member) {
            auto& field = fieldof(params, timerinfo, member);
            using Field = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, int>) {
                if (const auto number = parseinteger(text))
                    field = *number;
                else
                    error = notaninteger(text);
            } else if constexpr (std::is_same_v<Field, bool>) {
                field = str01tobool(text);
            } else if constexpr (std::is_same_v<Field, QString>) {
                field = value.encoding == Encoding::Scrambled ? scramblestr(text) : text;
            }
        },
        value.field);
    return error;
}

bool canread(const QString& file) {
    return ::access(QFile::encodeName(file).constData(), R_OK) == 0;
}

bool canwrite(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// The per-user file holds the remote-control password: its folder is made
// private when created, and a new file is created empty with owner-only
// rights before QSettings replaces it (QSaveFile keeps the rights of the file
// it replaces), so it is never readable by others, not even for a moment.
// Returns false when the folder can't be made; `created` tells whether the
// empty file was made here.
bool preparefile(const QString& file, bool isprivate, bool& created) {
    created = false;
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    if (!isprivate)
        return true;
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        created = true;
    }
    ::chmod(QFile::encodeName(file).constData(), 0600);
    return true;
}

} // namespace

QString booltostr01(bool b) {
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

bool str01tobool(const QString& s) {
    return !(s.isEmpty() || s == u"0");
}

QString scramblestr(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        c = QChar(static_cast<char16_t>(c.unicode() ^ 0x13));
    return out;
}

void defaultparams(Tparams& params, Ttimerinfo& timerinfo, double now) {
    const QString hk = params.hk;
    params = Tparams{};
    params.hk = hk;
    params.ss_jpgqual = 92;
    params.ss_timer = 5;
    params.ss_timercount = 0;
    params.ss_fndatetime = QStringLiteral("\"ScreenShot-\"yyyymmdd-hhnnsszzz");
    params.ss_folder = qEnvironmentVariable("HOME") + QStringLiteral("/ScreenShots");
    params.ss_autosave = false;
    params.ss_pretime = 1000;
    params.web_user = QStringLiteral("zol");
    params.web_pass = QStringLiteral("kelp");
    params.web_port = QStringLiteral("8080");
    params.web_auto = false;
    params.pp_1 = QStringLiteral("Power Saver");
    params.pp_2 = QStringLiteral("Balanced");
    params.pp_3 = QStringLiteral("High Performance");
    // The stored plan ids are the power profiles of power-profiles-daemon.
    params.pp_1g = QStringLiteral("power-saver");
    params.pp_2g = QStringLiteral("balanced");
    params.pp_3g = QStringLiteral("performance");
    params.pp_disable = false;
    params.bat_disable = false;
    params.idle_maxcpu = 5;
    params.idle_mode = 0;
    params.idle_testperiod = 20;
    params.idle_checkinterval = 1;
    params.idle_cpumeterenable = true;
    params.misc_startwithwindows = 0;
    params.misc_redbuttonhideszol = true;
    params.misc_traycommandline.clear();

    timerinfo = Ttimerinfo{};
    timerinfo.datetime = now;
    timerinfo.warningtime = 10;
    timerinfo.maxawaytime = 5;
}

SettingsLocations SettingsLocations::standard() {
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty() || QDir::isRelativePath(home))
        home = qEnvironmentVariable("HOME") + QStringLiteral("/.config");
    QString system;
    for (const QString& dir : qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir)) {
            system = dir;
            break;
        }
    if (system.isEmpty())
        system = QStringLiteral("/etc/xdg");
    const QString file = QStringLiteral("/Brondel/ZOL.conf");
    return {QDir::cleanPath(home) + file, QDir::cleanPath(system) + file};
}

const QString& SettingsLocations::forstartupoption(int option) const {
    return option == 1 || option == 3 ? machine : user;
}

QString SettingsStore::loadlocation() const {
    const QString& machine = m_locations.machine;
    if (QFileInfo::exists(machine) && canread(machine) && canwrite(machine) &&
        canwrite(QFileInfo(machine).absolutePath()))
        return machine;
    if (QFileInfo::exists(m_locations.user) && canread(m_locations.user))
        return m_locations.user;
    return {};
}

void SettingsStore::loadsettings(Tparams& params, Ttimerinfo& timerinfo, double now) const {
    const QString location = loadlocation();
    if (location.isEmpty())
        return;
    QSettings file(location, QSettings::NativeFormat);
    std::optional<QString> firsterror;
    if (file.status() == QSettings::FormatError)
        firsterror = QStringLiteral("The settings file '%1' is damaged").arg(location);
    for (const char* name : kLoadOrder) {
        // Past a bad value the reading goes on only to keep what the file
        // holds: a value missing from there on keeps its default, as if the
        // load had stopped at the error, so that a file cut short does not
        // blank the texts and switches it no longer holds.
        if (firsterror && !file.contains(QLatin1String(name)))
            continue;
        const auto error = readvalue(file, storedvalue(name), params, timerinfo, now, locale());
        if (error && !firsterror)
            firsterror = error;
    }
    if (firsterror)
        throw SettingsError(*firsterror);
}

bool SettingsStore::savesettings(const Tparams& params, const Ttimerinfo& timerinfo) const {
    const QString& target = m_locations.forstartupoption(params.misc_startwithwindows);
    if (savesettingsto(target, params, timerinfo))
        return true;
    return target != m_locations.user && savesettingsto(m_locations.user, params, timerinfo);
}

bool SettingsStore::savesettingsto(const QString& location, const Tparams& params, const Ttimerinfo& timerinfo) const {
    bool created = false;
    if (!preparefile(location, location == m_locations.user, created))
        return false;
    QSettings::Status status;
    {
        QSettings file(location, QSettings::NativeFormat);
        // QSaveFile writes a new file and renames it over the old one: a
        // crash leaves the old file or the new one, never half of either.
        file.setAtomicSyncRequired(true);
        for (const StoredValue& value : kValues)
            file.setValue(QString::fromLatin1(value.name), writtenform(value, params, timerinfo, locale()));
        file.sync();
        status = file.status();
    }
    if (status != QSettings::NoError && created)
        QFile::remove(location);
    return status == QSettings::NoError;
}

bool SettingsStore::removesettings(const QString& file) {
    if (!QFileInfo::exists(file))
        return true;
    if (!QFile::remove(file))
        return false;
    // The vendor folder goes too once nothing else is in it.
    QDir().rmdir(QFileInfo(file).absolutePath());
    return true;
}
