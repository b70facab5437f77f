// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The tray program's interface on the session bus, as the program serves it
// (app/controlbus.h) and the command line calls it (app/schedulecommand.h);
// share/dbus-1/interfaces/org.quellwatt.Quellwatt1.xml describes it.
inline constexpr const char* kBusName = "org.quellwatt.Quellwatt";
inline constexpr const char* kBusPath = "/org/quellwatt/Quellwatt";
inline constexpr const char* kBusInterface = "org.quellwatt.Quellwatt1";
// Its errors are this followed by a name ("UnknownVerb", "PastMoment", ...).
inline constexpr const char* kBusErrorPrefix = "org.quellwatt.Quellwatt1.Error.";
inline constexpr const char* kUnknownVerbError = "UnknownVerb";
// Run: the system refused the verb (polkit, an inhibitor).
inline constexpr const char* kRefusedError = "Refused";
