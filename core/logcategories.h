// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

// The Qt code's diagnostics: why an action did nothing, one line on
// standard error each (which a service manager's journal keeps), in Qt's
// form "category: text". All are off by default and switched on the usual
// way, e.g. QT_LOGGING_RULES="quellwatt.*.debug=true"; the lines are debug
// lines. The platform layer's own categories (quellwatt.dbus, ...) are in
// platform/diagnostics.h and read the same rules.
Q_DECLARE_LOGGING_CATEGORY(lcPower)      // "quellwatt.power": the buses the power requests go over
Q_DECLARE_LOGGING_CATEGORY(lcRemote)     // "quellwatt.remote": requests the remote-control server refused
Q_DECLARE_LOGGING_CATEGORY(lcScheduler)  // "quellwatt.scheduler": task commands that did not start
Q_DECLARE_LOGGING_CATEGORY(lcHotkeys)    // "quellwatt.hotkeys": hot keys that are not registered
Q_DECLARE_LOGGING_CATEGORY(lcScreenshot) // "quellwatt.screenshot": pictures not taken or not saved
Q_DECLARE_LOGGING_CATEGORY(lcMqtt)       // "quellwatt.mqtt": the home automation broker's connection
