// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/intervaltimer.h"
#include "screenshot/screengrabber.h"

#include <QString>

#include <functional>
#include <memory>

namespace platform {
class DBusConnection;
class PortalScreenshot;
} // namespace platform

// The screen of a Wayland session, through the desktop portal: the portal
// writes the picture to a file, which is read and then removed. The answer
// comes through the event loop (the session bus pumped by BusNotifier); one
// that does not come within `answerTimeoutMs` ends the request with a
// message. A picture asked for while one is on its way is dropped quietly.
class PortalScreenGrabber : public ScreenGrabber {
public:
    // The portal may ask the user first whether this program may take
    // pictures: time to read and answer that.
    static constexpr int kAnswerTimeoutMs = 60000;
    static const QString kRefusedText;
    static const QString kLateText;
    static const QString kVanishedText;
    static const QString kUnreadableText;

    // Makes the timer of an answer, whose ticks go to `onTimeout`.
    using AnswerTimerMaker = std::function<std::unique_ptr<IntervalTimer>(std::function<void()> onTimeout)>;

    // A null bus has no portal. The answer is timed by a QtIntervalTimer,
    // or by the timer `makeTimer` makes.
    explicit PortalScreenGrabber(platform::DBusConnection* sessionBus, int answerTimeoutMs = kAnswerTimeoutMs,
                                 const AnswerTimerMaker& makeTimer = {});
    ~PortalScreenGrabber() override;

    // Ok where the portal's Screenshot interface answers, else NoPortal.
    GrabStatus status() override;
    // Waits for the answer in a nested event loop.
    ScreenGrab grab() override;
    void grabThen(std::function<void(ScreenGrab)> done) override;
    bool answersAtOnce() const override { return false; }

private:
    void answer(ScreenGrab grab);
    ScreenGrab readPicture(const QString& uri);

    std::unique_ptr<platform::PortalScreenshot> m_portal;
    std::unique_ptr<IntervalTimer> m_timeout;
    std::function<void(ScreenGrab)> m_done;
};
