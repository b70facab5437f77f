// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/app/settingshelper.h"

#include "app/settingsstore.h"
#include "app/startupoptions.h"
#include "platform/autostart.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned kNobody = 65534;

bool giveUpRights() {
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
           ::setresuid(kNobody, kNobody, kNobody) == 0;
}

void print(const char* key, const QString& value) {
    std::printf("%s=%s\n", key, value.toUtf8().constData());
}

} // namespace

int helperOwner() {
    return ::geteuid() == 0 ? static_cast<int>(kNobody) : -1;
}

int settingsHelperMain(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!giveUpRights() || argc < 3)
        return 2;
    const SettingsStore store;
    Settings params;
    ScheduledTask timerInfo;
    defaultParams(params, timerInfo, 46000.5);
    if (std::strcmp(argv[2], "load") == 0) {
        print("location", store.loadLocation());
        QString error;
        try {
            store.loadSettings(params, timerInfo, 46000.5);
        } catch (const SettingsError& e) {
            error = QString::fromUtf8(e.what());
        }
        print("error", error);
        print("pp_1", params.pp_1);
        return 0;
    }
    if (std::strcmp(argv[2], "unreadable") == 0) {
        // The per-user file made unreadable by its owner, loaded, saved with
        // a change, made readable again and saved once more.
        const QByteArray file = QFile::encodeName(store.locations().user);
        const auto notices = [&store] {
            for (const QString& notice : store.takeNotices())
                print("notice", notice);
        };
        if (::chmod(file.constData(), 0) != 0)
            return 2;
        store.loadSettings(params, timerInfo, 46000.5);
        std::printf("loaded web_auto=%d pp_1=%s\n", int(params.web_auto), params.pp_1.toUtf8().constData());
        notices();
        params.pp_2 = QStringLiteral("Changed");
        std::printf("saved while unreadable=%d\n", int(store.saveSettings(params, timerInfo)));
        notices();
        if (::chmod(file.constData(), 0600) != 0)
            return 2;
        std::printf("saved once readable=%d\n", int(store.saveSettings(params, timerInfo)));
        notices();
        return 0;
    }
    if (std::strcmp(argv[2], "apply") == 0 && argc == 5) {
        params.misc_startwithwindows = std::atoi(argv[3]);
        params.pp_1 = QString::fromUtf8(argv[4]);
        auto autostart = platform::makeAutostart();
        const StartupOptionOutcome outcome =
            applyStartupOption(store, params, timerInfo, *autostart, "/opt/quellwatt/zol");
        print("saved", outcome.saved ? QStringLiteral("1") : QStringLiteral("0"));
        print("message", outcome.message);
        return 0;
    }
    return 2;
}

QStringList runSettingsHelper(const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess helper;
    helper.setProcessEnvironment(environment);
    helper.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--settings-helper")} + arguments);
    if (!helper.waitForFinished(20000) || helper.exitCode() != 0)
        return {QStringLiteral("helper failed: ") + QString::fromLocal8Bit(helper.readAllStandardError())};
    return QString::fromUtf8(helper.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}
