// The session driver's desktop on a wlroots compositor (sway): windows found through
// sway's IPC, the player's pointer a virtual one of our own and keys through wtype, what a
// window shows read with screen copies, and its frames the compositor's copies made once
// the window has changed, at their presentation times.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/harness/desk_probe.h"
#include "bench/harness/sway_ipc.h"

struct wl_buffer;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct zwlr_screencopy_frame_v1;
struct zwlr_screencopy_manager_v1;
struct zwlr_virtual_pointer_manager_v1;
struct zwlr_virtual_pointer_v1;

namespace desk {

class WaylandProbe : public Probe {
  public:
    WaylandProbe() = default;
    ~WaylandProbe() override;
    WaylandProbe(const WaylandProbe&) = delete;
    WaylandProbe& operator=(const WaylandProbe&) = delete;

    // Connects to WAYLAND_DISPLAY and SWAYSOCK.
    bool Open() override;
    int ScreenWidth() const override { return outputW_; }
    int ScreenHeight() const override { return outputH_; }
    bool FindNamed(const char* name, Placed* found) override;
    std::vector<uint32_t> Sample(const Placed& w) override;
    void MovePointer(int x, int y) override;
    void Button(bool down) override;
    // A key is tapped on its press (wtype brings a keyboard for it and takes it away).
    void Key(KeyName key, bool down) override;
    void Focus(const Placed& w) override;
    void Pump(int waitMs) override;
    bool WatchFrames(const Placed& w) override;

    // A copy of part of the output into a buffer of ours; public for the listeners.
    struct Copy {
        WaylandProbe* probe = nullptr;
        zwlr_screencopy_frame_v1* frame = nullptr;
        wl_buffer* buffer = nullptr;
        uint8_t* pixels = nullptr;
        size_t size = 0;
        uint32_t bufferFormat = 0;  // what the buffer was made for
        int bufferWidth = 0;
        uint32_t format = 0;
        int width = 0;
        int height = 0;
        int stride = 0;
        bool withDamage = false;
        bool chosen = false;  // this copy's buffer format was taken
        double askedMs = 0.0;
        bool done = false;
        bool failed = false;
    };
    static void OnCopyBuffer(Copy* c, uint32_t format, uint32_t width, uint32_t height,
                             uint32_t stride);
    static void OnCopyReady(Copy* c, double presentedMs);
    static void OnCopyFailed(Copy* c);

    wl_shm* shm_ = nullptr;
    wl_output* output_ = nullptr;
    wl_seat* seat_ = nullptr;
    zwlr_screencopy_manager_v1* screencopy_ = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers_ = nullptr;
    int outputW_ = 0;
    int outputH_ = 0;
    // When the last copy of the watched window was presented; negative before the first.
    double lastCopyMs_ = -1.0;

  private:
    // Starts a copy of the area into c (a buffer of its size is made on the first).
    void Capture(Copy* c, const Placed& area);
    void FreeCopy(Copy* c);
    bool AllocateBuffer(Copy* c);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    zwlr_virtual_pointer_v1* pointer_ = nullptr;
    SwayIpc ipc_;
    // The copy of a sample, and the copies that wait for each frame of the watched window.
    Copy sample_;
    Copy watch_;
    Placed watched_;
    bool watching_ = false;
};

}  // namespace desk
