// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenshot/screenshots.h"

#include "screenshot/qtservices.h"
#include "screenshot/savescreenshotdialog.h"
#include "screenshot/screengrabber.h"

Screenshots::Screenshots(const Settings& params, const Window& window, platform::DBusConnection* sessionBus)
    : m_params(params), m_grabber(makeScreenGrabber(sessionBus)), m_writer(std::make_unique<ImageFileWriter>()),
      m_dialogs(std::make_unique<ScreenshotDialogs>(window.showMessage, window.showError)),
      m_clipboard(std::make_unique<SystemClipboard>()), m_timers(std::make_unique<QtScreenshotTimers>()) {
    m_taker = std::make_unique<ScreenshotTaker>(ScreenshotTaker::Services{params, *m_grabber, *m_writer, *m_dialogs,
                                                                          *m_clipboard, *m_timers,
                                                                          [] { return QDateTime::currentDateTime(); }});
}

Screenshots::~Screenshots() {
    // The timers first: no pending picture reaches the taker as it goes.
    m_timers.reset();
    m_taker.reset();
}

GrabStatus Screenshots::jpegNow(QByteArray& jpeg) {
    jpeg.clear();
    if (!m_grabber->answersAtOnce())
        return GrabStatus::NoX11Session;
    const ScreenGrab grab = m_grabber->grab();
    if (grab.status != GrabStatus::Ok)
        return grab.status;
    jpeg = encodeJpeg(grab.image, m_params.ss_jpgqual);
    return jpeg.isEmpty() ? GrabStatus::Failed : GrabStatus::Ok;
}

void Screenshots::grabThen(std::function<void(ScreenGrab)> done) {
    m_grabber->grabThen(std::move(done));
}
