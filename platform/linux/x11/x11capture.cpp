// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/screencapture.h"
#include "platform/sessiontype.h"

#include <algorithm>
#include <cstdlib>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

// The picture is read from the root window, which on X11 holds what the
// screen shows. Where the server offers MIT-SHM it writes the pixels into a
// shared memory segment (one request, no copy through the socket,
// https://www.x.org/releases/current/doc/xextproto/shm.html); otherwise a
// plain GetImage carries them in its reply. The primary monitor comes from
// RandR 1.5 GetMonitors
// (https://gitlab.freedesktop.org/xorg/proto/xorgproto/-/blob/master/randrproto.txt).

namespace platform {
namespace {

// How the server lays out ZPixmap pixels of the root window's depth.
struct PixelLayout {
    int bitsPerPixel = 0;
    bool lsbFirst = true;
    std::uint32_t red = 0, green = 0, blue = 0;

    // 32-bit pixels holding 0x00RRGGBB in this machine's byte order: the
    // pixels can be copied row by row.
    bool native() const {
        const std::uint16_t probe = 1;
        const bool littleEndian = *reinterpret_cast<const unsigned char*>(&probe) == 1;
        return bitsPerPixel == 32 && lsbFirst == littleEndian && red == 0xff0000 && green == 0xff00 && blue == 0xff;
    }
};

// The 0..255 value of the bits `mask` selects.
std::uint32_t channel(std::uint32_t pixel, std::uint32_t mask) {
    if (!mask)
        return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const std::uint32_t max = mask >> shift;
    return ((pixel & mask) >> shift) * 255 / max;
}

// Pixels in memory of their own: from GetImage, or converted.
class OwnedPixels : public CapturedPixels {
public:
    OwnedPixels(int w, int h) : m_data(new std::uint32_t[std::size_t(w) * std::size_t(h)]) {
        pixels = m_data.get();
        width = w;
        height = h;
        stride = w * 4;
    }
    std::uint32_t* data() { return m_data.get(); }

private:
    std::unique_ptr<std::uint32_t[]> m_data;
};

// A shared memory segment the server wrote the picture into, no longer
// attached on the server's side: it needs no connection to go.
class SharedPixels : public CapturedPixels {
public:
    explicit SharedPixels(void* address) : m_address(address) {}
    ~SharedPixels() override { shmdt(m_address); }

private:
    void* m_address;
};

class X11Capture : public ScreenCapture {
public:
    explicit X11Capture(std::string name) : m_name(std::move(name)) {}
    ~X11Capture() override {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    CaptureStatus primaryArea(ScreenArea& area) override {
        if (CaptureStatus s = connect(); s != CaptureStatus::Ok)
            return s;
        area = {0, 0, m_screen->width_in_pixels, m_screen->height_in_pixels};
        if (!m_hasRandr15)
            return CaptureStatus::Ok;
        xcb_randr_get_monitors_reply_t* reply = xcb_randr_get_monitors_reply(
            m_connection, xcb_randr_get_monitors(m_connection, m_screen->root, 1), nullptr);
        if (reply) {
            const xcb_randr_monitor_info_t* chosen = nullptr;
            for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem; xcb_randr_monitor_info_next(&it)) {
                if (!chosen || it.data->primary)
                    chosen = it.data;
                if (it.data->primary)
                    break;
            }
            if (chosen && chosen->width > 0 && chosen->height > 0)
                area = {chosen->x, chosen->y, chosen->width, chosen->height};
            std::free(reply);
        }
        return CaptureStatus::Ok;
    }

    CaptureStatus capture(const ScreenArea& area, std::unique_ptr<CapturedPixels>& result) override {
        if (CaptureStatus s = connect(); s != CaptureStatus::Ok)
            return s;
        if (area.width <= 0 || area.height <= 0)
            return CaptureStatus::Failed;
        if (captureShm(area, result) || captureReply(area, result))
            return CaptureStatus::Ok;
        return CaptureStatus::Failed;
    }

private:
    // Again after the server went away (or restarted).
    CaptureStatus connect() {
        if (m_connection && !xcb_connection_has_error(m_connection))
            return CaptureStatus::Ok;
        reset();
        if (isWaylandSession() || !hasX11Display(m_name))
            return CaptureStatus::NoX11Session;
        int screenNumber = 0;
        m_connection = xcb_connect(m_name.empty() ? nullptr : m_name.c_str(), &screenNumber);
        if (xcb_connection_has_error(m_connection)) {
            reset();
            return CaptureStatus::NoX11Session;
        }
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        auto screens = xcb_setup_roots_iterator(setup);
        for (int i = 0; i < screenNumber && screens.rem; ++i)
            xcb_screen_next(&screens);
        m_screen = screens.data;
        if (!m_screen || !readLayout(setup)) {
            reset();
            return CaptureStatus::Failed;
        }
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(m_connection, &xcb_shm_id);
        m_hasShm = shm && shm->present;
        const xcb_query_extension_reply_t* randr = xcb_get_extension_data(m_connection, &xcb_randr_id);
        if (randr && randr->present) {
            xcb_randr_query_version_reply_t* version =
                xcb_randr_query_version_reply(m_connection, xcb_randr_query_version(m_connection, 1, 5), nullptr);
            m_hasRandr15 = version && (version->major_version > 1 || version->minor_version >= 5);
            std::free(version);
        }
        return CaptureStatus::Ok;
    }

    bool readLayout(const xcb_setup_t* setup) {
        m_layout = {};
        m_layout.lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
        for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
            if (f.data->depth == m_screen->root_depth)
                m_layout.bitsPerPixel = f.data->bits_per_pixel;
        }
        for (auto d = xcb_screen_allowed_depths_iterator(m_screen); d.rem; xcb_depth_next(&d)) {
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id == m_screen->root_visual) {
                    m_layout.red = v.data->red_mask;
                    m_layout.green = v.data->green_mask;
                    m_layout.blue = v.data->blue_mask;
                }
            }
        }
        // TrueColor layouts only: 16, 24 and 32 bits per pixel.
        return (m_layout.bitsPerPixel == 16 || m_layout.bitsPerPixel == 24 || m_layout.bitsPerPixel == 32) &&
               m_layout.red && m_layout.green && m_layout.blue;
    }

    // A segment of its own for each picture, detached from the server at
    // once: the picture is read where the server wrote it, and its memory
    // goes with the picture (an idle program holds none).
    bool captureShm(const ScreenArea& area, std::unique_ptr<CapturedPixels>& result) {
        if (!m_hasShm)
            return false;
        const std::size_t stride = rowStride(area.width);
        const int id = shmget(IPC_PRIVATE, stride * std::size_t(area.height), IPC_CREAT | 0600);
        if (id < 0)
            return false;
        void* address = shmat(id, nullptr, 0);
        if (address == reinterpret_cast<void*>(-1)) {
            shmctl(id, IPC_RMID, nullptr);
            return false;
        }
        auto shared = std::make_unique<SharedPixels>(address);
        const xcb_shm_seg_t seg = xcb_generate_id(m_connection);
        xcb_generic_error_t* error = xcb_request_check(m_connection, xcb_shm_attach_checked(m_connection, seg, id, 0));
        // Marked for removal now: the segment goes once both sides let it
        // go, even when this process dies.
        shmctl(id, IPC_RMID, nullptr);
        if (error) {
            std::free(error);
            m_hasShm = false; // e.g. a server on another machine: GetImage from now on
            return false;
        }
        xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(
            m_connection,
            xcb_shm_get_image(m_connection, m_screen->root, std::int16_t(area.x), std::int16_t(area.y),
                              std::uint16_t(area.width), std::uint16_t(area.height), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                              seg, 0),
            nullptr);
        xcb_shm_detach(m_connection, seg);
        xcb_flush(m_connection);
        if (!reply)
            return false;
        std::free(reply);
        // The server filled the pages; this process maps them only now. One
        // call maps them all, where a fault per page would cost more than
        // the encoding (Linux 5.14 and later; elsewhere the faults happen).
#ifdef MADV_POPULATE_READ
        madvise(address, stride * std::size_t(area.height), MADV_POPULATE_READ);
#endif
        if (m_layout.native()) {
            shared->pixels = static_cast<const std::uint32_t*>(address);
            shared->width = area.width;
            shared->height = area.height;
            shared->stride = int(stride);
            result = std::move(shared);
        } else {
            auto owned = std::make_unique<OwnedPixels>(area.width, area.height);
            convert(static_cast<const unsigned char*>(address), area, owned->data(), owned->stride);
            result = std::move(owned);
        }
        return true;
    }

    // In bands of rows, so that no reply comes near the server's limits.
    bool captureReply(const ScreenArea& area, std::unique_ptr<CapturedPixels>& result) {
        auto owned = std::make_unique<OwnedPixels>(area.width, area.height);
        const int band = std::max(1, (4 << 20) / std::max(1, area.width * 4));
        for (int top = 0; top < area.height; top += band) {
            const int rows = std::min(band, area.height - top);
            xcb_get_image_reply_t* reply = xcb_get_image_reply(
                m_connection,
                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_screen->root, std::int16_t(area.x),
                              std::int16_t(area.y + top), std::uint16_t(area.width), std::uint16_t(rows), ~0u),
                nullptr);
            if (!reply)
                return false;
            const ScreenArea part{area.x, area.y + top, area.width, rows};
            const bool whole =
                std::size_t(xcb_get_image_data_length(reply)) >= rowStride(area.width) * std::size_t(rows);
            if (whole)
                convert(xcb_get_image_data(reply), part, owned->data() + std::size_t(top) * std::size_t(area.width),
                        owned->stride);
            std::free(reply);
            if (!whole)
                return false;
        }
        result = std::move(owned);
        return true;
    }

    // ZPixmap rows are padded to 32 bits (the setup's scanline pad on every
    // server in use).
    std::size_t rowStride(int width) const {
        return (std::size_t(width) * std::size_t(m_layout.bitsPerPixel / 8) + 3) & ~std::size_t(3);
    }

    void convert(const unsigned char* source, const ScreenArea& area, std::uint32_t* pixels, int stride) const {
        const int bytes = m_layout.bitsPerPixel / 8;
        const std::size_t sourceStride = rowStride(area.width);
        for (int y = 0; y < area.height; ++y) {
            const unsigned char* in = source + std::size_t(y) * sourceStride;
            auto* out = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(pixels) +
                                                         std::size_t(y) * std::size_t(stride));
            if (m_layout.native()) {
                const auto* in32 = reinterpret_cast<const std::uint32_t*>(in);
                for (int x = 0; x < area.width; ++x)
                    out[x] = in32[x] | 0xff000000u;
                continue;
            }
            for (int x = 0; x < area.width; ++x, in += bytes) {
                std::uint32_t p = 0;
                for (int b = 0; b < bytes; ++b)
                    p |= std::uint32_t(in[b]) << (8 * (m_layout.lsbFirst ? b : bytes - 1 - b));
                out[x] = 0xff000000u | channel(p, m_layout.red) << 16 | channel(p, m_layout.green) << 8 |
                         channel(p, m_layout.blue);
            }
        }
    }

    void reset() {
        if (m_connection)
            xcb_disconnect(m_connection);
        m_connection = nullptr;
        m_screen = nullptr;
        m_hasShm = false;
        m_hasRandr15 = false;
    }

    std::string m_name;
    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    PixelLayout m_layout;
    bool m_hasShm = false;
    bool m_hasRandr15 = false;
};

} // namespace

std::unique_ptr<ScreenCapture> makeScreenCapture(const std::string& displayName) {
    return std::make_unique<X11Capture>(displayName);
}

} // namespace platform
