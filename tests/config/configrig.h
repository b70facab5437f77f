// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/settingsstore.h"
#include "app/startupoptions.h"
#include "config/configdialog.h"
#include "fakeconfigprompts.h"
#include "fakepowerdisplay.h"
#include "platform/autostart.h"
#include "tests/app/xdgtree.h"

#include <QSettings>
#include <QStringList>
#include <QTest>

#include <memory>
#include <optional>

// The configuration dialog with its program around it: the settings records
// with their defaults, the real settings store and log-in entries in a
// temporary XDG tree, answering prompts and hooks that record their calls.
struct ConfigRig {
    static constexpr const char* kExecutable = "/opt/Quell watt/zol";

    XdgTree xdg;
    Settings params;
    ScheduledTask timerInfo;
    SettingsStore store;
    std::unique_ptr<platform::Autostart> autostart = platform::makeAutostart();
    FakePowerProfiles profiles;
    RecordingConfigPrompts prompts;
    QStringList calls;
    HotkeyTable hotkeys;   // the program's table
    HotkeyTable committed; // what OK made of the list
    std::optional<ConfigDialog> dialog;

    ConfigRig() { ::defaultParams(params, timerInfo, 46000.0); }

    ConfigServices services() {
        ConfigServices s(params, timerInfo);
        s.commands = QStringList{QStringLiteral("zol shutdown"), QStringLiteral("zol restart")};
        s.profiles = &profiles;
        s.defaultParams = [this] {
            calls.append(QStringLiteral("defaultparams"));
            ::defaultParams(params, timerInfo, 46000.0);
        };
        s.applyStartupOption = [this](QString& notice) {
            calls.append(QStringLiteral("applystartupoption"));
            const StartupOptionOutcome outcome =
                ::applyStartupOption(store, params, timerInfo, *autostart, kExecutable);
            notice = outcome.message;
            return outcome.saved;
        };
        s.saveSettings = [this] {
            calls.append(QStringLiteral("savesettings"));
            return store.saveSettings(params, timerInfo);
        };
        s.updatePowerLabels = [this] { calls.append(QStringLiteral("updatepowerlabels")); };
        s.showLogo = [this](bool logo) { calls.append(QStringLiteral("showlogo %1").arg(logo)); };
        s.exitProgram = [this] { calls.append(QStringLiteral("exitprogram")); };
        s.showAbout = [this] { calls.append(QStringLiteral("about")); };
        s.unregisterHotkeys = [this] { calls.append(QStringLiteral("unregisterhotkeys")); };
        s.registerHotkeys = [this] { calls.append(QStringLiteral("registerhotkeys")); };
        s.hotkeyTable = &hotkeys;
        s.commitHotkeys = [this](const HotkeyTable& table) {
            calls.append(QStringLiteral("commithotkeys"));
            committed = table;
            params.hk = hotkeysToText(table);
        };
        return s;
    }

    // The dialog as the main window opens it, shown (not modally).
    ConfigDialog& open(ConfigServices s) {
        dialog.emplace(s, prompts);
        dialog->show();
        // Active, so that focus moves and leaving a field acts as for a user.
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(&*dialog))
            qWarning("the dialog did not become active");
        return *dialog;
    }
    ConfigDialog& open() { return open(services()); }

    template <class W> W* field(const char* name) const {
        W* widget = dialog->findChild<W*>(QLatin1String(name));
        if (!widget)
            qWarning("no control %s", name);
        return widget;
    }

    // What the per-user settings file holds for a value; empty when unset.
    QString saved(const char* value) const {
        QSettings file(xdg.userFile(), QSettings::NativeFormat);
        return file.value(QLatin1String(value)).toString();
    }
};
