// SPDX-License-Identifier: GPL-3.0-or-later

#include "config/configfields.h"
#include "platform/socket.h"
#include "remote/http/tlsfingerprint.h"
#include "remote/http/tlsidentity.h"
#include "remote/remoteservice.h"
#include "tests/config/configrig.h"
#include "tests/fakes/fakeremotehost.h"
#include "tests/support/testrunner.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A port nothing listens on now.
int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool answers(int port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(2000);
}

} // namespace

// The RemoteControl page's Start, Stop and Test act on the real server at
// once, on the port field's value; the setting changes only with OK.
class TestConfigServer : public QObject {
    Q_OBJECT
private slots:
    void startStopTest();
    void startOnAPortInUse();
    void openedWhileRunning();
    void focusGoesToTheButtonThatUndoes();
    void qrCodeOfThePhonePage();
    void tlsFingerprintShown();
    void mqttTestTellsTheOutcome();
};

// The text zbarimg reads from the QR code in `image`.
QString decodedQr(const QImage& image) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("qr.png"));
    if (!image.save(file))
        return QStringLiteral("(not saved)");
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    if (!zbar.waitForFinished(10000))
        return QStringLiteral("(zbarimg: %1)").arg(zbar.errorString());
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

struct ServerRig : ConfigRig {
    FakeRemoteHost host;
    RemoteService service{host};
    HttpServer& server = service.http();
    QPushButton *start = nullptr, *stop = nullptr, *test = nullptr;
    QSpinBox* port = nullptr;

    ServerRig() { server.address = QStringLiteral("127.0.0.1"); }
    void openPage() {
        ConfigServices s = services();
        s.server = &service;
        open(s);
        field<QTabWidget>("ConfigP")->setCurrentWidget(dialog->findChild<QWidget*>("RemoteP"));
        start = field<QPushButton>("b_webstart");
        stop = field<QPushButton>("b_webstop");
        test = field<QPushButton>("b_webtest");
        port = field<QSpinBox>("e_web_port");
    }
    void typePort(int number) {
        port->setFocus();
        QTest::keyClick(port, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(port, QString::number(number));
    }
};

void TestConfigServer::startStopTest() {
    ServerRig rig;
    rig.openPage();
    QVERIFY(rig.start->isEnabled() && !rig.stop->isEnabled() && !rig.test->isEnabled());
    const int port = freePort();
    rig.typePort(port);
    QTest::mouseClick(rig.start, Qt::LeftButton);
    QVERIFY(rig.prompts.errors.isEmpty());
    QCOMPARE(rig.server.port(), QString::number(port));
    QVERIFY(rig.server.isListening());
    QVERIFY(answers(port));
    QVERIFY(!rig.start->isEnabled() && rig.stop->isEnabled() && rig.test->isEnabled());
    QTest::mouseClick(rig.test, Qt::LeftButton);
    QCOMPARE(rig.prompts.urls, QStringList{QStringLiteral("http://localhost:%1/").arg(port)});
    QCOMPARE(rig.params.web_port, QStringLiteral("8080"));

    QTest::mouseClick(rig.stop, Qt::LeftButton);
    QCOMPARE(rig.server.port(), QStringLiteral("0"));
    QVERIFY(!rig.server.isListening());
    QVERIFY(rig.start->isEnabled() && !rig.stop->isEnabled() && !rig.test->isEnabled());

    // Port 80 is left out of the test page's address.
    rig.typePort(80);
    QTest::keyClick(rig.port, Qt::Key_Tab);
    rig.stop->setEnabled(true);
    rig.test->setEnabled(true);
    QTest::mouseClick(rig.test, Qt::LeftButton);
    QCOMPARE(rig.prompts.urls.last(), QStringLiteral("http://localhost/"));
    // Confirming does not restart the server.
    QTest::mouseClick(rig.field<QPushButton>("bcancel"), Qt::LeftButton);
    QCOMPARE(rig.params.web_port, QStringLiteral("8080"));
    QVERIFY(!rig.server.isListening());
}

// Start while another program holds the port: the socket's error, Start
// stays enabled, the server stopped.
void TestConfigServer::startOnAPortInUse() {
    ServerRig rig;
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
    rig.openPage();
    rig.typePort(holder.serverPort());
    QTest::mouseClick(rig.start, Qt::LeftButton);
    QCOMPARE(rig.prompts.errors.size(), 1);
    QVERIFY2(rig.prompts.errors[0].endsWith(" (#98 in Bind)"), qPrintable(rig.prompts.errors[0]));
    QCOMPARE(rig.server.port(), QStringLiteral("0"));
    QVERIFY(rig.start->isEnabled() && !rig.stop->isEnabled() && !rig.test->isEnabled());
}

void TestConfigServer::openedWhileRunning() {
    ServerRig rig;
    rig.server.setPort(QString::number(freePort()));
    rig.server.start();
    rig.openPage();
    QVERIFY(!rig.start->isEnabled() && rig.stop->isEnabled() && rig.test->isEnabled());
}

// Start and Stop pressed from the keyboard: the focus goes to the button
// that became enabled (not on to Help, which Enter would then open).
void TestConfigServer::focusGoesToTheButtonThatUndoes() {
    ServerRig rig;
    rig.openPage();
    rig.typePort(freePort());
    rig.start->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rig.start, Qt::Key_Space);
    QVERIFY(rig.server.isListening());
    QCOMPARE(QApplication::focusWidget(), rig.stop);
    QTest::keyClick(rig.stop, Qt::Key_Space);
    QVERIFY(!rig.server.isListening());
    QCOMPARE(QApplication::focusWidget(), rig.start);
    QVERIFY(rig.prompts.errors.isEmpty());
}

static RegisterTest<TestConfigServer> registered;
// The RemoteControl page shows the phone page's address on this network in
// text and as a QR code a phone reads, following the port field.
void TestConfigServer::qrCodeOfThePhonePage() {
    ServerRig rig;
    rig.openPage();
    auto* qr = rig.field<QLabel>("l_web_qr");
    auto* url = rig.field<QLabel>("l_web_url");
    const QString address = QString::fromStdString(platform::lanAddress());
    if (address.isEmpty()) {
        QVERIFY(qr->pixmap().isNull());
        QVERIFY2(url->text().contains(QStringLiteral("no network address")), qPrintable(url->text()));
        QSKIP("this machine has no network address besides the loopback");
    }
    for (const int port : {8080, 8181}) {
        rig.typePort(port);
        const QString expected = QStringLiteral("https://%1:%2/app").arg(address).arg(port);
        QCOMPARE(remoteAppUrl(address, port), expected);
        QVERIFY2(url->text().endsWith(QLatin1Char('\n') + expected), qPrintable(url->text()));
        QCOMPARE(decodedQr(qr->pixmap().toImage()), expected);
        QVERIFY(qr->accessibleName().contains(expected));
    }
}

// Beside the address, the fingerprint of the certificate the server makes
// at its first start, as a browser shows it for the https address.
void TestConfigServer::tlsFingerprintShown() {
    // The test runner's own settings folder; an earlier start made one.
    QFile::remove(remoteTlsFolder() + QLatin1Char('/') + QLatin1String(kTlsIdentityFile));
    ServerRig rig;
    rig.openPage();
    auto* label = rig.field<QLabel>("l_web_tls");
    QVERIFY2(label->text().contains(QStringLiteral("made when the server first starts")), qPrintable(label->text()));
    rig.typePort(freePort());
    QTest::mouseClick(rig.start, Qt::LeftButton);
    QVERIFY(rig.server.isListening());
    const QString fingerprint = rig.server.tlsFingerprint();
    QCOMPARE(fingerprint.size(), 32 * 3 - 1);
    QCOMPARE(keptTlsFingerprint(), fingerprint);
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[1] + lines[2], fingerprint);
    // A certificate the server renews while the page is open (a new file
    // renamed over the old one) shows at once.
    QString error;
    const auto renewed = makeTlsIdentity({QStringLiteral("localhost")}, QDateTime::currentDateTimeUtc(), 365, error);
    QVERIFY2(renewed, qPrintable(error));
    const QString path = remoteTlsFolder() + QLatin1Char('/') + QLatin1String(kTlsIdentityFile);
    QFile next(path + QStringLiteral(".new"));
    QVERIFY(next.open(QIODevice::WriteOnly));
    next.write(tlsIdentityPem(*renewed));
    next.close();
    QFile::remove(path);
    QVERIFY(next.rename(path));
    const QString renewedFingerprint = pemCertificateFingerprint(renewed->certificate.toPem());
    QTRY_COMPARE_WITH_TIMEOUT(label->text().split(QLatin1Char('\n')).mid(1).join(QString()), renewedFingerprint, 5000);
    QTest::mouseClick(rig.stop, Qt::LeftButton);
}

// The home automation section's Test tries the fields as they are, saved or
// not, and says what came of it.
void TestConfigServer::mqttTestTellsTheOutcome() {
    ServerRig rig;
    rig.openPage();
    auto* test = rig.field<QPushButton>("b_mqtttest");
    auto* state = rig.field<QLabel>("l_mqtt_state");
    QTest::mouseClick(test, Qt::LeftButton);
    QVERIFY2(state->text().startsWith(QStringLiteral("No broker")), qPrintable(state->text()));
    const int port = freePort(); // nothing listens there
    auto* host = rig.field<QLineEdit>("e_mqtt_host");
    host->setText(QStringLiteral("127.0.0.1"));
    rig.field<QSpinBox>("e_mqtt_port")->setValue(port);
    QTest::mouseClick(test, Qt::LeftButton);
    const QString refused = QStringLiteral("Could not connect to 127.0.0.1:%1").arg(port);
    QTRY_VERIFY2_WITH_TIMEOUT(state->text().startsWith(refused), qPrintable(state->text()), 10000);
    QVERIFY(test->isEnabled());
    QVERIFY(rig.params.mqtt_host.isEmpty());
}

#include "tst_configserver.moc"
