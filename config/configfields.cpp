// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/configfields.h"

#include <algorithm>

int SpinRange::clamp(qint64 value) const {
    return int(std::clamp<qint64>(value, minimum, maximum));
}

int SpinRange::fromText(const QString& text) const {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? clamp(value) : minimum;
}

ConfigFields fillFields(const Settings& params, const ScheduledTask& timerInfo) {
    ConfigFields f;
    f.startWithWindows = std::clamp(params.misc_startwithwindows, 0, 3);
    f.ppDisable = params.pp_disable;
    f.batDisable = params.bat_disable;
    f.redButtonHidesZol = params.misc_redbuttonhideszol;
    f.trayCommandLine = params.misc_traycommandline;
    f.ssFolder = params.ss_folder;
    f.ssFileNameMask = params.ss_fndatetime;
    f.ssPreTime = kPreTimeRange.clamp(params.ss_pretime);
    f.ssJpgQuality = kJpgQualityRange.clamp(params.ss_jpgqual);
    f.ssTimer = kScreenshotTimerRange.clamp(params.ss_timer);
    f.ssTimerCount = kTimerCountRange.clamp(params.ss_timercount);
    f.ssAutosave = params.ss_autosave;
    f.webAuto = params.web_auto;
    f.webPort = kPortRange.fromText(params.web_port);
    f.webUser = params.web_user;
    f.webPass = params.web_pass;
    f.idleMaxCpu = kIdleMaxCpuRange.clamp(params.idle_maxcpu);
    f.idleMode = params.idle_mode == 1 ? 1 : 0;
    f.idleTestPeriod = kTestPeriodRange.clamp(params.idle_testperiod);
    f.timerMaxAwayTime = kMaxAwayTimeRange.clamp(timerInfo.maxawaytime);
    f.mqttEnabled = params.mqtt_enabled;
    f.mqttHost = params.mqtt_host;
    f.mqttPort = kMqttPortRange.clamp(params.mqtt_port);
    f.mqttTls = params.mqtt_tls;
    f.mqttCaFile = params.mqtt_cafile;
    f.mqttUser = params.mqtt_user;
    f.mqttPass = params.mqtt_pass;
    f.mqttNode = params.mqtt_node;
    f.mqttPrefix = params.mqtt_prefix;
    return f;
}

void storeFields(const ConfigFields& f, Settings& params, ScheduledTask& timerInfo) {
    params.misc_startwithwindows = f.startWithWindows;
    params.bat_disable = f.batDisable;
    params.ss_jpgqual = f.ssJpgQuality;
    params.ss_pretime = f.ssPreTime;
    params.ss_timer = f.ssTimer;
    params.ss_timercount = f.ssTimerCount;
    params.ss_fndatetime = f.ssFileNameMask;
    params.ss_folder = f.ssFolder;
    params.ss_autosave = f.ssAutosave;
    params.web_auto = f.webAuto;
    params.web_port = QString::number(f.webPort);
    params.web_user = f.webUser;
    params.web_pass = f.webPass;
    params.idle_maxcpu = f.idleMaxCpu;
    params.idle_mode = f.idleMode;
    params.idle_testperiod = f.idleTestPeriod;
    timerInfo.maxawaytime = f.timerMaxAwayTime;
    params.misc_redbuttonhideszol = f.redButtonHidesZol;
    params.mqtt_enabled = f.mqttEnabled;
    params.mqtt_host = f.mqttHost.trimmed();
    params.mqtt_port = f.mqttPort;
    params.mqtt_tls = f.mqttTls;
    params.mqtt_cafile = f.mqttCaFile.trimmed();
    params.mqtt_user = f.mqttUser;
    params.mqtt_pass = f.mqttPass;
    params.mqtt_node = f.mqttNode.trimmed();
    params.mqtt_prefix = f.mqttPrefix.trimmed();
    params.misc_traycommandline = f.trayCommandLine;
}

void storePlanGrid(const FavouriteGrid& grid, Settings& params) {
    params.pp_1 = grid.name[0];
    params.pp_1g = grid.id[0];
    params.pp_2 = grid.name[1];
    params.pp_2g = grid.id[1];
    params.pp_3 = grid.name[2];
    params.pp_3g = grid.id[2];
}

bool planGridComplete(const FavouriteGrid& grid) {
    for (int slot = 0; slot < 3; ++slot)
        if (grid.name[slot].isEmpty() || grid.id[slot].isEmpty())
            return false;
    return true;
}

QString configHelpTopic(const QString& page) {
    static const struct {
        const char* page;
        const char* anchor;
    } anchors[] = {
        {"PowerPlansP", "#pp"}, {"ScreenshotsP", "#ss"}, {"RemoteP", "#web"}, {"TimerP", "#timer"}, {"HotkeyP", "#hk"}};
    QString topic = QStringLiteral("::/zol_configuration.htm");
    for (const auto& a : anchors)
        if (page == QLatin1String(a.page))
            topic += QLatin1String(a.anchor);
    return topic;
}

QString remoteAppUrl(const QString& address, int port) {
    const QLatin1String scheme(kRemoteAppScheme);
    const int ownPort = scheme == QLatin1String("https") ? 443 : 80;
    return scheme + QStringLiteral("://") + address + (port == ownPort ? QString() : QStringLiteral(":%1").arg(port)) +
           QStringLiteral("/app");
}

QString localTestUrl(int port) {
    if (port == 80)
        return QStringLiteral("http://localhost/");
    return QStringLiteral("http://localhost:%1/").arg(port);
}
