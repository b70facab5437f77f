// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/namelookup.h"

#include <arpa/inet.h>
#include <netdb.h>

// glibc's getaddrinfo_a (https://man7.org/linux/man-pages/man3/getaddrinfo_a.3.html)
// without a notification: the caller polls gai_error.

namespace platform {

namespace {

class GaiLookup : public NameLookup {
public:
    explicit GaiLookup(const std::string& host) : m_request(new Request) {
        m_request->host = host;
        m_request->hints.ai_family = AF_UNSPEC;
        m_request->hints.ai_socktype = SOCK_STREAM;
        m_request->request.ar_name = m_request->host.c_str();
        m_request->request.ar_request = &m_request->hints;
        gaicb* list[] = {&m_request->request};
        m_started = getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr);
    }
    ~GaiLookup() override {
        gaicb& request = m_request->request;
        // The resolver may still write into a request it would not give
        // up: that one is left to it (its few bytes never freed).
        if (m_started == 0 && gai_error(&request) == EAI_INPROGRESS && gai_cancel(&request) != EAI_CANCELED)
            return;
        if (request.ar_result)
            freeaddrinfo(request.ar_result);
        delete m_request;
    }
    GaiLookup(const GaiLookup&) = delete;
    GaiLookup& operator=(const GaiLookup&) = delete;

    bool done(std::string& address, std::string& error) override {
        if (m_started != 0) {
            error = gai_strerror(m_started);
            return true;
        }
        gaicb& request = m_request->request;
        const int state = gai_error(&request);
        if (state == EAI_INPROGRESS)
            return false;
        if (state != 0 || !request.ar_result) {
            error = state != 0 ? gai_strerror(state) : "no address";
            return true;
        }
        char text[NI_MAXHOST];
        const addrinfo* first = request.ar_result;
        const int named = getnameinfo(first->ai_addr, first->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST);
        if (named != 0) {
            error = gai_strerror(named);
            return true;
        }
        address = text;
        return true;
    }

private:
    // Where the resolver writes, by address: never moved.
    struct Request {
        std::string host;
        addrinfo hints{};
        gaicb request{};
    };
    Request* m_request;
    int m_started = -1;
};

} // namespace

std::unique_ptr<NameLookup> lookUpName(const std::string& host) {
    return std::make_unique<GaiLookup>(host);
}

bool isNumericAddress(const std::string& host) {
    unsigned char buffer[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), buffer) == 1 || inet_pton(AF_INET6, host.c_str(), buffer) == 1;
}

} // namespace platform
