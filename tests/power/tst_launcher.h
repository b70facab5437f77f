#pragma once

#include <QObject>

class TestLauncher : public QObject {
    Q_OBJECT
private slots:
    void splitsLikeWindows_data();
    void splitsLikeWindows();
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
    void runprogramPassesLongCommandLineWhole();
    void runprogramFindsOwnFolderFirst();
    void runprogramIgnoresBadCommandLines_data();
    void runprogramIgnoresBadCommandLines();
    void runprogramGivesNullStandardHandles();
    void runprogramInheritsNoDescriptors();
    void runprogramLeavesNoZombies();
};
