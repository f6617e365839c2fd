/*
 * Follows the capability announcements of the compositor's seat on a private queue and remembers
 * when the keyboard bit drops. OnCapabilities runs only while that queue is dispatched, in Start's
 * round trip or in TakeKeyboardsGone, which hands a remembered loss out once.
 */
#include "platform/sdl/wayland_keyboard_watch.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

namespace plat::sdl {

// Only a change from having a keyboard to lacking one counts: capabilities 3 (pointer and
// keyboard) followed by 1 sets gone_, a first announcement of 1 does not.
void WaylandKeyboardWatch::OnCapabilities(void* data, wl_seat*, uint32_t capabilities) {
    auto* self = static_cast<WaylandKeyboardWatch*>(data);
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    if (self->keyboard_ && !keyboard) self->gone_ = true;
    self->keyboard_ = keyboard;
}

// Must exist though empty: a seat bound at version 2 sends its name, and libwayland aborts on an
// event without a handler.
void WaylandKeyboardWatch::OnName(void*, wl_seat*, const char*) {}

bool WaylandKeyboardWatch::Start(SDL_Window* window) {
    Stop();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_WAYLAND || !queue_.Open(info.info.wl.display)) {
        return false;
    }
    // SDL reads the first seat; so does this.
    seat_ = static_cast<wl_seat*>(queue_.Bind(&wl_seat_interface, 2));
    if (seat_ == nullptr) {
        Stop();
        return false;
    }
    static const wl_seat_listener listener = {OnCapabilities, OnName};
    wl_seat_add_listener(seat_, &listener, this);
    // The seat's capabilities come at once after the bind.
    queue_.Roundtrip();
    gone_ = false;
    return true;
}

void WaylandKeyboardWatch::Stop() {
    if (seat_ != nullptr) wl_seat_destroy(seat_);
    seat_ = nullptr;
    queue_.Close();
    keyboard_ = false;
    gone_ = false;
}

bool WaylandKeyboardWatch::TakeKeyboardsGone() {
    if (seat_ == nullptr) return false;
    queue_.DispatchPending();
    const bool was = gone_;
    gone_ = false;
    return was;
}

}  // namespace plat::sdl
