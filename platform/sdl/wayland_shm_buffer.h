// The game window's pixels on Wayland: buffers of our own in memory shared with the
// compositor (wl_shm), shown on a surface of our own with only the changed areas marked as
// damage. SDL's own window surface there is an OpenGL texture (Mesa's software
// rasteriser without a GPU); this way no OpenGL is loaded and the compositor copies only
// what changed.
//
// Our surface lies over SDL's window surface as a subsurface that takes no input, so that
// the pointer still reaches SDL's. SDL marks the whole of its own surface as damaged at
// every frame the compositor draws of it; left there, our pictures would be composed whole
// each frame. SDL's surface only holds a black pixel stretched to the window's size (or a
// black buffer of that size) and is committed only when that size changes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/common/pixel_format.h"
#include "platform/sdl/wayland_queue.h"

struct wl_buffer;
struct wl_compositor;
struct wl_shm;
struct wl_subcompositor;
struct wl_subsurface;
struct wl_surface;
struct wp_viewport;
struct wp_viewporter;

namespace plat::sdl {

class WaylandShmBuffer {
  public:
    WaylandShmBuffer() = default;
    WaylandShmBuffer(const WaylandShmBuffer&) = delete;
    WaylandShmBuffer& operator=(const WaylandShmBuffer&) = delete;
    ~WaylandShmBuffer() { Stop(); }

    // Lays our surface over the window's; false, holding nothing, where this path cannot
    // serve (not Wayland, no shared memory or subsurfaces).
    bool Start(SDL_Window* window);
    // Frees our surface, the buffers and the queue.
    void Stop();
    bool Serving() const { return surface_ != nullptr && !gaveUp_; }

    // A buffer of w x h pixels (Pitch bytes a row, in Format) that the compositor is not
    // reading and that holds the last picture put; *fresh when the buffers were made
    // anew and hold nothing yet. Null when every buffer is still read past the patience
    // (this frame is not shown) or the connection broke (the path has given up).
    uint8_t* Begin(int w, int h, bool* fresh);
    int Pitch() const { return pitch_; }
    const common::TargetFormat& Format() const { return format_; }
    // Shows the buffer that Begin gave, these areas of it marked as changed.
    void Put(const SDL_Rect* areas, int count);
    // Shows the last picture again, when it is one of the window's w x h.
    bool PutAgain(int w, int h);

  private:
    struct Buffer {
        wl_buffer* buffer = nullptr;
        uint8_t* pixels = nullptr;
        size_t size = 0;
        // Lent to the compositor until it says it has let go.
        bool busy = false;
        // What was put from other buffers since this one was last brought up to date.
        std::vector<SDL_Rect> stale;
        bool staleWhole = false;
    };
    bool MakeBuffer(Buffer* b, int w, int h);
    // SDL's surface at the window's size w x h, black, under ours.
    bool SetBackdrop(int w, int h);
    void FreeBackdrop();
    void FreeBuffers();
    // The buffer to draw the next picture into, or -1 when none is free in time.
    int FreeBuffer();
    void BringUpToDate(Buffer* b);
    static void OnRelease(void* data, wl_buffer* buffer);

    WaylandQueue queue_;
    wl_shm* shm_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_subcompositor* subcompositor_ = nullptr;
    wp_viewporter* viewporter_ = nullptr;  // null where the compositor has none
    // SDL's surface, its viewport and its buffer; ours, and its place over SDL's.
    wl_surface* window_ = nullptr;
    wp_viewport* viewport_ = nullptr;
    Buffer backdrop_;
    int backdropW_ = 0;
    int backdropH_ = 0;
    wl_surface* surface_ = nullptr;
    wl_subsurface* subsurface_ = nullptr;
    bool damageInBuffer_ = false;
    bool gaveUp_ = false;
    common::TargetFormat format_;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    std::vector<Buffer> buffers_;
    int latest_ = -1;   // the buffer of the last picture put
    int current_ = -1;  // the one Begin gave
};

}  // namespace plat::sdl
