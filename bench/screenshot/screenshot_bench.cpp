// SPDX-License-Identifier: GPL-3.0-or-later
// The tool of bench/screenshot/run: one screenshot the way the tray
// program takes it (capture of the primary monitor, JPEG at a quality,
// written through a temporary file), as a process of its own or timed
// inside one process.
//
//     screenshot_bench paint PICTURE      the picture as the root window's background
//     screenshot_bench shot FILE [Q]      one capture saved as FILE (JPEG, quality Q, default 92)
//     screenshot_bench inprocess N FILE [Q]
//         N rounds inside this process; prints the medians in ms of the
//         capture alone and of capture and save ("capture 3.1", "save 21.4")

#include "screenshot/imagewriter.h"
#include "screenshot/screengrabber.h"

#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace {

int paint(const char* file) {
    const QImage image = QImage(QString::fromLocal8Bit(file)).convertToFormat(QImage::Format_RGB32);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (image.isNull() || xcb_connection_has_error(c))
        return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, screen->root_depth, pixmap, screen->root, std::uint16_t(image.width()),
                      std::uint16_t(image.height()));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    const int band = std::max(1, 65536 / int(image.bytesPerLine()));
    for (int top = 0; top < image.height(); top += band) {
        const int rows = std::min(band, image.height() - top);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, std::uint16_t(image.width()), std::uint16_t(rows), 0,
                      std::int16_t(top), 0, screen->root_depth, std::uint32_t(image.bytesPerLine() * rows),
                      image.constScanLine(top));
    }
    xcb_change_window_attributes(c, screen->root, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_clear_area(c, 0, screen->root, 0, 0, 0, 0);
    // The background stays when this client goes.
    xcb_set_close_down_mode(c, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return 0;
}

bool shot(ScreenGrabber& grabber, const QString& file, int quality) {
    const ScreenGrab grab = grabber.grab();
    return grab.status == GrabStatus::Ok && ImageFileWriter().write(grab.image, ScreenshotFormat::Jpg, file, quality);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int inProcess(int rounds, const QString& file, int quality) {
    auto grabber = makeScreenGrabber();
    if (!shot(*grabber, file, quality)) // the connection and shared memory made once, as in the tray program
        return 1;
    std::vector<double> capture, save;
    QElapsedTimer timer;
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        const ScreenGrab grab = grabber->grab();
        capture.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.start();
        if (!shot(*grabber, file, quality))
            return 1;
        save.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("capture %.2f\nsave %.2f\n", median(capture), median(save));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "paint" && argc == 3)
        return paint(argv[2]);
    if (mode == "shot" && argc >= 3) {
        auto grabber = makeScreenGrabber();
        return shot(*grabber, QString::fromLocal8Bit(argv[2]), argc > 3 ? std::atoi(argv[3]) : 92) ? 0 : 1;
    }
    if (mode == "inprocess" && argc >= 4)
        return inProcess(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]), argc > 4 ? std::atoi(argv[4]) : 92);
    std::fprintf(stderr, "usage: screenshot_bench paint PICTURE | shot FILE [Q] | inprocess N FILE [Q]\n");
    return 2;
}
