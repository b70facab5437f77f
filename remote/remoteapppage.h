// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// The phone page at "/app": the power actions in the tray menu's groups, a
// confirmation in the page before those that end the session or the
// machine's run, the favourite plans, the scheduled task with a cancel, the
// battery, a screenshot shown below its button. One page with its style and script inline, nothing from
// elsewhere; it follows the system's light or dark preference and acts
// through the JSON API (remote/remoteapi.h). Plan names and the task come as
// JSON and are set as text, never as markup.
QString remoteAppPage();

// Its header lines besides no-cache: never inside another site's frame,
// nothing loaded from elsewhere, no form sent anywhere.
extern const QByteArray kAppPageHeaders;
