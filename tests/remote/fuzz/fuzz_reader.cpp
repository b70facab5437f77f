// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: arbitrary bytes through the request reader, cut into
// chunks of sizes taken from the input, then each request head through the
// authentication and the document mapping, as the server would. Checks that
// memory stays bounded and that every head is well formed.
#include "remote/http/httpauthenticator.h"
#include "remote/http/httpdocument.h"
#include "remote/http/httprequestreader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks the chunk size, so one input is fed in many ways.
    const size_t chunk = 1 + data[0] % 97;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    size = size - 1;

    static HttpAuthenticator auth;
    const auto lookup = [](const QString& user, std::optional<QString>& password) {
        if (user == QLatin1String("zol"))
            password = QStringLiteral("kelp");
    };
    HttpRequestReader reader;
    for (size_t at = 0; at < size; at += chunk) {
        reader.receive(bytes + at, qsizetype(std::min(chunk, size - at)));
        for (auto e = reader.next(); e != HttpRequestReader::Event::NeedData; e = reader.next()) {
            if (e != HttpRequestReader::Event::EndOfHead)
                continue;
            const HttpRequestHead& h = reader.head();
            if (h.version.isEmpty() || (h.versionNumber != 10 && h.versionNumber != 11) || h.contentLength < 0)
                std::abort();
            if (!h.target.startsWith(h.path))
                std::abort();
            const HttpAuthResult r = auth.authenticate(h.authorization, h.method, h.target, lookup);
            (void)auth.challengeLines(r);
            const HttpDocument d = mapDocument(QStringLiteral("/srv/wwwroot"), h.path);
            if (!d.outside && !d.document.startsWith(QLatin1String("/srv/wwwroot")))
                std::abort();
        }
        if (reader.buffered() > HttpRequestReader::kMaxLine + qsizetype(chunk))
            std::abort();
    }
    return 0;
}
