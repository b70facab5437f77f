// SPDX-License-Identifier: GPL-3.0-or-later
// A small program for tests and benchmarks of the remote control: the real
// server, pages and power actions (on whatever buses the environment names,
// normally a mock logind), without the tray program around them.
//
//     remote_testhost PORT [DOCDIR]
//
// Listens on 127.0.0.1:PORT (answering also to the names in ZOL_WEB_HOSTS,
// as the setting web_hosts; TLS too with ZOL_TESTHOST_TLS naming the folder
// of its key and certificate), prints "listening PORT" once it does, then
// (with ZOL_TESTHOST_TRACE set) "GET <path> <scheme>" for each GET request ("-" when not authenticated,
// else the scheme that admitted it; never the credentials) and "balloon <title>: <text>"
// for a balloon; "plan N" for a plan switch, and ends on the "exit" command or SIGTERM.

#include "app/settingsstore.h"
#include "power/poweractions.h"
#include "remote/http/httpserver.h"
#include "remote/remotehost.h"
#include "remote/remotesite.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct TestHost : RemoteHost {
    std::unique_ptr<PowerActions> actions = makePowerActions();
    Settings params;

    // The program's defaults: user "zol", password "kelp" (or ZOL_WEB_PASS),
    // the plan names.
    TestHost() {
        ScheduledTask timerInfo;
        defaultParams(params, timerInfo, 0.0);
        params.web_hosts = qEnvironmentVariable("ZOL_WEB_HOSTS");
        params.web_pass = qEnvironmentVariable("ZOL_WEB_PASS", params.web_pass);
    }
    PowerActions& powerActions() override { return *actions; }
    void switchPlan(int plan) override {
        std::printf("plan %d\n", plan);
        std::fflush(stdout);
    }
    void exitProgram() override { QCoreApplication::quit(); }
    const Settings& currentSettings() const override { return params; }
    bool trace = qEnvironmentVariableIsSet("ZOL_TESTHOST_TRACE");
    void showBalloon(const QString& title, const QString& text) override {
        if (!trace)
            return;
        std::printf("balloon %s: %s\n", title.toUtf8().constData(), text.toUtf8().constData());
        std::fflush(stdout);
    }
};

int signalPipe[2];

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PORT [DOCDIR]\n", argv[0]);
        return 2;
    }
    // SIGTERM ends the event loop cleanly.
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe);
    std::signal(SIGTERM, [](int) { (void)!::write(signalPipe[0], "x", 1); });
    QSocketNotifier onSignal(signalPipe[1], QSocketNotifier::Read);
    QObject::connect(&onSignal, &QSocketNotifier::activated, &app, &QCoreApplication::quit);

    TestHost host;
    RemoteSite site(host);
    HttpServer server;
    server.address = QStringLiteral("127.0.0.1");
    if (argc > 2)
        server.docDir = QString::fromLocal8Bit(argv[2]);
    // HTTPS beside HTTP, the key and certificate kept in this folder.
    server.tlsFolder = qEnvironmentVariable("ZOL_TESTHOST_TLS");
    site.attach(server);
    const bool trace = qEnvironmentVariableIsSet("ZOL_TESTHOST_TRACE");
    server.onGetDocument = [&site, trace](const HttpRequest& request, HttpGetFlag flags) {
        if (!trace)
            return site.httpGetDocument(request, flags);
        // Preset hg401: the request is not authenticated.
        QByteArray scheme = "-";
        for (const QByteArray& line : request.head.headerLines)
            if (flags != hg401 && line.toLower().startsWith("authorization:"))
                scheme = line.mid(14).trimmed().split(' ').first();
        std::printf("GET %s %s\n", request.head.path.constData(), scheme.constData());
        std::fflush(stdout);
        return site.httpGetDocument(request, flags);
    };
    server.setPort(QString::fromLatin1(argv[1]));
    try {
        server.start();
    } catch (const HttpServerError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("listening %s\n", argv[1]);
    std::fflush(stdout);
    return app.exec();
}
