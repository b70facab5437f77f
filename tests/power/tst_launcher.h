// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class TestLauncher : public QObject {
    Q_OBJECT
private slots:
    void splitsLikeShell_data();
    void splitsLikeShell();
    void pickedProgramSplitsBack_data();
    void pickedProgramSplitsBack();
    void decodesOutput_data();
    void decodesOutput();
    void decodesWithLocaleCharset_data();
    void decodesWithLocaleCharset();
    void capturesBothStreams();
    void sameListGetsErrorLines();
    void childFillingStderrFirstDoesNotStall();
    void capturedToolHasNoInput();
    void unstartableCaptureLeavesListsEmpty_data();
    void unstartableCaptureLeavesListsEmpty();
    void busyIndicatorAroundCapture();
    void runprogramPassesArguments();
    void runprogramRunsShellCommandLine();
    void runprogramPassesLongCommandLineWhole();
    void runprogramFindsOwnFolderFirst();
    void runprogramReportsBadCommandLines_data();
    void runprogramReportsBadCommandLines();
    void runprogramGivesNullStandardHandles();
    void runprogramInheritsNoDescriptors();
    void runprogramLeavesNoZombies();
};
