// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/remotesite.h"

#include "core/datetimetext.h"
#include "core/daycount.h"
#include "core/logcategories.h"
#include "power/powercommands.h"
#include "power/powerplans.h"
#include "remote/http/crosssite.h"
#include "remote/http/httpserver.h"
#include "remote/remoteapppage.h"
#include "remote/remotehost.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringList>

#include <iterator>
#include <vector>

namespace {

// Both pages: their lines joined by CR LF, none after the last.
QString joinLines(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n"));
}

// The first eight lines of both pages.
QStringList pageStart(const QString& title, const QString& heading, const QString& serverTime) {
    return {
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<title>") + title + QStringLiteral("</title>"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html\">"),
        QStringLiteral("</head>"),
        QStringLiteral("<body bgcolor=\"#FFFFFF\" text=\"#000000\">"),
        QStringLiteral("<h1>") + heading + QStringLiteral("</h1>"),
        QStringLiteral("<p>Server time: ") + serverTime + QStringLiteral("</p>"),
    };
}

const QByteArray kCommandPrefix = "/command/";
const QByteArray kNoCache = "Pragma: no-cache\r\nExpires: -1\r\n";
// The confirmation page is never shown inside another site's frame, where
// that site could lead the user's click onto its link.
const QByteArray kNoFrames = "X-Frame-Options: DENY\r\nContent-Security-Policy: frame-ancestors 'none'\r\n";

const std::vector<RemoteCommand>& commands() {
    static const std::vector<RemoteCommand> table = [] {
        std::vector<RemoteCommand> rows;
        for (const PowerCommand& command : powerCommands())
            if (command.remoteWord)
                rows.push_back({command.remoteWord, command.remoteMessage, 0, &command, nullptr});
        const RemoteCommand own[] = {
            {"powerplan1", nullptr, 1, nullptr, [](RemoteHost& h) { h.switchPlan(1); }},
            {"powerplan2", nullptr, 2, nullptr, [](RemoteHost& h) { h.switchPlan(2); }},
            {"powerplan3", nullptr, 3, nullptr, [](RemoteHost& h) { h.switchPlan(3); }},
            {"screenshot", "Getting screenshot", 0, nullptr, nullptr},
            {"exec", "Executing command", 0, nullptr, nullptr},
            {"stopserver", "Stopping web server", 0, nullptr, nullptr},
            {"exit", "Exiting ZOL", 0, nullptr, [](RemoteHost& h) { h.exitProgram(); }},
        };
        rows.insert(rows.end(), std::begin(own), std::end(own));
        return rows;
    }();
    return table;
}

} // namespace

QString remoteMenuPage(const QString& serverTime, const Settings& params) {
    return joinLines(
        pageStart(QStringLiteral("Quellwatt remote menu"), QStringLiteral("Quellwatt menu"), serverTime) +
        QStringList{
            QStringLiteral("<h2>Power menu</h2>"),
            QStringLiteral("<table width=\"500\" border=\"0\">"),
            QStringLiteral("  <tr>"),
            QStringLiteral("    <td width=\"33%\"><a href=\"/command/shutdown\">Shutdown</a><br>"),
            QStringLiteral("      <a href=\"/command/restart\">Restart</a><br>"),
            QStringLiteral("      <a href=\"/command/sleep\">Sleep</a><br>"),
            QStringLiteral("      <a href=\"/command/hibernate\">Hibernate</a><br>"),
            QStringLiteral("      <a href=\"/command/turnscreenoff\"></a></td>"),
            QStringLiteral("    <td width=\"33%\"><a href=\"/command/turnscreenoff\">Turn screen off</a><br>"),
            QStringLiteral("      <a href=\"/command/lockworkstation\">Lock workstation</a><br>"),
            QStringLiteral("      <a href=\"/command/switchuser\">Switch user</a><br>"),
            QStringLiteral("      <a href=\"/command/logoff\">Logoff</a><br>"),
            QStringLiteral("      <a href=\"/command/forceshutdown\"></a></td>"),
            QStringLiteral("    <td width=\"33%\">"),
            QStringLiteral("      <p><a href=\"/command/forceshutdown\">Force shutdown</a><br>"),
            QStringLiteral("        <a href=\"/command/forcerestart\">Force restart</a><br>"),
            QStringLiteral("        <a href=\"/command/forcelogoff\">Force logoff</a><br>"),
            QStringLiteral("        <a href=\"/command/abortshutdown\">Abort shutdown</a></p>"),
            QStringLiteral("      </td>"),
            QStringLiteral("  </tr>"),
            QStringLiteral("</table>"),
            QStringLiteral("<h2>Power plans</h2>"),
            QStringLiteral("<table width=\"500\" border=\"0\">"),
            QStringLiteral("  <tr>"),
            QStringLiteral("    <td width=\"33%\"><a href=\"/command/powerplan1\">") + params.pp_1 +
                QStringLiteral("</a></td>"),
            QStringLiteral("    <td width=\"33%\">"),
            QStringLiteral("      <p><a href=\"/command/powerplan2\">") + params.pp_2 + QStringLiteral("</a></p>"),
            QStringLiteral("      </td>"),
            QStringLiteral("    <td width=\"33%\">"),
            QStringLiteral("      <p><a href=\"/command/powerplan3\">") + params.pp_3 + QStringLiteral("</a></p>"),
            QStringLiteral("    </td>"),
            QStringLiteral("  </tr>"),
            QStringLiteral("</table>"),
            QStringLiteral("<h2>Misc</h2>"),
            QStringLiteral("<p>  <a href=\"/command/exit\">Exit Quellwatt (disables further remote control)</a></p>"),
            QStringLiteral("<p>&nbsp;</p>"),
            QStringLiteral("<p>&nbsp;</p>"),
            QStringLiteral("</body>"),
            QStringLiteral("</html>"),
        });
}

QString remoteCommandPage(const QString& serverTime, const QString& message) {
    const QString title = QStringLiteral("Quellwatt command processor");
    return joinLines(pageStart(title, title, serverTime) +
                     QStringList{
                         QStringLiteral("<p>Peocess: <b>") + message + QStringLiteral("</b></p>"),
                         QStringLiteral("<p><a href=\"/\">Go to main menu</a></p>"),
                         QStringLiteral("</body>"),
                         QStringLiteral("</html>"),
                     });
}

QString remoteConfirmPage(const QString& serverTime, const QByteArray& word, const QByteArray& token) {
    const QString title = QStringLiteral("Quellwatt command processor");
    const QString command = QString::fromLatin1(word);
    return joinLines(pageStart(title, title, serverTime) +
                     QStringList{
                         QStringLiteral("<p><a href=\"/command/") + command + QStringLiteral("?token=") +
                             QString::fromLatin1(token) + QStringLiteral("\">Run ") + command +
                             QStringLiteral("?</a></p>"),
                         QStringLiteral("</body>"),
                         QStringLiteral("</html>"),
                     });
}

const RemoteCommand* findRemoteCommand(const QByteArray& word) {
    for (const RemoteCommand& c : commands())
        if (word == c.word)
            return &c;
    return nullptr;
}

QString remoteCommandMessage(const RemoteCommand& command, const Settings& params) {
    // A plan's name as it is at this moment.
    if (command.plan != 0)
        return QStringLiteral("Switching to ") + PowerPlans::planName(params, command.plan - 1) +
               QStringLiteral(" power plan");
    return QString::fromLatin1(command.message);
}

void runRemoteCommand(const RemoteCommand& command, RemoteHost& host) {
    if (command.power)
        command.power->run(host.powerActions());
    else if (command.action)
        command.action(host);
}

// Shown in a balloon on the desktop, so in the user's language (the pages
// stay English).
QString lockOutMessage(const QHostAddress& address, qint64 lockMs) {
    const qint64 minutes = (lockMs + 59999) / 60000;
    const QString forTime = minutes == 1 ? QCoreApplication::translate("RemoteSite", "a minute")
                                         : QCoreApplication::translate("RemoteSite", "%1 minutes").arg(minutes);
    return QCoreApplication::translate("RemoteSite",
                                       "Remote control: %1 wrong passwords from %2. Its requests are refused for %3.")
        .arg(LoginLockout::kMaxFailures)
        .arg(address.toString(), forTime);
}

QString invalidCommandMessage() {
    return QStringLiteral("Invalid command, try again from the main menu");
}

RemoteSite::RemoteSite(RemoteHost& host) : m_host(host), m_api(host) {}

QString RemoteSite::serverTime() {
    // The real clock's second, read without the local time zone's cost.
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    if (second != m_timeSecond) {
        m_timeSecond = second;
        m_timeText = dateTimeText(toDayCount(m_host.now()));
    }
    return m_timeText;
}

HttpResponse RemoteSite::httpGetDocument(const HttpRequest& request, HttpGetFlag flags) {
    if (flags == hg401)
        return httpFlagAnswer(flags);
    if (request.head.path == "/")
        return sendRemoteMenu();
    if (request.head.path.startsWith(kCommandPrefix))
        return processRemoteCommand(request);
    if (request.head.path == "/app")
        return HttpResponse::page(QByteArray(), QByteArray(), kNoCache + kAppPageHeaders, remoteAppPage());
    if (request.head.path.startsWith(RemoteApi::kApiPrefix))
        return m_api.get(request);
    return httpFlagAnswer(flags);
}

HttpResponse RemoteSite::httpPostDocument(const HttpRequest& request, HttpGetFlag flags) {
    if (flags != hg401 && request.head.path.startsWith(RemoteApi::kApiPrefix))
        return m_api.post(request);
    return httpFlagAnswer(flags);
}

void RemoteSite::httpAuthGetPassword(const QString& user, std::optional<QString>& password) {
    const Settings& p = m_host.currentSettings();
    if (user == p.web_user)
        password = p.web_pass;
}

HttpResponse RemoteSite::sendRemoteMenu() {
    const QString time = serverTime();
    const Settings& p = m_host.currentSettings();
    const QStringList shown{time, p.pp_1, p.pp_2, p.pp_3};
    if (shown != m_menuShows) {
        m_menu = remoteMenuPage(time, p);
        m_menuShows = shown;
    }
    return HttpResponse::page(QByteArray(), QByteArray(), kNoCache, m_menu);
}

HttpResponse RemoteSite::processRemoteCommand(const HttpRequest& request) {
    const QByteArrayList& header = request.head.headerLines;
    // A page elsewhere must not run a command with the credentials the
    // user's browser keeps for this server (a link followed, an image).
    if (crossSiteRequest(header, request.tls)) {
        qCDebug(lcRemote, "%s refused: sent from a page of another site (403)", request.head.path.constData());
        return httpFlagAnswer(hg403);
    }
    const QByteArray word = request.head.path.mid(kCommandPrefix.size());
    const RemoteCommand* command = findRemoteCommand(word);
    // A link on a page elsewhere that sends no Referer, to an address the
    // browser sends no Sec-Fetch-Site to (the machine's LAN address), looks
    // like the user's own click: the user is asked first, by a page whose
    // link carries a token that no other page can know.
    const bool tokened = command && takeToken(word, request.head.params);
    if (command && !tokened && pageNavigation(header) && !sameOriginRequest(header, request.tls))
        return HttpResponse::page(QByteArray(), QByteArray(), kNoCache + kNoFrames,
                                  remoteConfirmPage(serverTime(), word, issueToken(word)));
    if (!command)
        qCDebug(lcRemote, "%s: no such command", request.head.path.constData());
    const QString message =
        command ? remoteCommandMessage(*command, m_host.currentSettings()) : invalidCommandMessage();
    HttpResponse page =
        HttpResponse::page(QByteArray(), QByteArray(), kNoCache, remoteCommandPage(serverTime(), message));
    // The page goes out before the action: a shutdown may never return.
    if (command && (command->power || command->action))
        page.afterSent = [this, command] { runRemoteCommand(*command, m_host); };
    return page;
}

QByteArray RemoteSite::issueToken(const QByteArray& word) {
    const qint64 now = m_host.now().toMSecsSinceEpoch();
    std::erase_if(m_tokens, [now](const CommandToken& t) { return t.expiresMs <= now; });
    if (m_tokens.size() >= size_t(kMaxTokens))
        m_tokens.erase(m_tokens.begin());
    QByteArray token(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(token.data()), 4);
    token = token.toHex();
    m_tokens.push_back({token, word, now + kTokenLifeMs});
    return token;
}

bool RemoteSite::takeToken(const QByteArray& word, const QByteArray& params) {
    const qint64 now = m_host.now().toMSecsSinceEpoch();
    for (const QByteArray& param : params.split('&')) {
        if (!param.startsWith("token="))
            continue;
        const QByteArray token = param.mid(6);
        for (auto it = m_tokens.begin(); it != m_tokens.end(); ++it) {
            if (it->token == token && it->word == word && it->expiresMs > now) {
                m_tokens.erase(it);
                return true;
            }
        }
    }
    return false;
}

void RemoteSite::attach(HttpServer& server) {
    server.onGetDocument = [this](const HttpRequest& r, HttpGetFlag f) { return httpGetDocument(r, f); };
    server.onPostDocument = [this](const HttpRequest& r, HttpGetFlag f) { return httpPostDocument(r, f); };
    server.onAuthGetPassword = [this](const QString& u, std::optional<QString>& p) { httpAuthGetPassword(u, p); };
    server.webHosts = [this] { return m_host.currentSettings().web_hosts; };
    server.onLockOut = [this](const QHostAddress& address, qint64 lockMs) {
        m_host.showBalloon(QStringLiteral("Quellwatt"), lockOutMessage(address, lockMs));
    };
}
