// SPDX-License-Identifier: GPL-3.0-or-later
// The tool of bench/config/run: the configuration dialog opened and closed
// the way the tray program does it, with a table of hot keys registered on
// the X server ($DISPLAY) through the program's own grabber.
//
//     configdialog_bench COUNT OPENS
//         COUNT hot keys registered, then OPENS times: the dialog created
//         (the hot keys unregistered, its pages and the hot key list filled)
//         and shown until it has painted, then closed by Cancel (the hot keys
//         registered again, without waiting for the X server's answer).
//         Prints in ms the first open and close ("first-open 30.1",
//         "first-close 2.0"), the medians of the others ("open 25.3",
//         "close 1.2"), the median time from the close to the server's answer
//         to the registration ("taken 3.4"), and the hot keys the server
//         refused at the start ("refused 0").

#include "app/settingsstore.h"
#include "config/configdialog.h"
#include "hotkeys/hotkeybindings.h"
#include "platform/hotkeygrabber.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Answers nothing: a box would stop the bench.
class QuietPrompts : public ConfigPrompts {
public:
    void message(const QString&) override {}
    bool question(const QString&) override { return false; }
    void error(const QString&) override {}
    QString findExecutable() override { return {}; }
    QString browseForFolder(const QString&) override { return {}; }
    QString chooseCaFile(const QString&) override { return {}; }
    void openHelp(const QString&) override {}
    void openUrl(const QString&) override {}
};

class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// `count` distinct combinations: Alt, Control, Shift and Super in their 15
// mixes, each with letters, digits, F1-F12, the navigation keys and the
// keypad digits (1,020 in all).
HotkeyTable table(int count) {
    std::vector<int> keys;
    for (int vk = 'A'; vk <= 'Z'; ++vk)
        keys.push_back(vk);
    for (int vk = '0'; vk <= '9'; ++vk)
        keys.push_back(vk);
    for (int vk = 0x70; vk <= 0x7B; ++vk)
        keys.push_back(vk);
    for (int vk : {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2D, 0x2E})
        keys.push_back(vk);
    for (int vk = 0x60; vk <= 0x69; ++vk)
        keys.push_back(vk);
    HotkeyTable hotkeys;
    for (int i = 0; i < count; ++i) {
        const int modifiers = 1 + i / int(keys.size());
        const int vk = keys[std::size_t(i) % keys.size()];
        hotkeys.append(makeHotkey(modifiers, vk, QStringLiteral("Hot key %1").arg(i + 1),
                                  QStringLiteral("true hot key %1").arg(i + 1)));
    }
    return hotkeys;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double ms(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: configdialog_bench COUNT OPENS\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const int opens = std::max(1, std::atoi(argv[2]));
    QApplication app(argc, argv);
    const std::unique_ptr<platform::HotkeyGrabber> grabber = platform::makeHotkeyGrabber();
    int refused = 0;
    HotkeyBindings hotkeys(*grabber, HotkeyBindings::Services{[&refused](const QString&) { ++refused; }, {}, {}, {}});
    hotkeys.replaceTable(table(count));
    hotkeys.registerHotkeys();
    const int refusedAtStart = refused;

    Settings params;
    ScheduledTask timerInfo;
    defaultParams(params, timerInfo, 46000.0);
    // The services the tray program gives the dialog, as far as opening and
    // Cancel use them.
    ConfigServices services(params, timerInfo);
    services.commands = {QStringLiteral("zol shutdown"), QStringLiteral("zol restart")};
    services.hotkeyTable = &hotkeys.table();
    services.unregisterHotkeys = [&hotkeys] {
        if (!hotkeys.table().isEmpty())
            hotkeys.unregisterHotkeys();
    };
    services.registerHotkeys = [&hotkeys] { hotkeys.registerHotkeysUnwaited(); };

    QuietPrompts prompts;
    std::vector<double> open, close, regrab;
    double firstOpen = 0, firstClose = 0;
    // The first open loads the fonts and styles: told apart.
    for (int round = -1; round < opens; ++round) {
        QElapsedTimer timer;
        timer.start();
        auto* dialog = new ConfigDialog(services, prompts);
        PaintWatch watch;
        dialog->installEventFilter(&watch);
        dialog->show();
        while (!watch.painted || !dialog->windowHandle() || !dialog->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double opened = ms(timer);
        timer.start();
        bool answered = false;
        const QMetaObject::Connection answer =
            QObject::connect(&hotkeys, &HotkeyBindings::registrationAnswered, [&answered] { answered = true; });
        dialog->reject();
        delete dialog;
        const double closed = ms(timer);
        // The X server has taken the hot keys again; the next open is not
        // timed while it is still at them.
        while (!answered)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QObject::disconnect(answer);
        const double taken = ms(timer);
        if (round >= 0) {
            open.push_back(opened);
            close.push_back(closed);
            regrab.push_back(taken);
        } else {
            firstOpen = opened;
            firstClose = closed;
        }
        QCoreApplication::processEvents();
    }
    std::printf("first-open %.3f\nfirst-close %.3f\nopen %.3f\nclose %.3f\ntaken %.3f\nrefused %d\n", firstOpen,
                firstClose, median(open), median(close), median(regrab), refusedAtStart);
    return 0;
}
