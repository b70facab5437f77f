// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/logcategories.h"

// Debug lines off unless a rule switches them on; info and above stay as Qt has them.
Q_LOGGING_CATEGORY(lcPower, "quellwatt.power", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRemote, "quellwatt.remote", QtInfoMsg)
Q_LOGGING_CATEGORY(lcScheduler, "quellwatt.scheduler", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHotkeys, "quellwatt.hotkeys", QtInfoMsg)
Q_LOGGING_CATEGORY(lcScreenshot, "quellwatt.screenshot", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMqtt, "quellwatt.mqtt", QtInfoMsg)
