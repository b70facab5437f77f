// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/settingsstore.h"

#include "app/settingsini.h"
#include "core/datetimetext.h"
#include "platform/userfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringView>
#include <QSysInfo>

#include <algorithm>
#include <optional>
#include <string_view>
#include <variant>

namespace {

using FieldRef = std::variant<int Settings::*, QString Settings::*, bool Settings::*, int ScheduledTask::*,
                              QString ScheduledTask::*, bool ScheduledTask::*, double ScheduledTask::*>;

// The screenshot folder's default: the user's home folder followed by
// "/ScreenShots", read at the moment of the call.
QString screenshotFolder() {
    return QFile::decodeName(platform::homeFolder().c_str()) + QStringLiteral("/ScreenShots");
}

// The machine's name on the home automation broker.
QString hostName() {
    return QSysInfo::machineHostName();
}

// The moment defaultParams() is given (`now`).
struct PresentMoment {};
// No default: defaultParams() leaves the value as it is (the hot keys).
struct NoDefault {};

// A value's default: a number, a switch, a text, a text found at the call
// (a folder), the present moment, or none.
using DefaultValue = std::variant<int, bool, QStringView, QString (*)(), PresentMoment, NoDefault>;

template <typename Field, typename Default>
constexpr bool kDefaultFits = std::is_same_v<Default, NoDefault> ||
                              (std::is_same_v<Field, int> && std::is_same_v<Default, int>) ||
                              (std::is_same_v<Field, bool> && std::is_same_v<Default, bool>) ||
                              (std::is_same_v<Field, QString> &&
                               (std::is_same_v<Default, const char16_t*> || std::is_same_v<Default, QString (*)()>)) ||
                              (std::is_same_v<Field, double> && std::is_same_v<Default, PresentMoment>);

// How a value is written follows from its field's type (a number, "1"/"0",
// the date-time text, the text itself), and how it is read too: a text
// that is not a number where one is needed, or a value stored as anything
// but a text, is an error, unless the value falls back to its default.
enum class Handling {
    Plain,
    Scrambled, // a text stored scrambled (scrambleStr)
    FallsBack, // a value that does not read, or is missing, takes its default without an error
};

struct StoredValue {
    template <typename Record, typename Field, typename Default>
    constexpr StoredValue(const char* name, Field Record::*field, Default byDefault,
                          Handling handling = Handling::Plain)
        : name(name), field(field), handling(handling) {
        static_assert(kDefaultFits<Field, Default>, "the default is of another type than its field");
        if constexpr (std::is_same_v<Default, const char16_t*>)
            this->byDefault = QStringView(byDefault);
        else
            this->byDefault = byDefault;
    }

    const char* name;
    FieldRef field;
    DefaultValue byDefault;
    Handling handling;
};

// Every stored value: its name in the file, its field, its default
// (defaultparams), in the order the load reads them (loadsettings; the
// first bad value in this order is the one reported). The save writes
// them in the order of their names. Adding a setting is a field in its
// record and a row here.
constexpr StoredValue kValues[] = {
    {"ss_jpgqual", &Settings::ss_jpgqual, 92},
    {"ss_pretime", &Settings::ss_pretime, 1000, Handling::FallsBack},
    {"hk", &Settings::hk, NoDefault{}},
    {"ss_timer", &Settings::ss_timer, 5},
    {"ss_timercount", &Settings::ss_timercount, 0},
    {"ss_fndatetime", &Settings::ss_fndatetime, u"\"ScreenShot-\"yyyymmdd-hhnnsszzz"},
    {"ss_folder", &Settings::ss_folder, &screenshotFolder},
    {"ss_autosave", &Settings::ss_autosave, false},
    {"web_user", &Settings::web_user, u"zol", Handling::Scrambled},
    {"web_pass", &Settings::web_pass, u"kelp", Handling::Scrambled},
    {"web_port", &Settings::web_port, u"8080"},
    {"web_auto", &Settings::web_auto, false},
    {"web_hosts", &Settings::web_hosts, u""},
    {"pp_1", &Settings::pp_1, u"Power Saver"},
    {"pp_2", &Settings::pp_2, u"Balanced"},
    {"pp_3", &Settings::pp_3, u"High Performance"},
    // The stored plan ids are the power profiles of power-profiles-daemon.
    {"pp_1g", &Settings::pp_1g, u"power-saver"},
    {"pp_2g", &Settings::pp_2g, u"balanced"},
    {"pp_3g", &Settings::pp_3g, u"performance"},
    {"pp_disable", &Settings::pp_disable, false},
    {"bat_disable", &Settings::bat_disable, false},
    {"idle_maxcpu", &Settings::idle_maxcpu, 5},
    {"idle_mode", &Settings::idle_mode, 0},
    {"idle_testperiod", &Settings::idle_testperiod, 20},
    {"idle_checkinterval", &Settings::idle_checkinterval, 1},
    {"idle_cpumeterenable", &Settings::idle_cpumeterenable, true},
    {"misc_startwithwindows", &Settings::misc_startwithwindows, 0},
    {"misc_redbuttonhideszol", &Settings::misc_redbuttonhideszol, true},
    {"misc_traycommandline", &Settings::misc_traycommandline, u""},
    {"mqtt_enabled", &Settings::mqtt_enabled, false},
    {"mqtt_host", &Settings::mqtt_host, u""},
    // Files written before the setting existed have none: no error.
    {"mqtt_port", &Settings::mqtt_port, 1883, Handling::FallsBack},
    {"mqtt_tls", &Settings::mqtt_tls, false},
    {"mqtt_cafile", &Settings::mqtt_cafile, u""},
    {"mqtt_user", &Settings::mqtt_user, u""},
    {"mqtt_pass", &Settings::mqtt_pass, u"", Handling::Scrambled},
    {"mqtt_node", &Settings::mqtt_node, &hostName},
    {"mqtt_prefix", &Settings::mqtt_prefix, u"homeassistant"},
    {"timer_command", &ScheduledTask::command, u""},
    {"timer_datetime", &ScheduledTask::datetime, PresentMoment{}, Handling::FallsBack},
    {"timer_execdelayed", &ScheduledTask::execdelayed, false},
    {"timer_waitidle", &ScheduledTask::waitidle, false},
    {"timer_disablewarning", &ScheduledTask::disablewarning, false},
    {"timer_warningtime", &ScheduledTask::warningtime, 10},
    {"timer_maxawaytime", &ScheduledTask::maxawaytime, 5},
    {"timer_enabled", &ScheduledTask::enabled, false},
    // What the task waits for once due, beside timer_waitidle; a file
    // written before they came has none of them and reads as it did.
    {"timer_waitfor", &ScheduledTask::waitfor, u""},
    {"timer_waitaway", &ScheduledTask::waitaway, 1800, Handling::FallsBack},
    {"timer_waitpid", &ScheduledTask::waitpid, 0, Handling::FallsBack},
    {"timer_waitprocess", &ScheduledTask::waitprocess, u""},
    {"timer_waitprocessstart", &ScheduledTask::waitstart, u""},
    {"timer_waitbattery", &ScheduledTask::waitbattery, 10, Handling::FallsBack},
    {"timer_waitkibps", &ScheduledTask::waitkibps, 10, Handling::FallsBack},
    {"timer_waitquiet", &ScheduledTask::waitquiet, 300, Handling::FallsBack},
    {"timer_waiting", &ScheduledTask::waiting, false},
};

// Each name once (a copied row would read one field twice and write one
// key twice); only texts scrambled; a moment that does not read falls
// back, as it has no error message of its own.
constexpr bool tableIsSound() {
    for (const StoredValue& value : kValues) {
        int same = 0;
        for (const StoredValue& other : kValues)
            same += std::string_view(value.name) == other.name;
        const bool text = std::holds_alternative<QString Settings::*>(value.field) ||
                          std::holds_alternative<QString ScheduledTask::*>(value.field);
        const bool moment = std::holds_alternative<double ScheduledTask::*>(value.field);
        if (same != 1 || (value.handling == Handling::Scrambled && !text) ||
            (moment && value.handling != Handling::FallsBack))
            return false;
    }
    return true;
}
static_assert(tableIsSound());

template <typename T> T& fieldOf(Settings& params, ScheduledTask&, T Settings::*member) {
    return params.*member;
}
template <typename T> T& fieldOf(Settings&, ScheduledTask& timerInfo, T ScheduledTask::*member) {
    return timerInfo.*member;
}
template <typename T> const T& fieldOf(const Settings& params, const ScheduledTask&, T Settings::*member) {
    return params.*member;
}
template <typename T> const T& fieldOf(const Settings&, const ScheduledTask& timerInfo, T ScheduledTask::*member) {
    return timerInfo.*member;
}

QString writtenForm(const StoredValue& value, const Settings& params, const ScheduledTask& timerInfo,
                    const QLocale& locale) {
    return std::visit(
        [&](auto member) -> QString {
            const auto& field = fieldOf(params, timerInfo, member);
            using Field = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, int>)
                return QString::number(field);
            else if constexpr (std::is_same_v<Field, bool>)
                return boolToStr01(field);
            else if constexpr (std::is_same_v<Field, double>)
                return dateTimeText(field, locale);
            else
                return value.handling == Handling::Scrambled ? scrambleStr(field) : field;
        },
        value.field);
}

QString notAnInteger(const QString& text) {
    return QCoreApplication::translate("SettingsStore", "''%1'' is not a valid integer value").arg(text);
}

// Plain decimal text with an optional sign; blanks around it are allowed.
std::optional<int> parseInteger(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

// "timer_datetime" as a moment; nothing when it is missing, not a text or
// does not parse.
std::optional<double> storedMoment(const IniValues& file, const QLocale& locale) {
    const QVariant stored = file.value(QStringLiteral("timer_datetime"));
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return parseDateTimeText(stored.toString(), locale);
}

// Gives one value its default (defaultparams); `now` is the present moment.
void setDefault(const StoredValue& value, Settings& params, ScheduledTask& timerInfo, double now) {
    std::visit(
        [&](auto member, const auto& byDefault) {
            auto& field = fieldOf(params, timerInfo, member);
            using Field = std::decay_t<decltype(field)>;
            using Default = std::decay_t<decltype(byDefault)>;
            // Other pairs are refused where the row is written (kDefaultFits).
            if constexpr (std::is_same_v<Field, double> && std::is_same_v<Default, PresentMoment>)
                field = now;
            else if constexpr (std::is_same_v<Field, QString> && std::is_same_v<Default, QStringView>)
                field = byDefault.toString();
            else if constexpr (std::is_same_v<Field, QString> && std::is_same_v<Default, QString (*)()>)
                field = byDefault();
            else if constexpr (std::is_same_v<Field, Default>)
                field = byDefault;
        },
        value.field, value.byDefault);
}

// Reads one value into its field; returns the error message of a bad value.
std::optional<QString> readValue(const IniValues& file, const StoredValue& value, Settings& params,
                                 ScheduledTask& timerInfo, double now, const QLocale& locale) {
    const QString name = QString::fromLatin1(value.name);
    const QVariant stored = file.value(name);
    const bool missing = !file.contains(name);
    // Lists, byte arrays and @Variant(...) forms are other types.
    const bool isText = missing || stored.typeId() == QMetaType::QString;
    const QString text = isText ? stored.toString() : QString();

    std::optional<QString> error;
    std::visit(
        [&](auto member) {
            auto& field = fieldOf(params, timerInfo, member);
            using Field = std::decay_t<decltype(field)>;
            std::optional<Field> read;
            if (isText) {
                if constexpr (std::is_same_v<Field, int>)
                    read = parseInteger(text);
                else if constexpr (std::is_same_v<Field, bool>)
                    read = str01ToBool(text);
                else if constexpr (std::is_same_v<Field, QString>)
                    read = value.handling == Handling::Scrambled ? scrambleStr(text) : text;
                else if constexpr (std::is_same_v<Field, double>)
                    read = missing ? std::nullopt : parseDateTimeText(text, locale);
            }
            if (read)
                field = *read;
            else if (value.handling == Handling::FallsBack)
                setDefault(value, params, timerInfo, now);
            else if (!isText)
                error = QCoreApplication::translate("SettingsStore", "Invalid data type for '%1'").arg(name);
            else
                error = notAnInteger(text); // only a number fails on a text
        },
        value.field);
    return error;
}

QList<std::pair<QString, QString>> writtenValues(const Settings& params, const ScheduledTask& timerInfo,
                                                 const QLocale& locale) {
    QList<std::pair<QString, QString>> values;
    for (const StoredValue& value : kValues)
        values.append({QString::fromLatin1(value.name), writtenForm(value, params, timerInfo, locale)});
    return values;
}

QString path(const std::string& file) {
    return QFile::decodeName(QByteArray::fromStdString(file));
}

std::string fileName(const QString& file) {
    return QFile::encodeName(file).toStdString();
}

QString reasonText(const platform::FileOutcome& outcome) {
    return QString::fromLocal8Bit(QByteArray::fromStdString(outcome.reason));
}

QString unreadableNotice(const platform::FileOutcome& outcome) {
    return QStringLiteral("The settings file %1 cannot be read (%2). Quellwatt runs on its default settings and "
                          "does not write over that file; what you change is saved into it once it can be read.")
        .arg(path(outcome.path), reasonText(outcome));
}

QString failureText(const platform::FileOutcome& outcome) {
    using platform::FileStatus;
    const QString where = path(outcome.path);
    switch (outcome.status) {
    case FileStatus::Unreadable:
        return QStringLiteral("The settings were not saved: the settings file %1 cannot be read (%2), so it is "
                              "not written over. Make it readable and your changes are saved into it.")
            .arg(where, reasonText(outcome));
    case FileStatus::ReadOnly:
        return QCoreApplication::translate("SettingsStore", "The settings were not saved: the %1 %2 is read-only.")
            .arg(QFileInfo(where).isDir() ? QCoreApplication::translate("SettingsStore", "folder")
                                          : QCoreApplication::translate("SettingsStore", "settings file"),
                 where);
    default:
        return QCoreApplication::translate("SettingsStore", "The settings were not saved to %1 (%2).")
            .arg(where, reasonText(outcome));
    }
}

} // namespace

QString boolToStr01(bool b) {
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

bool str01ToBool(const QString& s) {
    return !(s.isEmpty() || s == u"0");
}

QString scrambleStr(const QString& s) {
    QString out = s;
    for (QChar& c : out)
        c = QChar(static_cast<char16_t>(c.unicode() ^ 0x13));
    return out;
}

void defaultParams(Settings& params, ScheduledTask& timerInfo, double now) {
    for (const StoredValue& value : kValues)
        setDefault(value, params, timerInfo, now);
}

QStringList storedValueNames() {
    QStringList names;
    for (const StoredValue& value : kValues)
        names.append(QString::fromLatin1(value.name));
    return names;
}

SettingsLocations SettingsLocations::standard() {
    const QString file = QStringLiteral("/Brondel/ZOL.conf");
    return {QDir::cleanPath(QFile::decodeName(platform::userConfigFolder().c_str())) + file,
            QDir::cleanPath(QFile::decodeName(platform::allUsersConfigFolder().c_str())) + file};
}

const QString& SettingsLocations::forStartupOption(int option) const {
    return option == 1 || option == 3 ? machine : user;
}

SettingsStore::SettingsStore(SettingsLocations locations, std::unique_ptr<platform::SettingsFiles> files)
    : m_locations(std::move(locations)), m_files(std::move(files)) {}

SettingsStore::~SettingsStore() = default;

// The machine-wide file only when it can be read and written, so that a
// user without the right to change it falls back to his own file.
QString SettingsStore::loadSource(std::string& content, platform::FileOutcome& outcome) const {
    outcome = m_files->read(fileName(m_locations.machine), content);
    if (outcome.status == platform::FileStatus::Done && m_files->mayWrite(fileName(m_locations.machine)))
        return m_locations.machine;
    outcome = m_files->read(fileName(m_locations.user), content);
    if (outcome.status == platform::FileStatus::Missing)
        return {};
    return m_locations.user;
}

QString SettingsStore::loadLocation() const {
    std::string content;
    platform::FileOutcome outcome;
    return loadSource(content, outcome);
}

void SettingsStore::loadSettings(Settings& params, ScheduledTask& timerInfo, double now) const {
    // A save cut short (the program killed) leaves a full copy of the
    // settings beside the file, the password in it; the next start removes it.
    for (const QString* file : {&m_locations.user, &m_locations.machine})
        m_files->removeStaleCopies(fileName(*file));
    std::string content;
    platform::FileOutcome outcome;
    const QString location = loadSource(content, outcome);
    m_unreadable.clear();
    m_unreadMoment.reset();
    if (location.isEmpty())
        return;
    if (outcome.status != platform::FileStatus::Done) {
        m_unreadable = location;
        m_loadedText.clear();
        for (const auto& [name, text] : writtenValues(params, timerInfo, locale()))
            m_loadedText.insert(name, text);
        notify(unreadableNotice(outcome));
        return;
    }
    const IniValues file = IniValues::parse(QByteArray::fromStdString(content));
    std::optional<QString> firstError;
    if (file.isDamaged())
        firstError =
            QCoreApplication::translate("SettingsStore", "The settings file '%1' is damaged at line %2: \"%3\"")
                .arg(location)
                .arg(file.damagedLine())
                .arg(file.damagedText());
    for (const StoredValue& value : kValues) {
        // Past a bad value the reading goes on only to keep what the file
        // holds: a value missing from there on keeps its default, as if the
        // load had stopped at the error, so that a file cut short does not
        // blank the texts and switches it no longer holds.
        if (firstError && !file.contains(QLatin1String(value.name)))
            continue;
        const auto error = readValue(file, value, params, timerInfo, now, locale());
        if (error && !firstError)
            firstError = error;
    }
    // An armed task whose moment can't be read would run at once (its
    // moment "now"): with a file written under another locale, a shutdown
    // right after log-in. It is disabled instead, and the scheduler says so.
    if (timerInfo.enabled && !storedMoment(file, locale())) {
        timerInfo.enabled = false;
        const QVariant stored = file.value(QStringLiteral("timer_datetime"));
        m_unreadMoment = stored.typeId() == QMetaType::QString ? stored.toString() : QString();
    }
    if (firstError)
        throw SettingsError(*firstError);
}

bool SettingsStore::saveSettings(const Settings& params, const ScheduledTask& timerInfo) const {
    const QString& target = m_locations.forStartupOption(params.misc_startwithwindows);
    if (saveSettingsTo(target, params, timerInfo) ||
        (target != m_locations.user && saveSettingsTo(m_locations.user, params, timerInfo)))
        return true;
    notify(m_lastFailure);
    return false;
}

bool SettingsStore::saveSettingsTo(const QString& location, const Settings& params,
                                   const ScheduledTask& timerInfo) const {
    const platform::FileOutcome outcome = write(location, params, timerInfo);
    m_lastFailure = outcome.status == platform::FileStatus::Done ? QString() : failureText(outcome);
    return m_lastFailure.isEmpty();
}

// A file that could not be read at load is written only once it can be
// read, and then keeps what it holds except the values changed since.
platform::FileOutcome SettingsStore::write(const QString& location, const Settings& params,
                                           const ScheduledTask& timerInfo) const {
    QList<std::pair<QString, QString>> values = writtenValues(params, timerInfo, locale());
    // In the order of their names, as QSettings wrote them, so that a file
    // kept under version control changes only where a value did.
    std::sort(values.begin(), values.end());
    // What the file holds besides the program's values (keys added by hand
    // or by another version, other sections) is written back as it stands;
    // a file that cannot be read is not written over.
    std::string content;
    const platform::FileOutcome read = m_files->read(fileName(location), content);
    if (read.status == platform::FileStatus::Unreadable)
        return read;
    const IniValues held = IniValues::parse(QByteArray::fromStdString(content));
    if (location == m_unreadable) {
        for (auto& [name, text] : values) {
            const QVariant kept = held.value(name);
            if (text == m_loadedText.value(name) && kept.typeId() == QMetaType::QString)
                text = kept.toString();
        }
    }
    const platform::FileAccess access =
        location == m_locations.user ? platform::FileAccess::Owner : platform::FileAccess::Everyone;
    return m_files->write(fileName(location), iniText(values, held).toStdString(), access);
}

bool SettingsStore::removeSettings(const QString& file) const {
    if (file == m_unreadable || !QFileInfo::exists(file))
        return file != m_unreadable;
    if (!QFile::remove(file))
        return false;
    // The vendor folder goes too once nothing else is in it.
    QDir().rmdir(QFileInfo(file).absolutePath());
    return true;
}

QStringList SettingsStore::takeNotices() const {
    return std::exchange(m_notices, {});
}

void SettingsStore::notify(const QString& text) const {
    if (text.isEmpty() || m_told.contains(text))
        return;
    m_told.insert(text);
    m_notices.append(text);
}
