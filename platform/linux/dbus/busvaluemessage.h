// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/busvalue.h"

#include <string>
#include <vector>

struct sd_bus_message;

namespace platform {

// The complete types of a signature, one by one ("sxa{sv}": "s", "x", "a{sv}").
std::vector<std::string> completeTypes(const std::string& signature);

// Appends `value` by its signature; a negative errno when it can't.
int appendBusValue(sd_bus_message* message, const BusValue& value);
// Reads one value of the complete type `type`; a kind BusValue does not
// hold is skipped and kept as unreadable. Negative errno on a fault.
int readBusValue(sd_bus_message* message, const std::string& type, BusValue& value);
// Reads the values of a whole signature.
int readBusValues(sd_bus_message* message, const std::string& signature, std::vector<BusValue>& values);

} // namespace platform
