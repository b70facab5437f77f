// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class RemoteHost;
class RemoteServer;

// The entry point of libzol_remote.so, the remote-control server and site
// with Qt Network, which the tray program loads (RemoteServerLoader) only
// when the server first starts, so that a start without it never loads Qt
// Network.
extern "C" {
// A server, stopped, whose pages act on `host`; the caller owns it.
__attribute__((visibility("default"))) RemoteServer* zol_remote_server(RemoteHost& host);
using ZolRemoteServerEntry = RemoteServer* (*)(RemoteHost& host);
}
