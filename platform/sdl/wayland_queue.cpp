/*
 * Runs a second event queue on a connection that SDL also reads, so handlers of objects bound here
 * run only inside this class's calls. Open points a display wrapper at the queue and collects the
 * announced globals through the registry; Bind then picks from that list. Roundtrip repeats Wait
 * until its sync callback fires or time runs out.
 */
#include "platform/sdl/wayland_queue.h"

#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace plat::sdl {

namespace {

// Questions are asked only as a window is made, when a longer wait shows.
constexpr std::chrono::milliseconds kAnswerPatience{1000};

}  // namespace

void WaylandQueue::OnGlobal(void* data, wl_registry*, uint32_t name, const char* interface,
                            uint32_t version) {
    // The interface name is copied into a std::string, as libwayland's argument lasts only for the
    // call.
    static_cast<WaylandQueue*>(data)->globals_.push_back(Global{name, interface, version});
}

void WaylandQueue::OnGlobalRemove(void* data, wl_registry*, uint32_t name) {
    auto& globals = static_cast<WaylandQueue*>(data)->globals_;
    std::erase_if(globals, [name](const Global& g) { return g.name == name; });
}

bool WaylandQueue::Open(wl_display* display) {
    Close();
    if (display == nullptr) return false;
    display_ = display;
    queue_ = wl_display_create_queue(display);
    wrapper_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    if (queue_ == nullptr || wrapper_ == nullptr) {
        Close();
        return false;
    }
    // Only the wrapper moves to the queue; moving the display itself would redirect SDL's new
    // objects too. This precedes the registry, which inherits its queue from the wrapper.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper_), queue_);
    registry_ = wl_display_get_registry(wrapper_);
    static const wl_registry_listener listener = {OnGlobal, OnGlobalRemove};
    wl_registry_add_listener(registry_, &listener, this);
    // The answer comes after every global the registry announces.
    if (!Roundtrip()) {
        Close();
        return false;
    }
    return true;
}

bool WaylandQueue::Roundtrip() {
    if (queue_ == nullptr) return false;
    bool answered = false;
    wl_callback* sync = wl_display_sync(wrapper_);
    static const wl_callback_listener done = {
        [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; }};
    wl_callback_add_listener(sync, &done, &answered);
    const auto end = std::chrono::steady_clock::now() + kAnswerPatience;
    while (!answered) {
        // Rounded up, so 0.4 ms left waits 1 ms instead of counting as none.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !Wait(left)) break;
    }
    // Needed after a timeout too: a late answer would otherwise write to answered once this stack
    // frame is gone.
    wl_callback_destroy(sync);
    return answered;
}

void WaylandQueue::Close() {
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    registry_ = nullptr;
    if (wrapper_ != nullptr) wl_proxy_wrapper_destroy(wrapper_);
    wrapper_ = nullptr;
    if (queue_ != nullptr) wl_event_queue_destroy(queue_);
    queue_ = nullptr;
    display_ = nullptr;
    globals_.clear();
}

void* WaylandQueue::Bind(const wl_interface* interface, uint32_t maxVersion) {
    if (registry_ == nullptr) return nullptr;
    for (const Global& g : globals_) {
        if (g.interface != interface->name) continue;
        // With maxVersion 2, a global at version 7 is bound at 2 and one at version 1 stays at 1.
        return wl_registry_bind(registry_, g.name, interface, std::min(g.version, maxVersion));
    }
    return nullptr;
}

bool WaylandQueue::DispatchPending() {
    if (queue_ == nullptr) return false;
    return wl_display_dispatch_queue_pending(display_, queue_) >= 0;
}

bool WaylandQueue::Wait(std::chrono::milliseconds patience) {
    if (queue_ == nullptr) return false;
    // Events already read are handled first; reading may only begin on an empty queue.
    while (wl_display_prepare_read_queue(display_, queue_) != 0) {
        if (wl_display_dispatch_queue_pending(display_, queue_) < 0) return false;
    }
    wl_display_flush(display_);
    pollfd ready{wl_display_get_fd(display_), POLLIN, 0};
    const int count = poll(&ready, 1, static_cast<int>(std::max<long>(0, patience.count())));
    if (count > 0 && (ready.revents & POLLIN) != 0) {
        if (wl_display_read_events(display_) < 0) return false;
    } else {
        // A prepared read must end in a read or a cancel, or other threads reading the connection
        // would block.
        wl_display_cancel_read(display_);
    }
    // A wait that merely times out also returns true, so Roundtrip checks its own deadline.
    return wl_display_dispatch_queue_pending(display_, queue_) >= 0;
}

}  // namespace plat::sdl
