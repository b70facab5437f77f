// SPDX-License-Identifier: GPL-3.0-or-later

#include "hotkeys/hotkeybindings.h"

#include "core/logcategories.h"
#include "platform/hotkeygrabber.h"

#include <QLocale>
#include <QPointer>
#include <QSocketNotifier>

#include <numeric>
#include <vector>

namespace {

const char* grabProblem(platform::HotkeyGrab result) {
    switch (result) {
    case platform::HotkeyGrab::Registered:
        break;
    case platform::HotkeyGrab::Taken:
        return "another program (or an earlier hot key) holds the combination";
    case platform::HotkeyGrab::NoKey:
        return "no key of this keyboard has that code";
    case platform::HotkeyGrab::BadModifiers:
        return "modifier flags other than Alt, Control, Shift and Super";
    case platform::HotkeyGrab::Unavailable:
        return "no X11 display to register with";
    case platform::HotkeyGrab::NoPortal:
        return "the desktop offers no global shortcuts portal";
    }
    return "registered";
}

} // namespace

HotkeyBindings::HotkeyBindings(platform::HotkeyGrabber& grabber, Services services, QObject* parent)
    : QObject(parent), m_grabber(grabber), m_services(std::move(services)) {
    const int descriptor = m_grabber.eventDescriptor();
    if (descriptor >= 0) {
        m_notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &HotkeyBindings::readPresses);
    }
}

HotkeyBindings::~HotkeyBindings() = default;

void HotkeyBindings::start(const QString& hk) {
    QString error;
    try {
        hotkeysFromText(hk, m_table);
    } catch (const HotkeyTextError& e) {
        error = e.message();
    }
    registerHotkeys();
    if (!error.isEmpty() && m_services.showError)
        m_services.showError(error);
}

QString HotkeyBindings::replaceTable(const HotkeyTable& table) {
    unregisterHotkeys();
    m_table.clear();
    for (const Hotkey& hotkey : table)
        m_table.append(makeHotkey(hotkey.modifiers, hotkey.vk, hotkey.caption, hotkey.command));
    return hotkeysToText(m_table);
}

std::vector<platform::HotkeyRequest> HotkeyBindings::requests() {
    unregisterHotkeys();
    // One batch: the X server is asked once for all of them.
    std::vector<platform::HotkeyRequest> requests;
    requests.reserve(std::size_t(m_table.size()));
    for (int id = 0; id < m_table.size(); ++id) {
        const Hotkey& hotkey = m_table.at(id);
        m_grabber.describeHotkey(id, hotkey.caption.toStdString());
        requests.push_back({id, hotkey.modifiers, hotkey.vk});
    }
    m_registered = int(m_table.size());
    return requests;
}

void HotkeyBindings::registerHotkeys() {
    const std::vector<platform::HotkeyGrab> results = m_grabber.registerHotkeys(requests());
    tellResults(m_table, results);
    readPressesLater();
}

void HotkeyBindings::registerHotkeysUnwaited() {
    // What is told is the table as it was registered, should it change
    // before the answer.
    m_grabber.registerHotkeysUnwaited(requests(), [this, guard = QPointer<HotkeyBindings>(this),
                                                   table = m_table](std::vector<platform::HotkeyGrab> results) {
        if (!guard)
            return;
        // Not inside the grabber's reading of presses: a message box
        // runs an event loop of its own, which reads them again.
        QMetaObject::invokeMethod(
            this,
            [this, table, results = std::move(results)] {
                tellResults(table, results);
                emit registrationAnswered();
            },
            Qt::QueuedConnection);
    });
    readPressesLater();
}

void HotkeyBindings::tellResults(const HotkeyTable& table, const std::vector<platform::HotkeyGrab>& results) {
    for (int id = 0; id < table.size() && std::size_t(id) < results.size(); ++id) {
        const Hotkey& hotkey = table.at(id);
        const platform::HotkeyGrab result = results.at(std::size_t(id));
        if (result != platform::HotkeyGrab::Registered)
            qCDebug(lcHotkeys, "hot key %d (%s, modifiers %d, key code %d) not registered: %s", id,
                    qUtf8Printable(hotkey.caption), hotkey.modifiers, hotkey.vk, grabProblem(result));
        if (result == platform::HotkeyGrab::Registered || !m_services.showMessage)
            continue;
        if (result == platform::HotkeyGrab::Unavailable) {
            // No display at all (a session without X11): said once, not once per entry.
            if (!m_toldUnavailable)
                m_services.showMessage(tr("Hot keys need an X11 display: none of them is active."));
            m_toldUnavailable = true;
            continue;
        }
        if (result == platform::HotkeyGrab::NoPortal) {
            if (!m_toldUnavailable)
                tellNoPortal();
            m_toldUnavailable = true;
            continue;
        }
        m_services.showMessage(tr("Unable to register hotkey ") + hotkey.caption + QStringLiteral("\r\n") +
                               hotkey.command);
    }
}

// A Wayland session without the desktop's global shortcuts: once, and how
// the user gets the same with the desktop's own shortcuts.
void HotkeyBindings::tellNoPortal() {
    const QString title = tr("Hot keys are not active");
    const QString text =
        tr("Global hot keys need an X11 session or a desktop that offers the global shortcuts portal "
           "(org.freedesktop.portal.GlobalShortcuts), which this Wayland session does not.\n"
           "Bind the commands as custom shortcuts in the desktop's keyboard settings instead, for "
           "example \"%1 lockworkstation\" or \"%1 turnscreenoff\".")
            .arg(m_noPortalNotice.programPath.isEmpty() ? QStringLiteral("zol") : m_noPortalNotice.programPath);
    if (m_noPortalNotice.notify)
        m_noPortalNotice.notify(title, text);
    else
        m_services.showMessage(text);
}

void HotkeyBindings::unregisterHotkeys() {
    std::vector<int> ids(static_cast<std::size_t>(m_registered));
    std::iota(ids.begin(), ids.end(), 0);
    if (!ids.empty())
        m_grabber.unregisterHotkeys(ids);
    m_registered = 0;
    readPressesLater();
}

void HotkeyBindings::hotkeyPressed(int id) {
    if (id < 0 || id >= m_table.size())
        return;
    const QString command = m_table.at(id).command;
    const QString lower = QLocale::system().toLower(command);
    if (lower == QLatin1String("zol jpgscreenshot")) {
        if (m_services.takeScreenshot)
            m_services.takeScreenshot(Screenshot::Jpg);
    } else if (lower == QLatin1String("zol bmpscreenshot")) {
        if (m_services.takeScreenshot)
            m_services.takeScreenshot(Screenshot::Bmp);
    } else if (m_services.runProgram) {
        m_services.runProgram(command);
    }
}

void HotkeyBindings::readPresses() {
    const std::vector<int> pressed = m_grabber.pressedHotkeys();
    if (m_notifier && m_grabber.eventDescriptor() < 0)
        m_notifier->setEnabled(false); // the display has gone
    for (int id : pressed)
        hotkeyPressed(id);
}

// Waiting for a reply may have read presses off the connection, which its
// descriptor then no longer shows: they are read once the event loop runs.
void HotkeyBindings::readPressesLater() {
    if (m_notifier)
        QMetaObject::invokeMethod(this, &HotkeyBindings::readPresses, Qt::QueuedConnection);
}
