// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "hotkeys/hotkeytable.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QSocketNotifier;
namespace platform {
class HotkeyGrabber;
enum class HotkeyGrab;
struct HotkeyRequest;
} // namespace platform

// The program's hot keys (hotkeytable): the table, its registration with the
// system and what a press does. Presses arrive through the event loop.
//
// The table is registered exactly while no configuration dialog is open:
// start() at start-up, unregisterHotkeys() when the dialog opens and on its
// OK before replaceTable(), registerHotkeys() when it closes, whichever way,
// and unregisterHotkeys() when the main window closes.
class HotkeyBindings : public QObject {
    Q_OBJECT
public:
    enum class Screenshot { Jpg, Bmp };
    struct Services {
        std::function<void(const QString& text)> showMessage;  // a plain message box
        std::function<void(const QString& message)> showError; // the error box
        std::function<void(const QString& commandLine)> runProgram;
        // A screenshot saved now, as the menu's "now" items do
        // (SaveJPGscreenshotnow1Click, SaveBMPscreenshotnow1Click).
        std::function<void(Screenshot format)> takeScreenshot;
    };
    // Where a Wayland desktop has no global shortcuts: the notice goes out as
    // a desktop notification (title, text; without it, a message box) and
    // names `programPath`, the executable the desktop's own shortcuts start.
    struct NoPortalNotice {
        std::function<void(const QString& title, const QString& text)> notify;
        QString programPath;
    };
    void setNoPortalNotice(NoPortalNotice notice) { m_noPortalNotice = std::move(notice); }

    HotkeyBindings(platform::HotkeyGrabber& grabber, Services services, QObject* parent = nullptr);
    ~HotkeyBindings() override;

    // Start-up: the table read from the settings text `hk`, then registered.
    // When the text breaks off in a record that can't be read, the records
    // before it are kept and registered, and the conversion error is shown
    // once, after the registration.
    void start(const QString& hk);

    const HotkeyTable& table() const { return m_table; }
    // The configuration dialog's OK: the table it edited (texts cut to their
    // lengths), unregistered until registerHotkeys(). Returns the new `hk`.
    QString replaceTable(const HotkeyTable& table);

    // registerhotkeys: every entry, its index as id; each refused entry is
    // told in a message box of its own and stays in the table, inactive.
    // Entries registered before are registered again.
    void registerHotkeys();
    // The same without waiting for the system's answer (the configuration
    // dialog's close): the refused entries are told once it is in.
    void registerHotkeysUnwaited();
    // unregisterhotkeys
    void unregisterHotkeys();

    // hotkeypressed: the entry's command, compared whole and lower-cased with
    // "zol jpgscreenshot" and "zol bmpscreenshot", which take a screenshot
    // here; any other command is started as it is stored.
    void hotkeyPressed(int id);

signals:
    // The answer to registerHotkeysUnwaited() is in and its refusals told.
    void registrationAnswered();

private:
    // Unregisters the table and makes its requests, ids 0..size-1.
    std::vector<platform::HotkeyRequest> requests();
    void tellResults(const HotkeyTable& table, const std::vector<platform::HotkeyGrab>& results);
    void readPresses();
    void readPressesLater();
    void tellNoPortal();

    platform::HotkeyGrabber& m_grabber;
    Services m_services;
    HotkeyTable m_table;
    QSocketNotifier* m_notifier = nullptr;
    int m_registered = 0; // ids 0..m_registered-1 were given to the grabber
    bool m_toldUnavailable = false;
    NoPortalNotice m_noPortalNotice;
};
