// SPDX-License-Identifier: GPL-3.0-or-later

#include "remote/remoteapi.h"

#include "core/datetimetext.h"
#include "core/daycount.h"
#include "core/logcategories.h"
#include "power/batterystatus.h"
#include "remote/http/crosssite.h"
#include "remote/remotehost.h"
#include "remote/remotesite.h"
#include "scheduler/remainingtime.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr char kCommandPath[] = "/api/command/";
constexpr char kScreenshotPath[] = "/api/screenshot";
const QByteArray kNoCache = "Pragma: no-cache\r\nExpires: -1\r\n";

HttpResponse json(const QByteArray& status, const QJsonObject& value, const QByteArray& headerLines = {}) {
    return HttpResponse::page(status, "application/json", kNoCache + headerLines,
                              QString::fromLatin1(asciiJson(value)));
}

HttpResponse error(const QByteArray& status, const QString& text, const QByteArray& headerLines = {}) {
    return json(status, QJsonObject{{QStringLiteral("error"), text}}, headerLines);
}

HttpResponse wrongMethod(const char* allowed) {
    return error("405 Method Not Allowed", QStringLiteral("use %1").arg(QLatin1String(allowed)),
                 QByteArray("Allow: ") + allowed + "\r\n");
}

// A POST a form cannot make: a JSON body or the API's own header.
bool announcedAsApiCall(const QByteArrayList& headerLines) {
    int count = 0;
    headerField(headerLines, RemoteApi::kApiHeader, &count);
    if (count > 0)
        return true;
    const QByteArray type = headerField(headerLines, "Content-Type", &count);
    return count == 1 && type.split(';').first().trimmed().toLower() == "application/json";
}

// Words and numbers, not the battery panel's texts: those are in the
// user's language, the remote pages in English.
QJsonObject batteryJson(const std::optional<platform::PowerStatus>& power) {
    using platform::PowerStatus;
    const QJsonValue none;
    if (!power)
        return {{QStringLiteral("power_source"), QStringLiteral("unknown")},
                {QStringLiteral("present"), none},
                {QStringLiteral("percent"), none},
                {QStringLiteral("charging"), none},
                {QStringLiteral("seconds_left"), none}};
    const bool present = batteryPresent(*power);
    const char* source = power->acLineStatus == PowerStatus::kOnBattery ? "battery"
                         : power->acLineStatus == PowerStatus::kOnMains ? "ac"
                                                                        : "unknown";
    return {{QStringLiteral("power_source"), QLatin1String(source)},
            {QStringLiteral("present"), present},
            {QStringLiteral("percent"),
             present && power->batteryLifePercent <= 100 ? QJsonValue(power->batteryLifePercent) : none},
            {QStringLiteral("charging"),
             present ? QJsonValue(bool(power->batteryFlag & PowerStatus::kFlagCharging)) : none},
            {QStringLiteral("seconds_left"),
             present && power->batteryLifeTime >= 0 ? QJsonValue(qint64(power->batteryLifeTime)) : none}};
}

} // namespace

QByteArray asciiJson(const QJsonObject& value) {
    const QString text = QString::fromUtf8(QJsonDocument(value).toJson(QJsonDocument::Compact));
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            out += char(c.unicode());
        else
            out += "\\u" + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    }
    return out;
}

RemoteApi::RemoteApi(RemoteHost& host) : m_host(host) {
    m_reuse.setSingleShot(true);
    QObject::connect(&m_reuse, &QTimer::timeout, [this] { m_lastJpeg.clear(); });
}

QJsonObject RemoteApi::status() {
    const Settings& p = m_host.currentSettings();
    const RemoteStatus s = m_host.status();
    const QDateTime now = m_host.now();
    QJsonObject task{{QStringLiteral("armed"), s.taskArmed}};
    if (s.taskArmed) {
        const double nowCount = toDayCount(now);
        task.insert(QStringLiteral("command"), s.taskCommand);
        task.insert(QStringLiteral("moment"), dateTimeText(s.taskMoment));
        task.insert(QStringLiteral("moment_iso"),
                    QDateTime(dayCountDate(s.taskMoment), dayCountTime(s.taskMoment)).toString(Qt::ISODate));
        task.insert(QStringLiteral("left"), remainingTimeText(s.taskMoment - nowCount));
        // Negative once the moment has passed (a task waiting for an idle CPU).
        task.insert(QStringLiteral("seconds_left"), elapsedMsecs(nowCount, s.taskMoment) / 1000);
    }
    return {{QStringLiteral("server_time"), dateTimeText(toDayCount(now))},
            {QStringLiteral("plans"), QJsonArray{p.pp_1, p.pp_2, p.pp_3}},
            {QStringLiteral("task"), task},
            {QStringLiteral("battery"), batteryJson(s.power)}};
}

HttpResponse RemoteApi::get(const HttpRequest& request) {
    const QByteArray& path = request.head.path;
    if (path == "/api/status")
        return json(QByteArray(), status());
    if (path.startsWith(kCommandPath) || path == "/api/cancel" || path == kScreenshotPath)
        return wrongMethod("POST");
    return error("404 Not Found", QStringLiteral("no such call"));
}

HttpResponse RemoteApi::post(const HttpRequest& request) {
    const QByteArray& path = request.head.path;
    const QByteArrayList& header = request.head.headerLines;
    if (path == "/api/status")
        return wrongMethod("GET");
    const bool isCommand = path.startsWith(kCommandPath);
    if (!isCommand && path != "/api/cancel" && path != kScreenshotPath)
        return error("404 Not Found", QStringLiteral("no such call"));
    if (crossSiteRequest(header, request.tls)) {
        qCDebug(lcRemote, "%s refused: sent from a page of another site (403)", path.constData());
        return error("403 Forbidden", QStringLiteral("sent from a page of another site"));
    }
    if (!announcedAsApiCall(header)) {
        qCDebug(lcRemote, "%s refused: neither a JSON body nor %s (415)", path.constData(), kApiHeader);
        return error("415 Unsupported Media Type",
                     QStringLiteral("send Content-Type: application/json or an %1 header").arg(kApiHeader));
    }
    if (request.head.contentLength > kMaxBody)
        return error("413 Content Too Large", QStringLiteral("the body is not read"));
    if (path == kScreenshotPath)
        return screenshot();
    if (!isCommand) {
        const bool cancelled = m_host.cancelTask();
        return json(QByteArray(), {{QStringLiteral("cancelled"), cancelled}});
    }
    const QByteArray word = path.mid(int(sizeof kCommandPath) - 1);
    const RemoteCommand* command = findRemoteCommand(word);
    if (!command) {
        qCDebug(lcRemote, "%s: no such command", path.constData());
        return error("404 Not Found", QStringLiteral("no such command"));
    }
    HttpResponse answer =
        json(QByteArray(), {{QStringLiteral("word"), QString::fromLatin1(word)},
                            {QStringLiteral("message"), remoteCommandMessage(*command, m_host.currentSettings())}});
    // The answer goes out before the action, which may never return.
    answer.afterSent = [this, command] { runRemoteCommand(*command, m_host); };
    return answer;
}

HttpResponse RemoteApi::screenshot() {
    // A picture of the screen is kept by no cache on the way.
    const auto picture = [](const QByteArray& jpeg) {
        return HttpResponse::binary("image/jpeg", kNoCache + "Cache-Control: no-store\r\n", jpeg);
    };
    if (m_reuse.isActive()) {
        qCDebug(lcRemote, "%s: the picture of %d ms ago again", kScreenshotPath,
                kScreenshotReuseMs - m_reuse.remainingTime());
        return picture(m_lastJpeg);
    }
    const RemoteScreenshot shot = m_host.screenshot();
    switch (shot.outcome) {
    case RemoteScreenshot::Outcome::Taken:
        m_lastJpeg = shot.jpeg;
        m_reuse.start(kScreenshotReuseMs);
        return picture(shot.jpeg);
    case RemoteScreenshot::Outcome::NoScreen:
        qCDebug(lcRemote, "%s: no screen the program may read", kScreenshotPath);
        return error("503 Service Unavailable",
                     QStringLiteral("no screenshot can be taken: this session has no screen the program may read "
                                    "at once (an X11 session is needed)"));
    case RemoteScreenshot::Outcome::Failed:
        break;
    }
    qCDebug(lcRemote, "%s: the screen could not be read", kScreenshotPath);
    return error("503 Service Unavailable", QStringLiteral("no screenshot could be taken: the screen was not read"));
}
