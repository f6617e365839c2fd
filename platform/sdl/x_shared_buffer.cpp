#include "platform/sdl/x_shared_buffer.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <bit>
#include <chrono>
#include <cstdlib>

namespace plat::sdl {

namespace {

// The longest a frame waits for the server to read the last one, or for an answer: a
// wedged display must never hang the game. A frame that waits in vain is not shown, and
// a server that has not read for kStallLimit makes this path give up for good; a loaded
// machine can hold a server up for a moment.
constexpr std::chrono::milliseconds kPatience{100};
constexpr std::chrono::milliseconds kStallLimit{2000};
// Questions are asked only as a window is made or resized, when a longer wait shows.
constexpr std::chrono::milliseconds kAnswerPatience{1000};

// The visual of the window and its depth, found in the server's setup.
const xcb_visualtype_t* FindVisual(const xcb_setup_t* setup, xcb_window_t root, uint8_t depth,
                                   xcb_visualid_t visual) {
    for (auto s = xcb_setup_roots_iterator(setup); s.rem > 0; xcb_screen_next(&s)) {
        if (s.data->root != root) continue;
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem > 0; xcb_depth_next(&d)) {
            if (d.data->depth != depth) continue;
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
                if (v.data->visual_id == visual) return v.data;
            }
        }
    }
    return nullptr;
}

}  // namespace

bool XSharedBuffer::Start(SDL_Window* window) {
    Stop();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    connection_ = xcb_connect(XDisplayString(info.info.x11.display), nullptr);
    window_ = static_cast<uint32_t>(info.info.x11.window);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (xcb_connection_has_error(connection_) != 0 || !ReadWindowFormat()) {
        Stop();
        return false;
    }
    gc_ = xcb_generate_id(connection_);
    const uint32_t noExposures = 0;
    xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    if (!MakeBuffer(w, h)) {
        Stop();
        return false;
    }
    return true;
}

bool XSharedBuffer::ReadWindowFormat() {
    // All three go out together and are answered in order: once the last answer is in,
    // asking for the extension's data waits for nothing.
    xcb_prefetch_extension_data(connection_, &xcb_shm_id);
    const unsigned int attributesAsked = xcb_get_window_attributes(connection_, window_).sequence;
    const unsigned int geometryAsked = xcb_get_geometry(connection_, window_).sequence;
    xcb_flush(connection_);
    auto* attributes = static_cast<xcb_get_window_attributes_reply_t*>(AwaitReply(attributesAsked));
    auto* geometry = attributes != nullptr
                         ? static_cast<xcb_get_geometry_reply_t*>(AwaitReply(geometryAsked))
                         : nullptr;
    const xcb_query_extension_reply_t* shm =
        geometry != nullptr ? xcb_get_extension_data(connection_, &xcb_shm_id) : nullptr;
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const xcb_visualtype_t* visual =
        geometry != nullptr ? FindVisual(setup, geometry->root, geometry->depth, attributes->visual)
                            : nullptr;
    if (geometry != nullptr) depth_ = geometry->depth;
    std::free(attributes);
    std::free(geometry);
    if (shm == nullptr || shm->present == 0 || visual == nullptr) return false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f)) {
        if (f.data->depth != depth_) continue;
        bitsPerPixel_ = f.data->bits_per_pixel;
        scanlinePad_ = f.data->scanline_pad;
    }
    // Our tables write pixels of 2, 3 or 4 bytes, lowest byte first; other layouts keep
    // SDL's surface. SDL prefers a DirectColor visual and gives its window a straight
    // colour ramp, so that its pixel values mean what they would in TrueColor.
    const bool lowFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST &&
                          std::endian::native == std::endian::little;
    if (!lowFirst ||
        (visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR &&
         visual->_class != XCB_VISUAL_CLASS_DIRECT_COLOR) ||
        (bitsPerPixel_ != 16 && bitsPerPixel_ != 24 && bitsPerPixel_ != 32) || scanlinePad_ == 0 ||
        scanlinePad_ % 8 != 0) {
        return false;
    }
    format_.bytesPerPixel = bitsPerPixel_ / 8;
    format_.rMask = visual->red_mask;
    format_.gMask = visual->green_mask;
    format_.bMask = visual->blue_mask;
    // As SDL reads a visual: the bits of a 32-bit depth that no colour takes are alpha.
    format_.aMask = depth_ == 32 ? ~(format_.rMask | format_.gMask | format_.bMask) : 0;
    return format_.rMask != 0 && format_.gMask != 0 && format_.bMask != 0;
}

void XSharedBuffer::Stop() {
    // Whatever the server still holds of ours goes with the connection, the segment too:
    // nothing is left to detach.
    if (connection_ != nullptr) xcb_disconnect(connection_);
    connection_ = nullptr;
    segment_ = 0;
    FreeBuffer();
    gc_ = 0;
    depth_ = 0;
    bitsPerPixel_ = 0;
    scanlinePad_ = 0;
    gaveUp_ = false;
    stalled_ = false;
    failed_ = false;
    putPending_ = false;
}

void XSharedBuffer::FreeBuffer() {
    if (segment_ != 0) xcb_shm_detach(connection_, segment_);
    segment_ = 0;
    if (pixels_ != nullptr) shmdt(pixels_);
    pixels_ = nullptr;
    width_ = 0;
    height_ = 0;
    pitch_ = 0;
    filled_ = false;
}

bool XSharedBuffer::MakeBuffer(int w, int h) {
    FreeBuffer();
    if (w <= 0 || h <= 0) return false;
    const int pad = scanlinePad_;
    const int pitch = (w * bitsPerPixel_ + pad - 1) / pad * pad / 8;
    const int id =
        shmget(IPC_PRIVATE, static_cast<size_t>(pitch) * static_cast<size_t>(h), IPC_CREAT | 0600);
    if (id < 0) return false;
    void* at = shmat(id, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    pixels_ = static_cast<uint8_t*>(at);
    segment_ = xcb_generate_id(connection_);
    xcb_shm_attach(connection_, segment_, static_cast<uint32_t>(id), 1);
    // A server on another host cannot attach; its error comes before this answer.
    const xcb_get_input_focus_cookie_t marker = xcb_get_input_focus(connection_);
    xcb_flush(connection_);
    void* answer = AwaitReply(marker.sequence);
    const bool answered = answer != nullptr;
    std::free(answer);
    // Removed as soon as the server had its chance to attach: the segment then goes with
    // the last detach, also when the game crashes.
    shmctl(id, IPC_RMID, nullptr);
    TakeEvents();
    if (!answered || failed_) {
        if (failed_) segment_ = 0;  // never attached
        FreeBuffer();
        return false;
    }
    width_ = w;
    height_ = h;
    pitch_ = pitch;
    return true;
}

void XSharedBuffer::TakeEvents() {
    // One read of the socket, then what it brought: a second read would only find it
    // empty, and costs a system call on every frame.
    xcb_generic_event_t* event = xcb_poll_for_event(connection_);
    while (event != nullptr) {
        // The server answers a put with a completion event, or with an error (response
        // type 0) when it could not do it: either way it has read what it needed.
        if (event->response_type == 0) failed_ = true;
        if (putPending_ && event->full_sequence == lastPut_) putPending_ = false;
        std::free(event);
        event = xcb_poll_for_queued_event(connection_);
    }
    if (failed_) gaveUp_ = true;
}

template <typename Done>
bool XSharedBuffer::WaitFor(Done done, std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (done()) return true;
        if (xcb_connection_has_error(connection_) != 0) return false;
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{xcb_get_file_descriptor(connection_), POLLIN, 0};
        poll(&ready, 1, static_cast<int>(left.count()));
    }
}

void* XSharedBuffer::AwaitReply(unsigned int sequence) {
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    WaitFor([&] { return xcb_poll_for_reply(connection_, sequence, &reply, &error) != 0; },
            kAnswerPatience);
    std::free(error);
    return reply;
}

uint8_t* XSharedBuffer::Begin(int w, int h, bool* fresh) {
    *fresh = false;
    if (!Serving()) return nullptr;
    if (w != width_ || h != height_) {
        // The old segment goes only once the server is done with it.
        if (!AwaitRead()) return nullptr;
        if (!MakeBuffer(w, h)) {
            gaveUp_ = true;
            return nullptr;
        }
        *fresh = true;
    }
    return pixels_;
}

bool XSharedBuffer::AwaitRead() {
    if (!Serving()) return false;
    const bool read = WaitFor(
        [this] {
            TakeEvents();
            return !putPending_;
        },
        kPatience);
    if (failed_ || xcb_connection_has_error(connection_) != 0) {
        gaveUp_ = true;
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    if (read) {
        stalled_ = false;
        return true;
    }
    if (!stalled_) {
        stalled_ = true;
        stallStart_ = now;
    } else if (now - stallStart_ >= kStallLimit) {
        gaveUp_ = true;
    }
    return false;
}

void XSharedBuffer::Put(const SDL_Rect* areas, int count) {
    if (!Serving() || segment_ == 0) return;
    // Only the last put asks for a completion event: the server takes requests in order,
    // so once it has done that one it has read all of them.
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& a = areas[i];
        lastPut_ = xcb_shm_put_image(connection_, window_, gc_, static_cast<uint16_t>(width_),
                                     static_cast<uint16_t>(height_), static_cast<uint16_t>(a.x),
                                     static_cast<uint16_t>(a.y), static_cast<uint16_t>(a.w),
                                     static_cast<uint16_t>(a.h), static_cast<int16_t>(a.x),
                                     static_cast<int16_t>(a.y), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                     i == count - 1 ? 1 : 0, segment_, 0)
                       .sequence;
        putPending_ = true;
    }
    if (xcb_flush(connection_) <= 0) gaveUp_ = true;
    filled_ = true;
}

bool XSharedBuffer::PutAgain(int w, int h) {
    if (!Serving() || !filled_ || w != width_ || h != height_) return false;
    const SDL_Rect whole{0, 0, width_, height_};
    Put(&whole, 1);
    return true;
}

bool XSharedBuffer::Settling() {
    if (connection_ == nullptr) return false;
    TakeEvents();
    if (putPending_ && xcb_connection_has_error(connection_) == 0) return true;
    Stop();
    return false;
}

void XSharedBuffer::ForgetOnServer() {
    if (connection_ == nullptr || segment_ == 0) return;
    xcb_shm_detach(connection_, segment_);
    xcb_flush(connection_);
}

}  // namespace plat::sdl
