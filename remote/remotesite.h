// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/settings.h"
#include "remote/http/httpgetflag.h"
#include "remote/http/httprequesthandler.h"
#include "remote/remoteapi.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QHostAddress;
class RemoteHost;
struct PowerCommand;
class HttpServer;

// The remote-control site: the menu page at "/", the command processor at
// "/command/<word>", and the password look-up of the server's
// authentication. Every other path is left to the server's fallback.

// The page texts, from the values they show.
QString remoteMenuPage(const QString& serverTime, const Settings& params);
QString remoteCommandPage(const QString& serverTime, const QString& message);
// The page that asks "Run <word>?" before a command a page elsewhere may
// have sent the browser to: one link, to the command with its token.
QString remoteConfirmPage(const QString& serverTime, const QByteArray& word, const QByteArray& token);

// One row of the command table: the power commands offered remotely, then
// the remote site's own words.
struct RemoteCommand {
    const char* word;
    const char* message;              // nullptr for the plan switches
    int plan;                         // 1..3 for "powerplan1".."powerplan3"
    const PowerCommand* power;        // a power command, carried out as its verb is
    void (*action)(RemoteHost& host); // otherwise this; nullptr: nothing is carried out
};

// The row of a command word (exact, case-sensitive), or nullptr.
const RemoteCommand* findRemoteCommand(const QByteArray& word);
QString remoteCommandMessage(const RemoteCommand& command, const Settings& params);
// Carries the row's action out: its power command, as its verb does, or its
// own action; nothing for the words without one.
void runRemoteCommand(const RemoteCommand& command, RemoteHost& host);
QString invalidCommandMessage();
// The balloon text of an address locked out for lockMs after wrong passwords.
QString lockOutMessage(const QHostAddress& address, qint64 lockMs);

class RemoteSite {
public:
    explicit RemoteSite(RemoteHost& host);

    // The server's onGetDocument: the menu at "/", the commands under
    // "/command/", the phone page at "/app", the API's GETs under "/api/",
    // else the server's own answer for `flags`.
    HttpResponse httpGetDocument(const HttpRequest& request, HttpGetFlag flags);
    // The server's onPostDocument: the API's POSTs, else the server's own
    // answer for `flags`.
    HttpResponse httpPostDocument(const HttpRequest& request, HttpGetFlag flags);
    // The server's onAuthGetPassword: web_pass for web_user (exact case).
    void httpAuthGetPassword(const QString& user, std::optional<QString>& password);

    HttpResponse sendRemoteMenu(); // (sendremotemenu)
    // The command page, with the command to run once it is sent; the
    // server's 403 page (hg403) for a request made by another site; the
    // confirmation page for a navigation that shows nothing of where it
    // came from, unless it carries that page's token.
    HttpResponse processRemoteCommand(const HttpRequest& request); // (processremotecommand)

    // Connects both events of `server` to this site.
    void attach(HttpServer& server);

    // A token of the confirmation page is good for one request within this.
    static constexpr qint64 kTokenLifeMs = 60 * 1000;
    // Tokens kept at most; a new one beyond them drops the oldest.
    static constexpr int kMaxTokens = 16;

private:
    QString serverTime();
    QByteArray issueToken(const QByteArray& word);
    // True, and the token used up, when `params` carry a live token for `word`.
    bool takeToken(const QByteArray& word, const QByteArray& params);

    RemoteHost& m_host;
    RemoteApi m_api;
    struct CommandToken {
        QByteArray token, word;
        qint64 expiresMs;
    };
    std::vector<CommandToken> m_tokens; // oldest first
    // The time text changes once a second, and with it the menu page: both
    // are made again only when the second (or a plan name) has changed.
    qint64 m_timeSecond = -1;
    QString m_timeText;
    QString m_menu;
    QStringList m_menuShows; // the time and plan names m_menu shows
};
