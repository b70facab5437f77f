#pragma once

#include "core/settings.h"
#include "remote/httpgetflag.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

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
    // Sets hg403 (the server's 403 page) for a request made by another site.
    void processRemoteCommand(HttpConnection& client, HttpGetFlag& flags); // (processremotecommand)

    // Connects both events of `server` to this site.
    void attach(HttpServer& server);

private:
    QString serverTime();
    RemoteHost& m_host;
    // The time text changes once a second, and with it the menu page: both
    // are made again only when the second (or a plan name) has changed.
    qint64 m_timeSecond = -1;
    QString m_timeText;
    QString m_menu;
    QStringList m_menuShows; // the time and plan names m_menu shows
};
