// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "remote/remoteserver.h"

#include <functional>
#include <memory>

class RemoteHost;

// The tray program's remote-control server: the port is kept here until the
// server first starts, which loads libzol_remote.so (beside zol, or in the
// install's library folder) and makes the real server, kept for the rest of
// the run. Qt Network is loaded with it, so a program whose server never
// starts does not load it.
class RemoteServerLoader : public RemoteServer {
public:
    explicit RemoteServerLoader(RemoteHost& host);
    ~RemoteServerLoader() override;

    QString port() const override;
    void setPort(const QString& port) override;
    // Throws HttpServerError also when the module can't be loaded.
    void start() override;
    void stop() override;

    // Runs first in every start (the start-up's and the configuration's
    // Start): the tray program gives the server a password of its own
    // there while web_pass holds the default every install shares.
    std::function<void()> beforeStart;

private:
    void load();

    RemoteHost& m_host;
    QString m_port = QStringLiteral("0");
    std::unique_ptr<RemoteServer> m_server;
};
