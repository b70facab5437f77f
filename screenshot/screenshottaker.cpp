// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenshot/screenshottaker.h"

#include "core/logcategories.h"

#include "screenshot/datetimemask.h"
#include "screenshot/screengrabber.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <climits>

const QString ScreenshotTaker::kNoX11Text = QStringLiteral(
    QT_TRANSLATE_NOOP("ScreenshotTaker",
                      "Screenshots need an X11 session or a Wayland desktop with a screenshot portal: this session has "
                      "no screen that the program may read."));
const QString ScreenshotTaker::kNoPortalText = QStringLiteral(QT_TRANSLATE_NOOP(
    "ScreenshotTaker",
    "Screenshots in a Wayland session are taken through the desktop's screenshot portal "
    "(org.freedesktop.portal.Screenshot, from xdg-desktop-portal), and none answers in this session."));

namespace {

QString extensionOf(ScreenshotFormat format) {
    return format == ScreenshotFormat::Bmp ? QStringLiteral("bmp") : QStringLiteral("jpg");
}

QString saveErrorText(ScreenshotFormat format) {
    return format == ScreenshotFormat::Bmp
               ? QCoreApplication::translate("ScreenshotTaker", "Error saving BMP screenshot, check filename mask.")
               : QCoreApplication::translate("ScreenshotTaker", "Error saving JPG screenshot, check filename mask.");
}

// Why no screen can be read, for GrabStatus::NoPortal or NoX11Session, in the
// user's language.
QString noScreenText(GrabStatus status) {
    const QString& text = status == GrabStatus::NoPortal ? ScreenshotTaker::kNoPortalText : ScreenshotTaker::kNoX11Text;
    return QCoreApplication::translate("ScreenshotTaker", text.toUtf8().constData());
}

} // namespace

ScreenshotTaker::ScreenshotTaker(const Services& services) : m_services(services) {}

void ScreenshotTaker::menuItemClicked(int item) {
    switch (item) {
    case ClipboardNow:
        copyToClipboardLater();
        break;
    case JpgNow:
        saveScreenshot(ScreenshotFormat::Jpg);
        break;
    case BmpNow:
        saveScreenshot(ScreenshotFormat::Bmp);
        break;
    case ClipboardByTimer:
        startTimerRun(Mode::Clipboard);
        break;
    case JpgByTimer:
        startTimerRun(Mode::Jpg);
        break;
    case BmpByTimer:
        startTimerRun(Mode::Bmp);
        break;
    case StopTimer:
        stopTimerRun();
        break;
    }
}

void ScreenshotTaker::saveScreenshot(ScreenshotFormat format) {
    beginSave(format);
}

ScreenshotTaker::SaveStart ScreenshotTaker::beginSave(ScreenshotFormat format) {
    if (!screenThere())
        return SaveStart::NoScreen;
    const Settings& params = m_services.params;
    const QString folder = params.ss_folder;
    if (folder.isEmpty()) {
        ++m_asking;
        m_services.prompts.showError(QCoreApplication::translate("ScreenshotTaker", "Unable to create directory"));
        --m_asking;
        return SaveStart::NoFolder;
    }
    // A folder that can't be made shows when the file can't be written.
    QDir().mkpath(folder);

    const QString fileName =
        formatDateTimeMask(params.ss_fndatetime, m_services.now(), m_services.locale) + u'.' + extensionOf(format);
    QString path;
    if (params.ss_autosave) {
        path = folder.endsWith(u'/') ? folder + fileName : folder + u'/' + fileName;
    } else {
        ++m_asking;
        const std::optional<QString> chosen = m_services.prompts.askSavePath(folder, fileName, extensionOf(format));
        --m_asking;
        if (!chosen)
            return SaveStart::Asked;
        path = *chosen;
    }
    // The wait lets menus and the dialog leave the screen; the program
    // answers meanwhile.
    const std::weak_ptr<int> alive = m_alive;
    m_services.timers.later(std::max(0, params.ss_pretime), [this, alive, format, path] {
        if (!alive.expired())
            takeAndSave(format, withExtension(path, format));
    });
    return SaveStart::Asked;
}

void ScreenshotTaker::takeAndSave(ScreenshotFormat format, const QString& path) {
    grabThen([this, format, path](const QImage& image) {
        if (!m_services.writer.write(image, format, path, m_services.params.ss_jpgqual))
            tell(saveErrorText(format));
    });
}

void ScreenshotTaker::copyToClipboardLater() {
    if (!screenThere())
        return;
    const std::weak_ptr<int> alive = m_alive;
    m_services.timers.later(kClipboardWaitMs, [this, alive] {
        if (!alive.expired())
            takeToClipboard();
    });
}

void ScreenshotTaker::takeToClipboard() {
    grabThen([this](const QImage& image) { m_services.clipboard.setImage(image); });
}

bool ScreenshotTaker::screenThere() {
    const GrabStatus status = m_services.grabber.status();
    if (status == GrabStatus::NoX11Session || status == GrabStatus::NoPortal)
        tell(noScreenText(status));
    return status != GrabStatus::NoX11Session && status != GrabStatus::NoPortal;
}

// A desktop portal hands the picture over later, from the event loop.
void ScreenshotTaker::grabThen(std::function<void(const QImage&)> use) {
    const std::weak_ptr<int> alive = m_alive;
    m_services.grabber.grabThen([this, alive, use = std::move(use)](ScreenGrab grab) {
        if (alive.expired())
            return;
        switch (grab.status) {
        case GrabStatus::Ok:
            use(grab.image);
            break;
        case GrabStatus::NoX11Session:
        case GrabStatus::NoPortal:
            tell(noScreenText(grab.status));
            break;
        case GrabStatus::Cancelled:
            qCDebug(lcScreenshot, "the picture was cancelled: nothing is saved");
            break;
        case GrabStatus::Failed:
            tell(grab.problem.isEmpty()
                     ? QCoreApplication::translate("ScreenshotTaker", "The screen could not be read.")
                     : grab.problem);
            break;
        }
    });
}

void ScreenshotTaker::tell(const QString& text) {
    qCDebug(lcScreenshot, "no picture: %s", qUtf8Printable(text));
    ++m_asking;
    m_services.prompts.showMessage(text);
    --m_asking;
}

void ScreenshotTaker::startTimerRun(Mode mode) {
    m_services.timers.stopRepeating();
    // At least a second: a zero interval would take pictures without end;
    // at most what a millisecond timer holds (24 days).
    const int seconds = std::clamp(m_services.params.ss_timer, 1, INT_MAX / 1000);
    m_mode = mode;
    m_shotsLeft = mode == Mode::Clipboard ? 1 : m_services.params.ss_timercount;
    m_services.timers.startRepeating(seconds * 1000, [this] { timerTick(); });
    setRunning(true);
}

void ScreenshotTaker::stopTimerRun() {
    m_services.timers.stopRepeating();
    setRunning(false);
}

void ScreenshotTaker::timerTick() {
    // While a dialog or message of the screenshots waits for the user, a
    // tick would open another one on top: it is let pass, and not counted.
    if (m_asking > 0)
        return;
    if (m_mode == Mode::Clipboard) {
        takeToClipboard();
    } else {
        switch (beginSave(m_mode == Mode::Bmp ? ScreenshotFormat::Bmp : ScreenshotFormat::Jpg)) {
        case SaveStart::NoFolder:
            return; // not counted: the run goes on showing the error
        case SaveStart::NoScreen:
            stopTimerRun();
            return;
        case SaveStart::Asked:
            break;
        }
    }
    if (--m_shotsLeft <= 0)
        stopTimerRun();
}

void ScreenshotTaker::setRunning(bool running) {
    if (m_running == running)
        return;
    m_running = running;
    if (timerRunningChanged)
        timerRunningChanged(running);
}

QString ScreenshotTaker::withExtension(const QString& path, ScreenshotFormat format) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString stem = dot > slash ? path.left(dot) : path;
    return stem + u'.' + extensionOf(format);
}
