// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "remote/http/httpserver.h"
#include "remote/remoteserver.h"
#include "remote/remotesite.h"

class RemoteHost;

// The remote-control server: the HTTP server with the site that answers its
// pages, acting on `host`. The module's entry point makes one.
class RemoteService : public RemoteServer {
public:
    explicit RemoteService(RemoteHost& host);

    QString port() const override { return m_http.port(); }
    void setPort(const QString& port) override { m_http.setPort(port); }
    void start() override { m_http.start(); }
    void stop() override { m_http.stop(); }

    HttpServer& http() { return m_http; }

private:
    HttpServer m_http;
    RemoteSite m_site;
};
