// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <stdexcept>

// A failed start; what() is "<description> (#<number> in <step>)", or the
// loader's message when the server's module could not be loaded.
class HttpServerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString text() const { return QString::fromUtf8(what()); }
};
