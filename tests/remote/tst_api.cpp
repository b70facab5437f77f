// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/datetimetext.h"
#include "core/daycount.h"
#include "remote/http/httpserver.h"
#include "remote/remoteapi.h"
#include "remote/remoteapppage.h"
#include "remote/remotesite.h"
#include "tests/fakes/fakeremotehost.h"
#include "tests/remote/rawclient.h"
#include "tests/remote/testlist.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

const QByteArray kAuth = "Authorization: Basic " + QByteArray("zol:kelp").toBase64() + "\r\n";
const QByteArray kHost = "Host: 127.0.0.1\r\n";
const QByteArray kJson = "Content-Type: application/json\r\n";

QByteArray request(const QByteArray& method, const QByteArray& path, const QByteArray& headers,
                   const QByteArray& body = {}) {
    QByteArray r = method + " " + path + " HTTP/1.1\r\n" + kHost + headers;
    if (!body.isEmpty())
        r += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return r + "\r\n" + body;
}

bool hasLine(const QByteArray& answer, const QByteArray& line) {
    for (const QByteArray& l : headerLines(answer))
        if (l.trimmed() == line)
            return true;
    return false;
}

} // namespace

// The JSON API and the phone page on the server with a fake host: who may
// call what, what the answers hold, what reaches the host.
class TestRemoteApi : public QObject {
    Q_OBJECT

    FakeRemoteHost* m_host = nullptr;
    RemoteSite* m_site = nullptr;
    HttpServer* m_server = nullptr;
    quint16 m_port = 0;

    QByteArray exchange(const QByteArray& bytes, QByteArray* early = nullptr) {
        RawClient c(m_port);
        if (early)
            m_host->beforeAction = [&c, early] { *early = c.peek(); };
        if (!c.send(bytes))
            return {};
        QByteArray a = c.answer();
        m_host->beforeAction = nullptr;
        return a;
    }

private slots:
    void init() {
        m_host = new FakeRemoteHost;
        m_host->fixedNow = QDateTime(QDate(2026, 12, 24), QTime(3, 4, 5));
        m_site = new RemoteSite(*m_host);
        m_server = new HttpServer;
        m_server->address = QStringLiteral("127.0.0.1");
        m_site->attach(*m_server);
        m_port = freeLoopbackPort();
        m_server->setPort(QString::number(m_port));
        m_server->start();
        QVERIFY(m_server->isListening());
    }

    void cleanup() {
        delete m_server;
        delete m_site;
        delete m_host;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Commands are POSTs that say they are no form; a page of another site
    // gets nothing run, nor does a GET.
    void calls_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QJsonObject>("json"); // empty: the answer is not JSON
        QTest::addColumn<QStringList>("asked");
        const QJsonObject lock{{"word", "lockworkstation"}, {"message", "Locking workstation"}};
        const QByteArray lockPath = "/api/command/lockworkstation";
        QTest::newRow("JSON body") << request("POST", lockPath, kAuth + kJson, "{}") << QByteArray("200 OK") << lock
                                   << QStringList{"lock"};
        QTest::newRow("JSON with a charset, from the page itself")
            << request("POST", lockPath,
                       kAuth + "Content-Type: Application/JSON; charset=utf-8\r\nSec-Fetch-Site: same-origin\r\n"
                               "Origin: http://127.0.0.1\r\n",
                       "{}")
            << QByteArray("200 OK") << lock << QStringList{"lock"};
        QTest::newRow("the API's header, no body") << request("POST", lockPath, kAuth + "X-Quellwatt: 1\r\n")
                                                   << QByteArray("200 OK") << lock << QStringList{"lock"};
        QTest::newRow("a plan") << request("POST", "/api/command/powerplan2", kAuth + kJson, "{}")
                                << QByteArray("200 OK")
                                << QJsonObject{{"word", "powerplan2"}, {"message", "Switching to Balanced power plan"}}
                                << QStringList{"plan2"};
        QTest::newRow("a word without an action")
            << request("POST", "/api/command/exec", kAuth + kJson, "{}") << QByteArray("200 OK")
            << QJsonObject{{"word", "exec"}, {"message", "Executing command"}} << QStringList{};
        const QJsonObject crossSite{{"error", "sent from a page of another site"}};
        QTest::newRow("a form of another site")
            << request("POST", lockPath,
                       kAuth + "Content-Type: application/x-www-form-urlencoded\r\nOrigin: http://evil.example\r\n"
                               "Sec-Fetch-Site: cross-site\r\n",
                       "a=b")
            << QByteArray("403 Forbidden") << crossSite << QStringList{};
        QTest::newRow("JSON from another site, an old browser")
            << request("POST", lockPath, kAuth + kJson + "Origin: http://evil.example\r\n", "{}")
            << QByteArray("403 Forbidden") << crossSite << QStringList{};
        const QJsonObject noForm{{"error", "send Content-Type: application/json or an X-Quellwatt header"}};
        QTest::newRow("a form, no origin told")
            << request("POST", lockPath, kAuth + "Content-Type: application/x-www-form-urlencoded\r\n", "a=b")
            << QByteArray("415 Unsupported Media Type") << noForm << QStringList{};
        QTest::newRow("text/plain, as a no-cors fetch may send")
            << request("POST", lockPath, kAuth + "Content-Type: text/plain\r\n", "{}")
            << QByteArray("415 Unsupported Media Type") << noForm << QStringList{};
        QTest::newRow("two content types")
            << request("POST", lockPath, kAuth + kJson + "Content-Type: text/plain\r\n", "{}")
            << QByteArray("415 Unsupported Media Type") << noForm << QStringList{};
        QTest::newRow("a GET of a command") << request("GET", lockPath, kAuth) << QByteArray("405 Method Not Allowed")
                                            << QJsonObject{{"error", "use POST"}} << QStringList{};
        QTest::newRow("a GET of the cancel")
            << request("GET", "/api/cancel", kAuth) << QByteArray("405 Method Not Allowed")
            << QJsonObject{{"error", "use POST"}} << QStringList{};
        QTest::newRow("a POST of the status")
            << request("POST", "/api/status", kAuth + kJson, "{}") << QByteArray("405 Method Not Allowed")
            << QJsonObject{{"error", "use GET"}} << QStringList{};
        const QJsonObject noCommand{{"error", "no such command"}};
        QTest::newRow("unknown word") << request("POST", "/api/command/reboot", kAuth + kJson, "{}")
                                      << QByteArray("404 Not Found") << noCommand << QStringList{};
        QTest::newRow("empty word") << request("POST", "/api/command/", kAuth + kJson, "{}")
                                    << QByteArray("404 Not Found") << noCommand << QStringList{};
        QTest::newRow("capital letter") << request("POST", "/api/command/Sleep", kAuth + kJson, "{}")
                                        << QByteArray("404 Not Found") << noCommand << QStringList{};
        QTest::newRow("unknown call") << request("POST", "/api/reboot", kAuth + kJson, "{}")
                                      << QByteArray("404 Not Found") << QJsonObject{{"error", "no such call"}}
                                      << QStringList{};
        QTest::newRow("unknown GET") << request("GET", "/api/", kAuth) << QByteArray("404 Not Found")
                                     << QJsonObject{{"error", "no such call"}} << QStringList{};
        QTest::newRow("a body too large")
            << request("POST", lockPath, kAuth + kJson, QByteArray(5000, ' ')) << QByteArray("413 Content Too Large")
            << QJsonObject{{"error", "the body is not read"}} << QStringList{};
        QTest::newRow("no credentials") << request("POST", lockPath, kJson, "{}") << QByteArray("401 Access Denied")
                                        << QJsonObject{} << QStringList{};
        QTest::newRow("a POST elsewhere, as before") << request("POST", "/command/shutdown", kAuth + kJson, "{}")
                                                     << QByteArray("404 Not Found") << QJsonObject{} << QStringList{};
        QTest::newRow("a screenshot, no screen")
            << request("POST", "/api/screenshot", kAuth + kJson, "{}") << QByteArray("503 Service Unavailable")
            << QJsonObject{{"error", "no screenshot can be taken: this session has no screen the program may read "
                                     "at once (an X11 session is needed)"}}
            << QStringList{"screenshot"};
        QTest::newRow("a screenshot from another site")
            << request("POST", "/api/screenshot", kAuth + kJson + "Origin: http://evil.example\r\n", "{}")
            << QByteArray("403 Forbidden") << crossSite << QStringList{};
        QTest::newRow("a screenshot by a form")
            << request("POST", "/api/screenshot", kAuth + "Content-Type: text/plain\r\n", "{}")
            << QByteArray("415 Unsupported Media Type") << noForm << QStringList{};
        QTest::newRow("a GET of the screenshot")
            << request("GET", "/api/screenshot", kAuth) << QByteArray("405 Method Not Allowed")
            << QJsonObject{{"error", "use POST"}} << QStringList{};
        QTest::newRow("a screenshot without credentials")
            << request("POST", "/api/screenshot", kJson, "{}") << QByteArray("401 Access Denied") << QJsonObject{}
            << QStringList{};
        QTest::newRow("cancel, nothing armed")
            << request("POST", "/api/cancel", kAuth + kJson, "{}") << QByteArray("200 OK")
            << QJsonObject{{"cancelled", false}} << QStringList{"cancel"};
    }

    void calls() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, status);
        QFETCH(QJsonObject, json);
        QFETCH(QStringList, asked);
        QByteArray early;
        const QByteArray a = exchange(bytes, &early);
        QCOMPARE(headerLines(a).value(0), "HTTP/1.1 " + status);
        if (!json.isEmpty()) {
            QVERIFY(hasLine(a, "Content-Type: application/json"));
            QCOMPARE(QJsonDocument::fromJson(bodyOf(a)).object(), json);
        }
        if (status.startsWith("405"))
            QVERIFY(hasLine(a, json.value("error").toString() == "use POST" ? "Allow: POST" : "Allow: GET"));
        QCOMPARE(m_host->asked(), asked);
        // The whole answer was at the client before the command began.
        if (!asked.isEmpty() && asked != QStringList{"cancel"} && asked != QStringList{"screenshot"})
            QCOMPARE(early, a);
    }

    // What a script or the phone page reads: the plan names as they are,
    // the task with its moment and time left, the battery as words and
    // numbers; text other than ASCII as \u escapes.
    void status() {
        m_host->params.pp_2 = QStringLiteral("Ausgewogen \u00e4 <b>");
        const QByteArray idle = exchange(request("GET", "/api/status", kAuth));
        QVERIFY(hasLine(idle, "Content-Type: application/json"));
        QVERIFY(bodyOf(idle).contains("Ausgewogen \\u00e4 <b>"));
        QJsonObject s = QJsonDocument::fromJson(bodyOf(idle)).object();
        QCOMPARE(s.value("server_time").toString(), dateTimeText(toDayCount(m_host->fixedNow)));
        QCOMPARE(s.value("plans").toArray(),
                 (QJsonArray{"Power Saver", QStringLiteral("Ausgewogen \u00e4 <b>"), "High Performance"}));
        QCOMPARE(s.value("task").toObject(), (QJsonObject{{"armed", false}}));
        QCOMPARE(s.value("battery").toObject().value("power_source").toString(), QStringLiteral("unknown"));

        const QDateTime due = m_host->fixedNow.addSecs(3 * 3600 + 62);
        m_host->fakeStatus.taskArmed = true;
        m_host->fakeStatus.taskCommand = QStringLiteral("zol shutdown");
        m_host->fakeStatus.taskMoment = toDayCount(due);
        platform::PowerStatus power;
        power.acLineStatus = platform::PowerStatus::kOnBattery;
        power.batteryFlag = platform::PowerStatus::kFlagCharging;
        power.batteryLifePercent = 85;
        power.batteryLifeTime = 7500;
        m_host->fakeStatus.power = power;
        s = QJsonDocument::fromJson(bodyOf(exchange(request("GET", "/api/status", kAuth)))).object();
        QCOMPARE(s.value("task").toObject(), (QJsonObject{{"armed", true},
                                                          {"command", "zol shutdown"},
                                                          {"moment", dateTimeText(toDayCount(due))},
                                                          {"moment_iso", "2026-12-24T06:05:07"},
                                                          {"left", "03:01:02 left"},
                                                          {"seconds_left", 3 * 3600 + 62}}));
        QCOMPARE(s.value("battery").toObject(), (QJsonObject{{"power_source", "battery"},
                                                             {"present", true},
                                                             {"percent", 85},
                                                             {"charging", true},
                                                             {"seconds_left", 7500}}));

        // The cancel ends the armed task and says so.
        const QByteArray cancel = exchange(request("POST", "/api/cancel", kAuth + "X-Quellwatt: yes\r\n"));
        QCOMPARE(QJsonDocument::fromJson(bodyOf(cancel)).object(), (QJsonObject{{"cancelled", true}}));
        QCOMPARE(m_host->asked(), QStringList{"cancel"});
    }

    // The picture goes out byte for byte as JPG, kept by no cache; a screen
    // that could not be read is said in words. Asked for again and again, the
    // screen is read once in kScreenshotReuseMs, every answer between the
    // same picture.
    void screenshot() {
        m_host->fakeScreenshot = {RemoteScreenshot::Outcome::Failed, {}};
        const QByteArray failed = exchange(request("POST", "/api/screenshot", kAuth + "X-Quellwatt: 1\r\n"));
        QCOMPARE(headerLines(failed).value(0), QByteArray("HTTP/1.1 503 Service Unavailable"));
        QCOMPARE(QJsonDocument::fromJson(bodyOf(failed)).object(),
                 (QJsonObject{{"error", "no screenshot could be taken: the screen was not read"}}));
        const QByteArray jpeg = QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x80\xe4\r\n\r\n\xff\xd9", 21);
        m_host->fakeScreenshot = {RemoteScreenshot::Outcome::Taken, jpeg};
        for (int n = 0; n < 20; ++n) {
            const QByteArray a = exchange(request("POST", "/api/screenshot", kAuth + kJson, "{}"));
            QCOMPARE(headerLines(a).value(0), QByteArray("HTTP/1.1 200 OK"));
            QVERIFY(hasLine(a, "Content-Type: image/jpeg"));
            QVERIFY(hasLine(a, "Content-Length: 21"));
            QVERIFY(hasLine(a, "Cache-Control: no-store"));
            QCOMPARE(bodyOf(a), jpeg);
        }
        QCOMPARE(m_host->asked(), (QStringList{"screenshot", "screenshot"}));
        QTest::qWait(RemoteApi::kScreenshotReuseMs + 50);
        QCOMPARE(headerLines(exchange(request("POST", "/api/screenshot", kAuth + kJson, "{}"))).value(0),
                 QByteArray("HTTP/1.1 200 OK"));
        QCOMPARE(m_host->asked(), (QStringList{"screenshot", "screenshot", "screenshot"}));
    }

    // The phone page: for a phone's width, never in another site's frame,
    // nothing from elsewhere; only with the password.
    void appPage() {
        const QByteArray a = exchange(request("GET", "/app", kAuth));
        QCOMPARE(headerLines(a).value(0), QByteArray("HTTP/1.1 200 OK"));
        QVERIFY(hasLine(a, "Content-Type: text/html"));
        QVERIFY(hasLine(a, "X-Frame-Options: DENY"));
        QVERIFY(hasLine(a, "Content-Security-Policy: default-src 'none'; script-src 'unsafe-inline'; style-src "
                           "'unsafe-inline'; connect-src 'self'; img-src 'self' blob:; frame-ancestors 'none'; "
                           "form-action 'none'; base-uri 'none'"));
        const QByteArray page = bodyOf(a);
        QCOMPARE(page, remoteAppPage().toUtf8());
        QVERIFY(page.contains("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"));
        QVERIFY(!page.contains("http:") && !page.contains("https:") && !page.contains("src="));
        QVERIFY(page.contains("prefers-color-scheme: dark"));
        QCOMPARE(headerLines(exchange(request("GET", "/app", QByteArray()))).value(0),
                 QByteArray("HTTP/1.1 401 Access Denied"));
        // Other paths beside it stay the fallback's.
        QCOMPARE(headerLines(exchange(request("GET", "/app/", kAuth))).value(0), QByteArray("HTTP/1.1 404 Not Found"));
    }
};

static RegisterTest<TestRemoteApi> registerTestRemoteApi;

#include "tst_api.moc"
