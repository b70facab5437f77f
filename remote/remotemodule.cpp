// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/remotemodule.h"

#include "remote/remoteservice.h"

RemoteServer* zol_remote_server(RemoteHost& host) {
    return new RemoteService(host);
}
