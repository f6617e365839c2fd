// Whether the Wayland seat has a keyboard. A compositor takes the keyboard focus from a
// window when the seat's last keyboard goes away (a virtual keyboard ending, one pulled
// out), and SDL reports that as the window losing the focus, though it is still the one
// in front; this tells such a loss from a real one.
#pragma once

#include <SDL.h>

#include "platform/sdl/wayland_queue.h"

struct wl_seat;

namespace plat::sdl {

class WaylandKeyboardWatch {
  public:
    WaylandKeyboardWatch() = default;
    WaylandKeyboardWatch(const WaylandKeyboardWatch&) = delete;
    WaylandKeyboardWatch& operator=(const WaylandKeyboardWatch&) = delete;
    ~WaylandKeyboardWatch() { Stop(); }

    // Watches the seat of the window's connection; false where it is not Wayland's.
    bool Start(SDL_Window* window);
    void Stop();
    bool Watching() const { return seat_ != nullptr; }
    // Takes the seat's news (never waits); true once the seat lost its last keyboard
    // since the last call.
    bool TakeKeyboardsGone();
    // True while the seat has a keyboard, or nothing is watched.
    bool HasKeyboard() const { return seat_ == nullptr || keyboard_; }

  private:
    static void OnCapabilities(void* data, wl_seat* seat, uint32_t capabilities);
    static void OnName(void* data, wl_seat* seat, const char* name);

    WaylandQueue queue_;
    wl_seat* seat_ = nullptr;
    bool keyboard_ = false;
    bool gone_ = false;
};

}  // namespace plat::sdl
