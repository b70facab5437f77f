#include "remote/remotemodule.h"

#include "remote/httpserver.h"
#include "remote/remotesite.h"

namespace {

// The server with the site that answers its pages.
class RemoteService : public RemoteServer {
public:
    explicit RemoteService(RemoteHost& host) : m_site(host) { m_site.attach(m_http); }

    QString port() const override { return m_http.port(); }
    void setPort(const QString& port) override { m_http.setPort(port); }
    void start() override { m_http.start(); }
    void stop() override { m_http.stop(); }

private:
    HttpServer m_http;
    RemoteSite m_site;
};

} // namespace

RemoteServer* zol_remote_server(RemoteHost& host) {
    return new RemoteService(host);
}
