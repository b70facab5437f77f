#pragma once

#include <QObject>

// The tray program's Qt pieces: help topics and the D-Bus pump.
class TestPowerQt : public QObject {
    Q_OBJECT
private slots:
    void helpTopics_data();
    void helpTopics();
    void busNotifierDeliversRepliesAndSignals();
    void busNotifierIdleWithoutBus();
};
