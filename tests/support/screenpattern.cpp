// SPDX-License-Identifier: GPL-3.0-or-later

#include "screenpattern.h"

#include <cstdlib>
#include <cstring>
#include <sys/uio.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

QImage testPattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const unsigned block = unsigned(x / 32) * 7919u + unsigned(y / 32) * 104729u;
            const unsigned hash = (block * 2654435761u) >> 8;
            row[x] = qRgb(int(hash & 0xff), int((hash >> 8) & 0xff), int((hash >> 16) & 0xff));
        }
    }
    return image;
}

ScreenPattern::ScreenPattern(const QString& display, const QImage& picture) {
    m_connection = xcb_connect(display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    if (screen->root_depth != 24)
        return;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const xcb_pixmap_t pixmap = xcb_generate_id(m_connection);
    xcb_create_pixmap(m_connection, 24, pixmap, screen->root, std::uint16_t(image.width()),
                      std::uint16_t(image.height()));
    const xcb_gcontext_t gc = xcb_generate_id(m_connection);
    xcb_create_gc(m_connection, gc, pixmap, 0, nullptr);
    // In bands well below the request size limit.
    const int band = std::max(1, 65536 / int(image.bytesPerLine()));
    for (int top = 0; top < image.height(); top += band) {
        const int rows = std::min(band, image.height() - top);
        xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, std::uint16_t(image.width()),
                      std::uint16_t(rows), 0, std::int16_t(top), 0, 24, std::uint32_t(image.bytesPerLine() * rows),
                      image.constScanLine(top));
    }
    xcb_change_window_attributes(m_connection, screen->root, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_clear_area(m_connection, 0, screen->root, 0, 0, 0, 0);
    xcb_free_gc(m_connection, gc);
    xcb_free_pixmap(m_connection, pixmap);
    // A round trip: everything above has been done once it answers.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    m_shown = !xcb_connection_has_error(m_connection);
}

ScreenPattern::~ScreenPattern() {
    xcb_disconnect(m_connection);
}

// The request is sent by hand: through libxcb 1.15's xcb_randr_set_monitor()
// the connection ended with XCB_CONN_CLOSED_REQ_LEN_EXCEED.
bool ScreenPattern::addPrimaryMonitor(const QRect& area) {
    xcb_connection_t* c = m_connection;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // The server takes RandR 1.5 requests from clients that asked for 1.5.
    std::free(xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen("ZOLTEST"), "ZOLTEST"), nullptr);
    if (!atom)
        return false;
    xcb_randr_monitor_info_t monitor{};
    monitor.name = atom->atom;
    monitor.primary = 1;
    monitor.x = std::int16_t(area.x());
    monitor.y = std::int16_t(area.y());
    monitor.width = std::uint16_t(area.width());
    monitor.height = std::uint16_t(area.height());
    monitor.width_in_millimeters = std::uint32_t(area.width() / 4);
    monitor.height_in_millimeters = std::uint32_t(area.height() / 4);
    std::free(atom);
    static const xcb_protocol_request_t request = {2, &xcb_randr_id, XCB_RANDR_SET_MONITOR, 1};
    xcb_randr_set_monitor_request_t header{};
    header.window = screen->root;
    iovec parts[4];
    parts[2].iov_base = &header;
    parts[2].iov_len = sizeof header;
    parts[3].iov_base = &monitor;
    parts[3].iov_len = sizeof monitor;
    const xcb_void_cookie_t cookie{xcb_send_request(c, XCB_REQUEST_CHECKED, parts + 2, &request)};
    xcb_generic_error_t* error = xcb_request_check(c, cookie);
    std::free(error);
    return !error && !xcb_connection_has_error(c);
}
