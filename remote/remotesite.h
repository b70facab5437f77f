#pragma once

#include "core/settings.h"
#include "remote/http/httpgetflag.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QHostAddress;
class RemoteHost;
struct PowerCommand;
class HttpConnection;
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
QString invalidCommandMessage();
// The balloon text of an address locked out for lockMs after wrong passwords.
QString lockOutMessage(const QHostAddress& address, qint64 lockMs);

class RemoteSite {
public:
    explicit RemoteSite(RemoteHost& host);

    // The server's onGetDocument.
    void httpGetDocument(HttpConnection& client, HttpGetFlag& flags);
    // The server's onAuthGetPassword: web_pass for web_user (exact case).
    void httpAuthGetPassword(HttpConnection& client, std::optional<QString>& password);

    void sendRemoteMenu(HttpConnection& client, HttpGetFlag& flags); // (sendremotemenu)
    // Sets hg403 (the server's 403 page) for a request made by another site;
    // answers a navigation that shows nothing of where it came from with
    // the confirmation page, unless it carries that page's token.
    void processRemoteCommand(HttpConnection& client, HttpGetFlag& flags); // (processremotecommand)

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
