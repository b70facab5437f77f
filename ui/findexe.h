// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QWidget;

// The open-file dialog for a program to run ("Select an executable"): any
// file may be picked (programs and scripts on this system have no common
// suffix), and none is added. The chosen full path, or empty.
QString findExe(QWidget* parent); // (findexe)
