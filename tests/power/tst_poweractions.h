// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <memory>

#include "mockbus.h"

class TestPowerActions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void sendsExactCall_data();
    void sendsExactCall();
    void absentServicesAreHarmless_data();
    void absentServicesAreHarmless();
    void logoffWithoutSessionManagerEndsSession_data();
    void logoffWithoutSessionManagerEndsSession();
    void refusedRequestsReportFalse();
    void asynchronousSendsExactCall_data();
    void asynchronousSendsExactCall();
    void asynchronousOutcomesComeLater();
    void switchUserUsesOwnSeat();
    void turnScreenOffWithoutDpmsIsHarmless();
    void turnScreenOffForcesDpmsOff_data();
    void turnScreenOffForcesDpmsOff();
    void turnScreenOffInWaylandSession_data();
    void turnScreenOffInWaylandSession();
    void powerSettingsStartsDesktopsProgram_data();
    void powerSettingsStartsDesktopsProgram();

private:
    std::unique_ptr<MockBus> m_bus;
};
