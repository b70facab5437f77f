#pragma once

#include <QByteArrayList>

// Whether a request was made by a page of another site (or another port of
// this host) in the user's browser, which would send the saved credentials
// along. Browsers say so in Sec-Fetch-Site (since 2023 all of them); older
// ones are judged by Origin and Referer against Host, as Go's
// http.CrossOriginProtection and Django's referer check do. A request with
// none of these headers (curl, scripts, a typed or bookmarked address) is
// not cross-site.
bool crossSiteRequest(const QByteArrayList& headerLines);
