// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/localtime.h"
#include "core/settings.h"
#include "platform/battery.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class PowerActions;

// What the phone page and GET /api/status show of the program besides the
// settings: the scheduled task and the battery, as the program has them now.
struct RemoteStatus {
    bool taskArmed = false;
    QString taskCommand;
    double taskMoment = 0.0; // day count (core/daycount.h)
    // The power status the battery panel shows; none: not known.
    std::optional<platform::PowerStatus> power;
};

// A picture of the screen taken for the phone page.
struct RemoteScreenshot {
    enum class Outcome {
        Taken,    // `jpeg` holds the picture
        NoScreen, // this session has no screen the program may read at once
        Failed,   // the screen was there, the picture could not be taken
    };
    Outcome outcome = Outcome::NoScreen;
    QByteArray jpeg; // a JPG file, as the screenshot menu's are encoded
};

// What the remote pages need from the program; the main window implements
// it (tests use fakes).
class RemoteHost {
public:
    virtual ~RemoteHost() = default;

    // The power actions the remote commands call.
    virtual PowerActions& powerActions() = 0;
    // The favourite plan buttons, as if clicked (PowerPlans::planButton1Click ..), plan 1..3.
    virtual void switchPlan(int plan) = 0;
    // The program's exit: SessionEnding set, the main window closed.
    virtual void exitProgram() = 0;
    // The settings as they are now (plan names, web user and password).
    virtual const Settings& currentSettings() const = 0;
    // A balloon of the tray icon (an address locked out after wrong passwords).
    virtual void showBalloon(const QString& title, const QString& text) = 0;
    // The local date and time shown on the pages.
    virtual QDateTime now() const { return currentLocalDateTime(); }
    // The task and the battery now; nothing known by default.
    virtual RemoteStatus status() const { return {}; }
    // The scheduled task ended as by a click on its status picture; false
    // when none was armed.
    virtual bool cancelTask() { return false; }
    // The primary screen now, as a JPG at the screenshots' quality; taken
    // at once, inside the request (no pause, no question at the screen).
    virtual RemoteScreenshot screenshot() { return {}; }
};
