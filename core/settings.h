// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Every setting of the program. Field names are the stored value names; the
// defaults live in the settings store's table of stored values
// (app/settingsstore.cpp, defaultparams), not here, so that a record built
// by a test is plainly empty until it is given them. A new setting is a
// field here and a row there.
struct Settings {
    int ss_jpgqual = 0;
    int ss_timer = 0;
    int ss_timercount = 0;
    QString ss_fndatetime;
    QString ss_folder;
    bool ss_autosave = false;
    int ss_pretime = 0;
    QString web_user;
    QString web_pass;
    QString web_port;
    bool web_auto = false;
    // Host names the remote server answers to besides its own, comma-separated.
    QString web_hosts;
    QString pp_1, pp_2, pp_3;
    QString pp_1g, pp_2g, pp_3g;
    bool pp_disable = false;
    bool bat_disable = false;
    int idle_maxcpu = 0;
    int idle_mode = 0;
    int idle_testperiod = 0;
    int idle_checkinterval = 0;
    bool idle_cpumeterenable = false;
    int misc_startwithwindows = 0;
    bool misc_redbuttonhideszol = false;
    QString misc_traycommandline;
    QString hk;
    // The home automation link: one MQTT broker shared by the machines of a
    // home or a lab, with Home Assistant's discovery.
    bool mqtt_enabled = false;
    QString mqtt_host;
    int mqtt_port = 0;
    bool mqtt_tls = false;
    QString mqtt_cafile; // the CA certificates (PEM) TLS checks the broker against; empty: the system's store
    QString mqtt_user;
    QString mqtt_pass;
    QString mqtt_node;   // this machine's name on the broker; empty: the host name
    QString mqtt_prefix; // Home Assistant's discovery prefix; empty: "homeassistant"

    bool operator==(const Settings&) const = default;
};
