/*
 * Drives and measures a window on a wlroots compositor: Open binds the needed globals and reaches
 * sway's IPC, and the other methods rely on what it set up. A screen copy takes one path: Capture
 * asks for it, the buffer event picks a format and makes shared memory, the buffer-done event
 * sends the copy request, and a ready or failed event ends it. Sample runs that path once and
 * waits, while WatchFrames starts a chain in which each finished copy asks for the next. Events
 * are handled only while Pump or a round trip dispatches them.
 */
#include "bench/harness/wayland_probe.h"

#include <linux/input-event-codes.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdlib>
#include <cstring>

#include "screencopy_client.h"
#include "virtual_pointer_client.h"

// POSIX leaves this declaration to the program. Key hands it to wtype, which needs the same
// WAYLAND_DISPLAY.
extern char** environ;

namespace desk {

namespace {

// Runs during Open's first round trip, once for each global announced. The first output and the
// first seat win, so with two monitors both the copies and the pointer's range belong to the one
// announced first.
void Global(void* data, wl_registry* registry, uint32_t name, const char* interface,
            uint32_t version) {
    auto* p = static_cast<WaylandProbe*>(data);
    // Binding above the offered version is a protocol error, so the lower number is used: an
    // output offered at 4 is bound at 2, one offered at 1 stays at 1.
    auto bind = [&](const wl_interface* type, uint32_t most) {
        return wl_registry_bind(registry, name, type, version < most ? version : most);
    };
    if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        p->shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && p->output_ == nullptr) {
        p->output_ = static_cast<wl_output*>(bind(&wl_output_interface, 2));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && p->seat_ == nullptr) {
        p->seat_ = static_cast<wl_seat*>(bind(&wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0 &&
               version >= 3) {
        // Version 3 brought the buffer-done event, from which FrameBufferDone sends the copy
        // request. With an older manager no copy would ever start, so it counts as absent.
        p->screencopy_ = static_cast<zwlr_screencopy_manager_v1*>(
            bind(&zwlr_screencopy_manager_v1_interface, 3));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        p->pointers_ = static_cast<zwlr_virtual_pointer_manager_v1*>(
            bind(&zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

void GlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kRegistry = {Global, GlobalRemove};

void OutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t) {}
void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
    auto* p = static_cast<WaylandProbe*>(data);
    // An output may also list modes it is not using; only the current one gives the size.
    if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
    p->outputW_ = width;
    p->outputH_ = height;
}
void OutputDone(void*, wl_output*) {}
void OutputScale(void*, wl_output*, int32_t) {}
void OutputName(void*, wl_output*, const char*) {}

// The output is bound at version 2 at most, so the name and description events of version 4 do not
// arrive; their entries just fill the table.
const wl_output_listener kOutput = {OutputGeometry, OutputMode, OutputDone,
                                    OutputScale,    OutputName, OutputName};

using Copy = WaylandProbe::Copy;

void FrameBuffer(void* data, zwlr_screencopy_frame_v1*, uint32_t format, uint32_t width,
                 uint32_t height, uint32_t stride) {
    WaylandProbe::OnCopyBuffer(static_cast<Copy*>(data), format, width, height, stride);
}
void FrameFlags(void*, zwlr_screencopy_frame_v1*, uint32_t) {}
void FrameReady(void* data, zwlr_screencopy_frame_v1*, uint32_t secondsHigh, uint32_t secondsLow,
                uint32_t nanoseconds) {
    // The protocol splits the 64-bit seconds into two halves. High 0, low 12 and 500000000 ns give
    // 12 * 1e3 + 500 = 12500 ms.
    const double seconds =
        static_cast<double>((static_cast<uint64_t>(secondsHigh) << 32) | secondsLow);
    WaylandProbe::OnCopyReady(static_cast<Copy*>(data),
                              seconds * 1e3 + static_cast<double>(nanoseconds) / 1e6);
}
void FrameFailed(void* data, zwlr_screencopy_frame_v1*) {
    WaylandProbe::OnCopyFailed(static_cast<Copy*>(data));
}
void FrameDamage(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void FrameDmabuf(void*, zwlr_screencopy_frame_v1*, uint32_t, uint32_t, uint32_t) {}
void FrameBufferDone(void* data, zwlr_screencopy_frame_v1* frame) {
    auto* c = static_cast<Copy*>(data);
    // No buffer means that no readable format was offered or that its memory could not be had. The
    // frame stays alive here, and Sample destroys it once it sees the failure.
    if (c->buffer == nullptr) {
        c->failed = true;
        return;
    }
    if (c->withDamage) {
        zwlr_screencopy_frame_v1_copy_with_damage(frame, c->buffer);
    } else {
        zwlr_screencopy_frame_v1_copy(frame, c->buffer);
    }
}

const zwlr_screencopy_frame_v1_listener kFrame = {
    FrameBuffer, FrameFlags, FrameReady, FrameFailed, FrameDamage, FrameDmabuf, FrameBufferDone};

// Copies of one frame come within a millisecond or two of each other (the compositor
// draws the window again of its own, on a click that focuses it); frames are 13 ms or
// more apart.
constexpr double kFrameGapMs = 4.0;

// The formats a copy may come in: both are 0xAARRGGBB words.
constexpr uint32_t kXrgb = WL_SHM_FORMAT_XRGB8888;
constexpr uint32_t kArgb = WL_SHM_FORMAT_ARGB8888;

}  // namespace

// Frames, buffers and the pointer go before the connection they belong to. After an Open that
// failed early, the null checks skip whatever was not made.
WaylandProbe::~WaylandProbe() {
    FreeCopy(&sample_);
    FreeCopy(&watch_);
    if (pointer_ != nullptr) zwlr_virtual_pointer_v1_destroy(pointer_);
    if (display_ != nullptr) wl_display_disconnect(display_);
}

bool WaylandProbe::Open() {
    display_ = wl_display_connect(nullptr);
    if (display_ == nullptr) {
        failure_ = "cannot connect to the Wayland display";
        return false;
    }
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistry, this);
    wl_display_roundtrip(display_);
    // The listener has to be in place before the next round trip, which brings the mode event that
    // fills outputW_ and outputH_.
    if (output_ != nullptr) wl_output_add_listener(output_, &kOutput, this);
    wl_display_roundtrip(display_);
    if (shm_ == nullptr || output_ == nullptr || screencopy_ == nullptr || pointers_ == nullptr) {
        failure_ =
            "the compositor lacks shared memory, an output, screen copies (version 3) or "
            "virtual pointers";
        return false;
    }
    const char* ipc = std::getenv("SWAYSOCK");
    if (ipc == nullptr || !ipc_.Open(ipc)) {
        failure_ = "cannot reach sway's IPC socket (SWAYSOCK)";
        return false;
    }
    // The seat is not among the globals required above, since this request accepts a null one.
    pointer_ = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(pointers_, seat_);
    wl_display_roundtrip(display_);
    return outputW_ > 0 && outputH_ > 0;
}

bool WaylandProbe::FindNamed(const char* name, Placed* found) {
    return ipc_.FindView(name, found);
}

// Makes c's shared memory fit the format and size just announced, or keeps what it has when they
// are unchanged, so a chain of equal copies allocates once. A stride of 2560 and a height of 480
// take 1228800 bytes.
bool WaylandProbe::AllocateBuffer(Copy* c) {
    const size_t size = static_cast<size_t>(c->stride) * static_cast<size_t>(c->height);
    if (c->buffer != nullptr && c->size == size && c->bufferFormat == c->format &&
        c->bufferWidth == c->width) {
        return true;
    }
    if (c->buffer != nullptr) wl_buffer_destroy(c->buffer);
    if (c->pixels != nullptr) munmap(c->pixels, c->size);
    // Cleared before anything below can fail, so that FreeCopy does not release them a second time
    // and FrameBufferDone sees that there is no buffer.
    c->buffer = nullptr;
    c->pixels = nullptr;
    const int fd = memfd_create("tazzle-bench-copy", MFD_CLOEXEC);
    // A new memfd is empty, and touching a mapping beyond the end of its file raises SIGBUS, so it
    // is grown first.
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
        if (fd >= 0) close(fd);
        return false;
    }
    void* at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (at == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(size));
    c->buffer = wl_shm_pool_create_buffer(pool, 0, c->width, c->height, c->stride, c->format);
    // The buffer keeps the pool's memory alive, and the mapping outlives the descriptor, so both
    // can go at once.
    wl_shm_pool_destroy(pool);
    close(fd);
    c->pixels = static_cast<uint8_t*>(at);
    c->size = size;
    c->bufferFormat = c->format;
    c->bufferWidth = c->width;
    return true;
}

void WaylandProbe::OnCopyBuffer(Copy* c, uint32_t format, uint32_t width, uint32_t height,
                                uint32_t stride) {
    // The first format offered that we read; others (dmabuf) are ignored.
    if (c->chosen || (format != kXrgb && format != kArgb)) return;
    c->chosen = true;
    c->format = format;
    c->width = static_cast<int>(width);
    c->height = static_cast<int>(height);
    c->stride = static_cast<int>(stride);
    if (!c->probe->AllocateBuffer(c)) c->failed = true;
}

void WaylandProbe::OnCopyReady(Copy* c, double presentedMs) {
    c->done = true;
    // The frame is destroyed and cleared before Capture can run below, because Capture overwrites
    // the pointer.
    zwlr_screencopy_frame_v1_destroy(c->frame);
    c->frame = nullptr;
    WaylandProbe* p = c->probe;
    if (c == &p->watch_) {
        // The gap is measured from the previous copy, not from the last frame noted. Copies at
        // 100, 102, 105 and 118 ms make two frames, at 100 and 118, though 105 is 5 ms after the
        // first.
        const bool newFrame = p->lastCopyMs_ < 0.0 || presentedMs - p->lastCopyMs_ >= kFrameGapMs;
        p->lastCopyMs_ = presentedMs;
        if (newFrame) p->NoteFrame(presentedMs, c->askedMs);
        p->Capture(&p->watch_, p->watched_);  // the next frame
    }
}

void WaylandProbe::OnCopyFailed(Copy* c) {
    c->failed = true;
    zwlr_screencopy_frame_v1_destroy(c->frame);
    c->frame = nullptr;
}

// Expects c to have no frame in flight. The buffer is left from the copy before, while the flags
// are reset so that the coming events describe this copy alone.
void WaylandProbe::Capture(Copy* c, const Placed& area) {
    c->probe = this;
    c->done = false;
    c->failed = false;
    c->chosen = false;
    c->askedMs = NowMs();
    // The 0 keeps the cursor out of the copied picture.
    c->frame = zwlr_screencopy_manager_v1_capture_output_region(screencopy_, 0, output_, area.x,
                                                                area.y, area.width, area.height);
    zwlr_screencopy_frame_v1_add_listener(c->frame, &kFrame, c);
    wl_display_flush(display_);
}

void WaylandProbe::FreeCopy(Copy* c) {
    if (c->frame != nullptr) zwlr_screencopy_frame_v1_destroy(c->frame);
    if (c->buffer != nullptr) wl_buffer_destroy(c->buffer);
    if (c->pixels != nullptr) munmap(c->pixels, c->size);
    *c = Copy{};
}

// Returns every second pixel of two adjacent rows at a quarter, half and three quarters of the
// height, or nothing on failure. A copy 640 wide gives 320 * 2 * 3 = 1920 values. Waiting goes
// through Pump, so frames of a watched window are still noted meanwhile.
std::vector<uint32_t> WaylandProbe::Sample(const Placed& w) {
    std::vector<uint32_t> pixels;
    if (w.width <= 0 || w.height < 8) return pixels;
    Capture(&sample_, w);
    const double end = NowMs() + 1000.0;
    while (!sample_.done && !sample_.failed && NowMs() < end) Pump(5);
    // After a timeout or a missing buffer the frame still exists. Destroying it keeps a late event
    // from reaching sample_ during the next copy.
    if (!sample_.done || sample_.pixels == nullptr) {
        if (sample_.frame != nullptr) zwlr_screencopy_frame_v1_destroy(sample_.frame);
        sample_.frame = nullptr;
        return pixels;
    }
    // Both formats are 0xAARRGGBB words.
    for (int quarter = 1; quarter <= 3; ++quarter) {
        // At the least height of 8 the pairs are rows 2-3, 4-5 and 6-7, so the last one ends
        // exactly on the bottom row.
        for (int y = sample_.height * quarter / 4; y < sample_.height * quarter / 4 + 2; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(
                sample_.pixels + static_cast<size_t>(y) * sample_.stride);
            for (int x = 0; x < sample_.width; x += 2) {
                // XRGB leaves the top byte undefined; without the mask, equal pictures could
                // compare as different.
                pixels.push_back(row[x] & 0xFFFFFF);
            }
        }
    }
    return pixels;
}

void WaylandProbe::MovePointer(int x, int y) {
    // The request takes unsigned positions, where -1 would turn into 4294967295.
    if (x < 0 || y < 0) return;
    zwlr_virtual_pointer_v1_motion_absolute(
        pointer_, static_cast<uint32_t>(NowMs()), static_cast<uint32_t>(x),
        static_cast<uint32_t>(y), static_cast<uint32_t>(outputW_), static_cast<uint32_t>(outputH_));
    zwlr_virtual_pointer_v1_frame(pointer_);
    wl_display_flush(display_);
}

void WaylandProbe::Button(bool down) {
    zwlr_virtual_pointer_v1_button(
        pointer_, static_cast<uint32_t>(NowMs()), BTN_LEFT,
        down ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    zwlr_virtual_pointer_v1_frame(pointer_);
    wl_display_flush(display_);
}

// Blocks until wtype exits, so at least its 300 ms pause goes by without a Pump. If wtype cannot
// be started, no key is tapped.
void WaylandProbe::Key(KeyName key, bool down) {
    if (!down) return;
    // The keyboard's time to be taken by the window comes first.
    char program[] = "wtype";
    char wait[] = "-s";
    char pause[] = "300";
    char tap[] = "-k";
    char name[16];
    std::strcpy(name, key == KeyName::Return ? "Return" : "Escape");
    char* argv[] = {program, wait, pause, tap, name, nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return;
    waitpid(pid, nullptr, 0);
}

void WaylandProbe::Focus(const Placed& w) {
    ipc_.Command("[con_id=" + std::to_string(w.window) + "] focus");
}

// Handles what is queued, then waits up to waitMs for more. Dispatching precedes the flush so that
// requests made by the handlers, such as the next Capture, go out before the wait.
void WaylandProbe::Pump(int waitMs) {
    wl_display_dispatch_pending(display_);
    wl_display_flush(display_);
    // A nonzero result means events are queued already; they are handled at once, without waiting
    // on the socket.
    if (wl_display_prepare_read(display_) != 0) {
        wl_display_dispatch_pending(display_);
        return;
    }
    pollfd fd{wl_display_get_fd(display_), POLLIN, 0};
    if (poll(&fd, 1, waitMs) > 0) {
        wl_display_read_events(display_);
    } else {
        // A successful prepare must be paired with a read or a cancel, or later reads would stall.
        wl_display_cancel_read(display_);
    }
    wl_display_dispatch_pending(display_);
}

// With damage asked for, the compositor holds each copy back until the area changes, so a finished
// copy stands for a new picture. A second call starts no second chain: it only changes the area,
// which the next Capture picks up.
bool WaylandProbe::WatchFrames(const Placed& w) {
    watched_ = w;
    watch_.withDamage = true;
    if (!watching_) Capture(&watch_, watched_);
    watching_ = true;
    return true;
}

}  // namespace desk
