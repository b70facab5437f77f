// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayList>
#include <QString>
#include <QStringList>

// Whether a request names this server in its Host header. A page whose own
// host name was made to resolve to this machine (DNS rebinding) is, for the
// browser, on its own site: it may send any credentials it likes and read
// the answers. Such a request still carries the page's host name, so only
// the names this machine goes by are served, as Transmission's
// rpc-host-whitelist and Syncthing's host check do: an IP literal (v4 or
// v6), "localhost", the machine's host name (bare, with ".local" or with its
// domain) and the names of the setting web_hosts.
enum class HostVerdict {
    Served,
    Misdirected, // another name: 421, nothing runs
    Bad,         // HTTP/1.1 without Host, two Host lines, or no host in it: 400 (RFC 9112, 3.2)
};

class HostCheck {
public:
    // The machine's own names, from its host name and domain (QHostInfo).
    HostCheck();
    // The names given here instead (tests): the host name, then the domain.
    HostCheck(const QString& hostName, const QString& domain);

    // versionNumber 10 is HTTP/1.0, which may come without a Host line.
    // webHosts: the setting web_hosts, names separated by commas.
    HostVerdict verdict(const QByteArrayList& headerLines, int versionNumber, const QString& webHosts) const;

    // The host part of a Host value (without port or brackets), lower-case;
    // empty when the value is no host[:port].
    static QString hostOf(const QByteArray& value);

    const QStringList& ownNames() const { return m_ownNames; }

private:
    QStringList m_ownNames; // lower-case
};
