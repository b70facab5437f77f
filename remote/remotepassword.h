// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The password the remote-control server is given in place of the one
// every install shares (web_pass's default), drawn when the server is about
// to start: kRemotePasswordLength characters of kRemotePasswordAlphabet
// from the system's random source (getrandom on Linux), about 92 bits.

// Letters and digits without those read one for another (0 O o, 1 I l i).
inline constexpr char kRemotePasswordAlphabet[] = "23456789abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ";
inline constexpr int kRemotePasswordLength = 16;

QString drawRemotePassword();
