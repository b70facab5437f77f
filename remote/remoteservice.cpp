// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/remoteservice.h"

RemoteService::RemoteService(RemoteHost& host) : m_site(host) {
    m_site.attach(m_http);
}
