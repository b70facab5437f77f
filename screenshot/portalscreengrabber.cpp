// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenshot/portalscreengrabber.h"

#include "core/qtintervaltimer.h"
#include "platform/portalscreenshot.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

#include <optional>

const QString PortalScreenGrabber::kRefusedText =
    QStringLiteral(QT_TRANSLATE_NOOP("PortalScreenGrabber", "The desktop's screenshot portal refused the picture."));
const QString PortalScreenGrabber::kLateText =
    QStringLiteral(QT_TRANSLATE_NOOP("PortalScreenGrabber", "The desktop's screenshot portal did not answer in time."));
const QString PortalScreenGrabber::kVanishedText = QStringLiteral(
    QT_TRANSLATE_NOOP("PortalScreenGrabber", "The desktop's screenshot portal ended before it answered."));
const QString PortalScreenGrabber::kUnreadableText = QStringLiteral(
    QT_TRANSLATE_NOOP("PortalScreenGrabber", "The picture of the desktop's screenshot portal could not be read."));

namespace {

// A picture that could not be had, for the reason `text` (one of the texts
// above) in the user's language.
ScreenGrab failed(const QString& text) {
    return {GrabStatus::Failed, {}, QCoreApplication::translate("PortalScreenGrabber", text.toUtf8().constData())};
}

} // namespace

PortalScreenGrabber::PortalScreenGrabber(platform::DBusConnection* sessionBus, int answerTimeoutMs,
                                         const AnswerTimerMaker& makeTimer) {
    if (sessionBus)
        m_portal = platform::makePortalScreenshot(*sessionBus);
    // Its first tick is the last: the answer it gives stops it.
    auto timedOut = [this] {
        m_portal->cancel();
        answer(failed(kLateText));
    };
    m_timeout = makeTimer ? makeTimer(std::move(timedOut)) : std::make_unique<QtIntervalTimer>(std::move(timedOut));
    m_timeout->setInterval(answerTimeoutMs);
}

PortalScreenGrabber::~PortalScreenGrabber() = default;

GrabStatus PortalScreenGrabber::status() {
    return m_portal && m_portal->available() ? GrabStatus::Ok : GrabStatus::NoPortal;
}

ScreenGrab PortalScreenGrabber::grab() {
    std::optional<ScreenGrab> result;
    QEventLoop loop;
    grabThen([&](ScreenGrab grab) {
        result = std::move(grab);
        loop.quit();
    });
    if (!result)
        loop.exec();
    return *result;
}

void PortalScreenGrabber::grabThen(std::function<void(ScreenGrab)> done) {
    if (!m_portal)
        return done({GrabStatus::NoPortal, {}, {}});
    if (m_done)
        return done({GrabStatus::Cancelled, {}, {}});
    m_done = std::move(done);
    const platform::CallResult sent =
        m_portal->take([this](platform::PortalScreenshot::Outcome outcome, const std::string& uri) {
            using Outcome = platform::PortalScreenshot::Outcome;
            switch (outcome) {
            case Outcome::Taken:
                return answer(readPicture(QString::fromStdString(uri)));
            case Outcome::Cancelled:
                return answer({GrabStatus::Cancelled, {}, {}});
            case Outcome::Refused:
                return answer(failed(kRefusedText));
            case Outcome::Vanished:
                return answer(failed(kVanishedText));
            }
        });
    switch (sent) {
    case platform::CallResult::Ok:
        m_timeout->start();
        break;
    case platform::CallResult::Absent:
        answer({GrabStatus::NoPortal, {}, {}});
        break;
    case platform::CallResult::Refused:
        answer(failed(kRefusedText));
        break;
    }
}

void PortalScreenGrabber::answer(ScreenGrab grab) {
    m_timeout->stop();
    // Cleared first: `done` may ask for the next picture.
    const auto done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(std::move(grab));
}

// Only a local file is read: the portal names the file it wrote, and the
// program opens nothing else (no other scheme, no remote place).
ScreenGrab PortalScreenGrabber::readPicture(const QString& uri) {
    const QUrl url(uri, QUrl::StrictMode);
    const QString path = url.isValid() && url.isLocalFile() ? url.toLocalFile() : QString();
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isAbsolute() || !file.isFile() || file.isSymLink())
        return failed(kUnreadableText);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // The portal's file has done its job: it does not stay behind.
    QFile::remove(path);
    if (image.isNull())
        return failed(kUnreadableText);
    return {GrabStatus::Ok, image.convertToFormat(QImage::Format_RGB32), {}};
}
