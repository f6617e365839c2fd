// An event queue of the backend's own on SDL's Wayland connection: the objects made
// through it (buffers, a seat) get their events here, handled when the backend asks,
// never by SDL's pump, which reads the socket for both.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

struct wl_display;
struct wl_event_queue;
struct wl_interface;
struct wl_registry;

namespace plat::sdl {

class WaylandQueue {
  public:
    WaylandQueue() = default;
    WaylandQueue(const WaylandQueue&) = delete;
    WaylandQueue& operator=(const WaylandQueue&) = delete;
    ~WaylandQueue() { Close(); }

    // Makes the queue on the connection and learns the compositor's globals; false,
    // holding nothing, when the connection does not answer.
    bool Open(wl_display* display);
    // Frees the queue; every object made through it must be gone first.
    void Close();
    bool IsOpen() const { return queue_ != nullptr; }
    wl_display* Display() const { return display_; }
    // The first global of that interface, bound at the lower of its version and
    // maxVersion, on this queue; null when the compositor has none.
    void* Bind(const wl_interface* interface, uint32_t maxVersion);
    // Waits until the compositor has answered every request sent so far, handling the
    // events of this queue meanwhile; false when it does not answer in time.
    bool Roundtrip();
    // Handles the events that came, without waiting; false once the connection broke.
    bool DispatchPending();
    // Waits at most patience for events of this queue and handles them; false once the
    // connection broke.
    bool Wait(std::chrono::milliseconds patience);

  private:
    struct Global {
        uint32_t name = 0;
        std::string interface;
        uint32_t version = 0;
    };
    static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                         uint32_t version);
    static void OnGlobalRemove(void* data, wl_registry* registry, uint32_t name);

    wl_display* display_ = nullptr;
    wl_event_queue* queue_ = nullptr;
    // The connection as a proxy whose new objects land on this queue.
    wl_display* wrapper_ = nullptr;
    wl_registry* registry_ = nullptr;
    std::vector<Global> globals_;
};

}  // namespace plat::sdl
