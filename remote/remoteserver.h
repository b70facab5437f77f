// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "remote/http/httpservererror.h"

#include <QString>

// The remote-control server as the start-up and the configuration dialog
// use it: a port, started and stopped. The tray program's is loaded with its
// module (Qt Network) only when it first starts (RemoteServerLoader).
class RemoteServer {
public:
    virtual ~RemoteServer() = default;

    // Decimal text; "0" while stopped.
    virtual QString port() const = 0;
    virtual void setPort(const QString& port) = 0;
    // Opens the listening socket; throws HttpServerError (and leaves port
    // "0") when that fails.
    virtual void start() = 0;
    // Closes the listening socket and every connection; port becomes "0".
    virtual void stop() = 0;
};
