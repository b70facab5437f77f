// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/scheduledtask.h"
#include "core/settings.h"
#include "power/powerplanlist.h"

#include <QString>

// The values of the configuration dialog's controls, one per setting that
// has a control (the favourite plans' grid and the hot key list apart):
// what the dialog is filled with and what OK stores.
struct ConfigFields {
    int startWithWindows = 0;       // cstartwithwindows: the option's index, 0..3
    bool ppDisable = false;         // c_pp_disable
    bool batDisable = false;        // c_bat_disable
    bool redButtonHidesZol = false; // c_misc_redbuttonhideszol
    QString trayCommandLine;        // e_misc_traycommandline
    QString ssFolder;               // e_ss_folder
    QString ssFileNameMask;         // e_ss_fndatetime
    int ssPreTime = 0;              // e_ss_pretime
    int ssJpgQuality = 0;           // e_ss_jpgqual
    int ssTimer = 0;                // e_ss_timer
    int ssTimerCount = 0;           // e_ss_timercount
    bool ssAutosave = false;        // c_ss_autosave
    bool webAuto = false;           // c_web_auto
    int webPort = 0;                // e_web_port
    QString webUser;                // e_web_user
    QString webPass;                // e_web_pass
    int idleMaxCpu = 0;             // e_idle_maxcpu
    int idleMode = 0;               // e_idle_mode: 0 "Avg", 1 "Peak"
    int idleTestPeriod = 0;         // e_idle_testperiod
    int timerMaxAwayTime = 0;       // e_timer_maxawaytime
    // The RemoteControl page's "Home automation" section.
    bool mqttEnabled = false; // c_mqtt_enabled
    QString mqttHost;         // e_mqtt_host
    int mqttPort = 0;         // e_mqtt_port
    bool mqttTls = false;     // c_mqtt_tls
    QString mqttCaFile;       // e_mqtt_cafile
    QString mqttUser;         // e_mqtt_user
    QString mqttPass;         // e_mqtt_pass
    QString mqttNode;         // e_mqtt_node
    QString mqttPrefix;       // e_mqtt_prefix

    bool operator==(const ConfigFields&) const = default;
};

// The range of a numeric field: a value set is clamped into it, and text
// that is not a whole number reads as the minimum.
struct SpinRange {
    int minimum;
    int maximum;
    int clamp(qint64 value) const;
    int fromText(const QString& text) const;
};

inline constexpr SpinRange kPreTimeRange{0, 999999999};
inline constexpr SpinRange kJpgQualityRange{1, 100};
inline constexpr SpinRange kScreenshotTimerRange{1, 99999999};
inline constexpr SpinRange kTimerCountRange{1, 9999999};
inline constexpr SpinRange kPortRange{1, 99999999};
inline constexpr SpinRange kIdleMaxCpuRange{0, 100};
inline constexpr SpinRange kTestPeriodRange{10, 3600};
inline constexpr SpinRange kMaxAwayTimeRange{0, 99999999};
inline constexpr SpinRange kMqttPortRange{1, 65535};

// The controls as the settings fill them (fillconfigcontrols), numbers
// clamped into their fields' ranges; the stored port text parsed (not a
// whole number: the port field's minimum).
ConfigFields fillFields(const Settings& params, const ScheduledTask& timerInfo);

// What OK copies into the settings, in its order; pp_disable is not copied
// (OK asks about a change of it first).
void storeFields(const ConfigFields& fields, Settings& params, ScheduledTask& timerInfo);

// The favourites' grid into pp_1, pp_1g .. pp_3, pp_3g, verbatim.
void storePlanGrid(const FavouriteGrid& grid, Settings& params);

// OK refuses a grid with an empty cell; a cell of blanks counts as filled.
bool planGridComplete(const FavouriteGrid& grid);

// Where the manual's configuration page is opened for a page of the
// dialog, by the page's object name ("GeneralP", "PowerPlansP" ...).
QString configHelpTopic(const QString& page);

// The server's own page for "Test (localhost)".
QString localTestUrl(int port);
// The scheme of the phone page's address the RemoteControl page shows (and
// its QR code holds): the server speaks HTTPS beside plain HTTP on its port.
inline constexpr char kRemoteAppScheme[] = "https";
// "<scheme>://<address>:<port>/app", the port left out when it is the
// scheme's own.
QString remoteAppUrl(const QString& address, int port);
