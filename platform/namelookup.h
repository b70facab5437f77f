// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string>

namespace platform {

// A host name looked up while the caller goes on: the system's resolver
// works on it meanwhile, so a name server that does not answer holds up
// nothing. The caller asks done() from time to time until it is.
class NameLookup {
public:
    virtual ~NameLookup() = default;
    // True once the lookup ended: `address` is then its first address in
    // numeric form ("192.0.2.7", "2001:db8::7"), or empty with the reason
    // in `error`.
    virtual bool done(std::string& address, std::string& error) = 0;
};

// Begins looking `host` up (addresses for a TCP connection, any family).
std::unique_ptr<NameLookup> lookUpName(const std::string& host);

// Whether `host` is an IPv4 or IPv6 address itself, which needs no lookup.
bool isNumericAddress(const std::string& host);

} // namespace platform
