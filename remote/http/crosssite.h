// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayList>

// Whether a request was made by a page of another site (or another port of
// this host) in the user's browser, which would send the saved credentials
// along. Browsers say so in Sec-Fetch-Site (since 2023 all of them); older
// ones are judged by Origin and Referer against Host, as Go's
// http.CrossOriginProtection and Django's referer check do. A request with
// none of these headers (curl, scripts, a typed or bookmarked address) is
// not cross-site. `tls`: the request came over TLS, so this server's pages
// are https ones.
bool crossSiteRequest(const QByteArrayList& headerLines, bool tls = false);

// Whether a request shows that a page of this server made it: a same-origin
// Sec-Fetch-Site, or an Origin or Referer of this server (against Host).
// Browsers send none of these to a plain-HTTP address other than loopback,
// and a page may ask for no Referer.
bool sameOriginRequest(const QByteArrayList& headerLines, bool tls = false);

// Whether a request is a browser's navigation to a page (a link followed, an
// address opened): its Accept names text/html, or Sec-Fetch-Mode says so.
// curl and scripts ask for anything ("*/*") or send no Accept.
bool pageNavigation(const QByteArrayList& headerLines);
