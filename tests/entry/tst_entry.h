// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "mockbus.h"

#include <QObject>
#include <memory>

// The verb table, command list and showmessage text.
class TestVocabulary : public QObject {
    Q_OBJECT
private slots:
    void commandlistInOrder();
    void verbsMatchExactly_data();
    void verbsMatchExactly();
    void powerCommandsByIdAndVerb();
    void showmessageText_data();
    void showmessageText();
};

// The single-instance lock, its private folder and the show request.
class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void secondCheckSeesFirst();
    void lockGoesWithProcess();
    void simultaneousStartsPassOnce();
    void startedProgramsDoNotKeepLock();
    void secondStartAsksToShow();
    void slowSenderDoesNotHoldUpTheLoop();
    void stuckSenderIsDropped_data();
    void stuckSenderIsDropped();
    void requestOfAnotherUserIgnored();
    void privateFolder_data();
    void privateFolder();
};

// build/zol as a process against mock services.
class TestVerbs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void verbSendsCall_data();
    void verbSendsCall();
    void absentServicesAreHarmless_data();
    void absentServicesAreHarmless();
    void refusedVerbFails_data();
    void refusedVerbFails();
    void refusalIsLoggedWhenSwitchedOn_data();
    void refusalIsLoggedWhenSwitchedOn();
    void starterTellsInteractive_data();
    void starterTellsInteractive();
    void interactiveVerbWaitsForThePassword_data();
    void interactiveVerbWaitsForThePassword();
    void verbsLoadNoQt_data();
    void verbsLoadNoQt();
    void turnScreenOffInWaylandSession_data();
    void turnScreenOffInWaylandSession();
    void powersettingsStartsSettingsProgram();
    void helpAndVersionOnStandardOutput_data();
    void helpAndVersionOnStandardOutput();
    void trayPathEndsWhenInstanceRuns_data();
    void trayPathEndsWhenInstanceRuns();
    void secondStartReachesFirst_data();
    void secondStartReachesFirst();
    void trayRefusedWithoutSafeFolder_data();
    void trayRefusedWithoutSafeFolder();
    void displayThatIsGoneEndsQuietly_data();
    void displayThatIsGoneEndsQuietly();

private:
    std::unique_ptr<MockBus> m_bus;
};

// The message box of "showmessage".
class TestShowMessage : public QObject {
    Q_OBJECT
private slots:
    void showsPlainBox();
};
