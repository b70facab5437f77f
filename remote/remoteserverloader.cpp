// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/remoteserverloader.h"

#include "platform/library.h"
#include "platform/process.h"
#include "power/programfiles.h"
#include "remote/remotemodule.h"

#include <string>

RemoteServerLoader::RemoteServerLoader(RemoteHost& host) : m_host(host) {}

RemoteServerLoader::~RemoteServerLoader() = default;

QString RemoteServerLoader::port() const {
    return m_server ? m_server->port() : m_port;
}

void RemoteServerLoader::setPort(const QString& port) {
    if (m_server)
        m_server->setPort(port);
    else
        m_port = port;
}

void RemoteServerLoader::start() {
    if (beforeStart)
        beforeStart();
    if (!m_server)
        load();
    m_server->start();
}

void RemoteServerLoader::stop() {
    if (m_server)
        m_server->stop();
    else
        m_port = QStringLiteral("0");
}

void RemoteServerLoader::load() {
    std::string failures;
    for (const std::string& path : privateLibraryPaths(platform::executableFolder(), "libzol_remote.so")) {
        std::string error;
        void* library = platform::loadLibrary(path, error);
        if (!library) {
            failures += (failures.empty() ? "" : "; ") + error;
            continue;
        }
        if (auto make = reinterpret_cast<ZolRemoteServerEntry>(platform::librarySymbol(library, "zol_remote_server"))) {
            m_server.reset(make(m_host));
            m_server->setPort(m_port);
            return;
        }
        failures += (failures.empty() ? "" : "; ") + path + " has no server";
    }
    throw HttpServerError("The remote-control server could not be loaded: " + failures);
}
