// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/scheduledtask.h"
#include "core/settings.h"
#include "platform/settingsfiles.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

// The settings store: defaults, and load and save of `params` and
// `timerInfo` as one file of string values (QSettings native format).
//
// Two locations hold the settings: the machine-wide file (for all users) and
// the per-user file. Loading reads the machine-wide file when it exists and
// can be written (so a user without the right to change it falls back to
// his own), else the per-user file. Saving writes to the location that the
// start-up option `misc_startwithwindows` chooses (1 and 3 machine-wide,
// anything else per user).

// An error raised while loading; what() is the message in UTF-8, shown by
// the caller (the start-up sequence shows it in its error box).
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// "1" or "0" (booltostr01).
QString boolToStr01(bool b);
// False for "0" and the empty text, true for any other text (str01tobool).
bool str01ToBool(const QString& s);
// Each UTF-16 code unit exclusive-or 0x13; its own inverse (scramblestr).
QString scrambleStr(const QString& s);

// Every field of `params` except `hk`, and every field of `timerInfo`, set to
// its default; `now` (a day count) is the scheduled moment's default. The
// screenshot folder is the user's home folder followed by "/ScreenShots",
// read now.
// (defaultparams)
void defaultParams(Settings& params, ScheduledTask& timerInfo, double now);

// The names of the stored values (every field of both records), in the
// order the load reads them.
QStringList storedValueNames();

// The two settings files.
struct SettingsLocations {
    QString user;    // <the user's configuration folder>/Brondel/ZOL.conf
    QString machine; // <the configuration folder for all users>/Brondel/ZOL.conf

    // Both in the folders the system names at the moment of the call
    // (platform/userfolders.h).
    static SettingsLocations standard();
    // The file the start-up option saves to.
    const QString& forStartupOption(int option) const;
};

class SettingsStore {
public:
    explicit SettingsStore(SettingsLocations locations = SettingsLocations::standard(),
                           std::unique_ptr<platform::SettingsFiles> files = platform::makeSettingsFiles());
    ~SettingsStore();

    const SettingsLocations& locations() const { return m_locations; }

    // The locale of the date-time text; without one, the user's locale at
    // the moment of each load and save.
    void setLocale(const QLocale& locale) { m_locale = locale; }

    // The file loadsettings reads: the machine-wide one when it can be read
    // and written, else the per-user one when it exists (also when it can't
    // be read); empty when neither (a first start).
    QString loadLocation() const;

    // Reads the settings into the records; without a file nothing changes.
    // A value that is missing where a number is needed, that does not parse
    // or that is stored as anything but a text raises SettingsError with its
    // message. Every other value the file holds is still read first (one
    // missing after the bad one keeps its default), so that only the bad
    // one keeps its default and the next save loses nothing. "ss_pretime"
    // (1000) and "timer_datetime" (`now`) fall back without an error; an
    // armed task whose "timer_datetime" does not read as a moment is loaded
    // disabled (unreadMoment()), so that it never runs at that `now`.
    //
    // The copies that saves cut short left beside either file are removed
    // first (platform/settingsfiles.h).
    //
    // A file that is there but can't be read leaves the records as they
    // are (the defaults) with a notice, and is never written over: a later
    // save into it waits until it can be read again, and then changes in it
    // only the values that were changed since this load. (loadsettings)
    void loadSettings(Settings& params, ScheduledTask& timerInfo, double now) const;

    // Writes the stored values, each a text, to the file the start-up option
    // chooses, in one atomic replacement (platform/settingsfiles.h): a
    // symlink is followed, a new per-user file is readable by its owner
    // only, a read-only file or folder is not written. When the
    // machine-wide file can't be written the settings go to the per-user
    // one, where they were kept when the option was chosen
    // (applystartupoption), so that what changed since is not lost. False
    // when nothing could be written (nothing is changed then, and a notice
    // says why). (savesettings)
    bool saveSettings(const Settings& params, const ScheduledTask& timerInfo) const;
    // The same into one file, without a notice: lastsavefailure() says why
    // it failed.
    bool saveSettingsTo(const QString& file, const Settings& params, const ScheduledTask& timerInfo) const;
    QString lastSaveFailure() const { return m_lastFailure; }

    // Deletes a settings file (the location a start-up option no longer
    // uses); true when it is gone afterwards. A file that could not be read
    // is kept.
    bool removeSettings(const QString& file) const;

    // The stored text of "timer_datetime" (empty when missing or not a text)
    // when the last load disabled an armed task because the text could not
    // be read as a moment; nothing otherwise.
    const std::optional<QString>& unreadMoment() const { return m_unreadMoment; }

    // What the user is to be told about the settings files since the last
    // call (a file that can't be read, a save that could not be done),
    // each one once in the program's run.
    QStringList takeNotices() const;
    // Adds a notice unless it was given before.
    void notify(const QString& text) const;

private:
    QLocale locale() const { return m_locale.value_or(QLocale::system()); }
    QString loadSource(std::string& content, platform::FileOutcome& outcome) const;
    platform::FileOutcome write(const QString& file, const Settings& params, const ScheduledTask& timerInfo) const;

    SettingsLocations m_locations;
    std::optional<QLocale> m_locale;
    std::unique_ptr<platform::SettingsFiles> m_files;
    // What the load and save calls learn about the files; the records
    // stay the program's single source of settings.
    mutable QString m_unreadable; // the file that could not be read at load
    mutable std::optional<QString> m_unreadMoment;
    mutable QHash<QString, QString> m_loadedText; // each value's text just after that load
    mutable QString m_lastFailure;
    mutable QStringList m_notices;
    mutable QSet<QString> m_told;
};
