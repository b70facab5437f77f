// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/uientry.h"

#include "app/applicationidentity.h"
#include "app/mainwindow.h"
#include "app/showrequestlistener.h"
#include "app/singleinstance.h"
#include "app/translations.h"
#include "app/trayprogram.h"
#include "platform/servicemanager.h"
#include "platform/termination.h"
#include "power/launcherqt.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

namespace {

// SIGTERM (the desktop or the system ending the program) takes the way of
// "Exit": the settings are saved and the program ends.
void handleTermination(QObject* context, const std::function<void()>& exit) {
    const int requests = platform::watchTerminationRequests();
    if (requests < 0)
        return;
    auto* notifier = new QSocketNotifier(requests, QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [exit, requests] {
        platform::takeTerminationRequest(requests);
        exit();
    });
}

// A later start asks to see the main window (the way back to it where no
// tray shows the icon): it shows, also when minimised.
void handleShowRequests(int socket, MainWindow& form) {
    if (socket < 0)
        return;
    new ShowRequestListener(
        socket,
        [&form](const std::string& request) {
            if (request == kShowRequest)
                form.logic().showMainWindow();
        },
        std::chrono::seconds(1), &form);
}

} // namespace

int zol_ui_tray(int argc, char** argv, int showRequests) {
    // On X11 Qt hands each repaint to the server in shared memory (MIT-SHM)
    // and then waits for the server to have read it, a round trip that
    // wakes the program twice more for every repaint: the live view's
    // second, a caret's blink. The program's windows are small and their
    // repaints smaller still, so they go over the connection instead, as
    // they do where the server is on another machine.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    setApplicationNames();
    loadTranslations();
    // Only the tray icon shows at start; closing the window hides it.
    QApplication::setQuitOnLastWindowClosed(false);
    installBusyCursor();

    TrayProgram program;
    // Its tray icon shows now; no other window has been made yet.
    setApplicationIcon();
    MainWindow& form = program.mainWindow();
    // Ended during the start-up (SIGTERM while its error box was open): the
    // message loop must not start at all then.
    bool ended = false;
    QObject::connect(&form, &MainWindow::closed, &app, [&ended] {
        ended = true;
        // exit(), not quit(): it also ends a message box's own loop while the
        // main loop has not started yet.
        QCoreApplication::exit(0);
    });
    // The end of the desktop session: the program may end. The settings are
    // saved now, as the program gets no later chance.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form, [&form](QSessionManager&) {
        form.logic().queryEndSession();
        form.logic().saveSettings();
    });
    handleTermination(&form, [&form] { form.logic().exitProgram(); });
    handleShowRequests(showRequests, form);

    // Up once an event loop runs: the main loop after the start-up, or the
    // loop of a message box that the start-up waits in (a service manager
    // must not give up on a program that waits for its user).
    QTimer::singleShot(0, &app, [] { platform::notifyServiceManagerReady(); });
    program.start();
    return ended ? 0 : app.exec();
}
