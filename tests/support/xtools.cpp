// SPDX-License-Identifier: GPL-3.0-or-later

#include "xtools.h"

#include "childguard.h"

#include <QDeadlineTimer>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <functional>

QString xTool(const QProcessEnvironment& display, const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.setProcessEnvironment(display);
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

bool keyboardGrabbed(const QProcessEnvironment& display) {
    const QByteArray name = display.value(QStringLiteral("DISPLAY")).toLocal8Bit();
    xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
    bool grabbed = false;
    if (!xcb_connection_has_error(connection)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const xcb_window_t unmapped = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, unmapped, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
            connection,
            xcb_grab_keyboard(connection, 0, unmapped, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
            nullptr);
        grabbed = reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
        std::free(reply);
    }
    xcb_disconnect(connection);
    return grabbed;
}

QList<quint32> screenPixels(const QProcessEnvironment& display, const QRect& area) {
    const QByteArray name = display.value(QStringLiteral("DISPLAY")).toLocal8Bit();
    xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
    QList<quint32> pixels;
    if (!xcb_connection_has_error(connection) && area.isValid()) {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
        xcb_get_image_reply_t* reply = xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, std::int16_t(area.x()),
                          std::int16_t(area.y()), std::uint16_t(area.width()), std::uint16_t(area.height()), ~0u),
            nullptr);
        // Read as the test servers keep their pixels: 32 bits, the lowest byte first.
        const std::size_t count = std::size_t(area.width()) * std::size_t(area.height());
        if (reply && setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST &&
            std::size_t(xcb_get_image_data_length(reply)) == count * 4) {
            const std::uint8_t* data = xcb_get_image_data(reply);
            pixels.reserve(qsizetype(count));
            for (std::size_t i = 0; i < count; ++i, data += 4)
                pixels << (quint32(data[2]) << 16 | quint32(data[1]) << 8 | data[0]);
        }
        std::free(reply);
    }
    xcb_disconnect(connection);
    return pixels;
}

WindowManager::WindowManager(const QProcessEnvironment& display) {
    QProcessEnvironment environment = display;
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_cache.path());
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    endWithThisProcess(m_process);
    m_process.start(QStringLiteral("openbox"), {});
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("openbox did not start: ") + m_process.errorString();
        return;
    }
    const QDeadlineTimer deadline(15000);
    // Polled: these are the server's and openbox's state, with no signal.
    const auto awaited = [&](const std::function<bool()>& done) {
        while (!done()) {
            if (deadline.hasExpired() || m_process.state() != QProcess::Running)
                return false;
            QThread::msleep(50);
        }
        return true;
    };
    const auto run = [&](const QStringList& arguments) {
        return xTool(display, QStringLiteral("xdotool"), arguments).trimmed();
    };
    // It manages the screen once it has announced itself on the root window.
    if (!awaited([&] {
            return xTool(display, QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"})
                .contains(u"window id");
        })) {
        m_error = QStringLiteral("openbox does not manage the screen");
        return;
    }
    // The first key sent after openbox has started tells it of a keyboard
    // map change: it takes its key bindings (Alt+F4 ...) off the keyboard and
    // grabs them again, and a key of a test that comes in between goes to the
    // focused window instead. So a key goes first, and the bindings count as
    // back once openbox has answered a request sent after it (it handles
    // what it is told in order): a switch to the next desktop and back.
    run({"key", "shift"});
    QString desktop;
    int desktops = 0;
    if (!awaited([&] {
            desktop = run({"get_desktop"});
            desktops = run({"get_num_desktops"}).toInt();
            return !desktop.isEmpty() && desktops > 1;
        })) {
        m_error = QStringLiteral("openbox names no desktops to switch between");
        return;
    }
    for (const QString& wanted : {QString::number((desktop.toInt() + 1) % desktops), desktop}) {
        run({"set_desktop", wanted});
        if (!awaited([&] { return run({"get_desktop"}) == wanted; })) {
            m_error = QStringLiteral("openbox does not switch desktops");
            return;
        }
    }
}

WindowManager::~WindowManager() {
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(1000);
}
