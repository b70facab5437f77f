// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

class PowerActions;

// The power commands. The verbs, the power menu and the remote pages all read
// this one table, so a command's verb, caption and command word are written
// once.
enum class PowerCommandId {
    Shutdown,
    Restart,
    Sleep,
    Hibernate,
    Logoff,
    LockWorkstation,
    SwitchUser,
    TurnScreenOff,
    ForceShutdown,
    ForceRestart,
    ForceLogoff,
    AbortShutdown,
    ScreenSaver,
    PowerSettings,
};

struct PowerCommand {
    PowerCommandId id;
    const char* verb;          // "zol <verb>"
    const char* caption;       // the power menu item
    const char* objectName;    // the power menu item's object name
    const char* iconTheme;     // the item's icon in the user's icon theme ...
    const char* iconFallback;  // ... else resources/menu/<iconFallback>.svg
    const char* remoteWord;    // "/command/<remoteWord>"; nullptr: not offered remotely
    const char* remoteMessage; // what the remote command page says it is doing
    // False when the system refused or nothing could be started; the menu
    // tells the user for the screen saver and the power settings only.
    bool (*run)(PowerActions& actions);
};

// In the order of the verbs (the usage text lists them so).
const std::vector<PowerCommand>& powerCommands();
const PowerCommand& powerCommand(PowerCommandId id);
