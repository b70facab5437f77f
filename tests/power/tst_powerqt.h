// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// The tray program's Qt pieces: help topics, opening the manual, the D-Bus pump.
class TestPowerQt : public QObject {
    Q_OBJECT
private slots:
    void helpTopics_data();
    void helpTopics();
    void helpWithoutBrowser_data();
    void helpWithoutBrowser();
    void helpAtASection_data();
    void helpAtASection();
    void busNotifierDeliversRepliesAndSignals();
    void busNotifierIdleWithoutBus();
    void busNotifierFollowsBusRestart();
    void callAsyncFollowsBusRestart();
};
