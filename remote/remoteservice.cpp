// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/remoteservice.h"

#include "remote/http/tlsfingerprint.h"

RemoteService::RemoteService(RemoteHost& host) : m_site(host) {
    m_site.attach(m_http);
    // The TLS key and certificate beside the user's settings (ZOL.conf).
    m_http.tlsFolder = remoteTlsFolder();
}
