#include "platform/sdl/wayland_shm_buffer.h"

#include <SDL_syswm.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "viewporter_client.h"

namespace plat::sdl {

namespace {

// The longest a frame waits for the compositor to let go of a buffer: a wedged
// compositor must never hang the game; a frame that waits in vain is not shown.
constexpr std::chrono::milliseconds kPatience{100};
// The buffer on screen and one to draw the next picture in: a compositor lets go of the
// one before as the next arrives (or at once, once it has copied it). A full-screen
// buffer is eight megabytes.
constexpr size_t kMaxBuffers = 2;
// Past this many stale areas a buffer is brought up to date whole.
constexpr size_t kMaxStale = 64;

}  // namespace

bool WaylandShmBuffer::Start(SDL_Window* window) {
    Stop();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_WAYLAND || info.info.wl.surface == nullptr) {
        return false;
    }
    if (!queue_.Open(info.info.wl.display)) return false;
    shm_ = static_cast<wl_shm*>(queue_.Bind(&wl_shm_interface, 1));
    compositor_ = static_cast<wl_compositor*>(queue_.Bind(&wl_compositor_interface, 4));
    subcompositor_ = static_cast<wl_subcompositor*>(queue_.Bind(&wl_subcompositor_interface, 1));
    viewporter_ = static_cast<wp_viewporter*>(queue_.Bind(&wp_viewporter_interface, 1));
    if (shm_ == nullptr || compositor_ == nullptr || subcompositor_ == nullptr) {
        Stop();
        return false;
    }
    window_ = info.info.wl.surface;
    surface_ = wl_compositor_create_surface(compositor_);
    subsurface_ = wl_subcompositor_get_subsurface(subcompositor_, surface_, window_);
    // Our pictures go up as they are made, not with SDL's commits.
    wl_subsurface_set_desync(subsurface_);
    wl_subsurface_set_position(subsurface_, 0, 0);
    wl_region* none = wl_compositor_create_region(compositor_);
    wl_surface_set_input_region(surface_, none);
    wl_region_destroy(none);
    if (viewporter_ != nullptr) viewport_ = wp_viewporter_get_viewport(viewporter_, window_);
    // Damage in buffer pixels came with version 4; at the scale of 1 SDL keeps, the
    // surface's own coordinates are the same.
    damageInBuffer_ = wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_)) >= 4;
    // Every compositor takes this format.
    format_ = common::TargetFormat{4, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
    return true;
}

void WaylandShmBuffer::Stop() {
    FreeBuffers();
    FreeBackdrop();
    if (viewport_ != nullptr) wp_viewport_destroy(viewport_);
    viewport_ = nullptr;
    if (subsurface_ != nullptr) wl_subsurface_destroy(subsurface_);
    subsurface_ = nullptr;
    if (surface_ != nullptr) wl_surface_destroy(surface_);
    surface_ = nullptr;
    if (viewporter_ != nullptr) wp_viewporter_destroy(viewporter_);
    viewporter_ = nullptr;
    if (subcompositor_ != nullptr) wl_subcompositor_destroy(subcompositor_);
    subcompositor_ = nullptr;
    if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
    compositor_ = nullptr;
    if (shm_ != nullptr) wl_shm_destroy(shm_);
    shm_ = nullptr;
    queue_.Close();
    window_ = nullptr;
    gaveUp_ = false;
}

void WaylandShmBuffer::OnRelease(void* data, wl_buffer*) {
    static_cast<Buffer*>(data)->busy = false;
}

bool WaylandShmBuffer::MakeBuffer(Buffer* b, int w, int h) {
    const size_t size = static_cast<size_t>(w) * 4 * static_cast<size_t>(h);
    const int fd = memfd_create("tazzlewick-frame", MFD_CLOEXEC);
    if (fd < 0) return false;
    void* at = MAP_FAILED;
    if (ftruncate(fd, static_cast<off_t>(size)) == 0) {
        at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    }
    if (at == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(size));
    b->buffer = wl_shm_pool_create_buffer(pool, 0, w, h, w * 4, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps what it needs of the pool; the compositor has its own mapping.
    wl_shm_pool_destroy(pool);
    close(fd);
    b->pixels = static_cast<uint8_t*>(at);
    b->size = size;
    b->busy = false;
    b->staleWhole = true;
    b->stale.clear();
    static const wl_buffer_listener listener = {OnRelease};
    // The listener's data is the buffer's slot, which stays put: the vector is reserved.
    wl_buffer_add_listener(b->buffer, &listener, b);
    return true;
}

void WaylandShmBuffer::FreeBuffers() {
    for (Buffer& b : buffers_) {
        if (b.buffer != nullptr) wl_buffer_destroy(b.buffer);
        if (b.pixels != nullptr) munmap(b.pixels, b.size);
    }
    buffers_.clear();
    latest_ = -1;
    current_ = -1;
    width_ = 0;
    height_ = 0;
    pitch_ = 0;
}

int WaylandShmBuffer::FreeBuffer() {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        if (!queue_.DispatchPending()) {
            gaveUp_ = true;
            return -1;
        }
        // The buffer of the last picture needs nothing copied into it.
        if (latest_ >= 0 && !buffers_[latest_].busy) return latest_;
        for (size_t i = 0; i < buffers_.size(); ++i) {
            if (!buffers_[i].busy) return static_cast<int>(i);
        }
        if (buffers_.size() < kMaxBuffers) {
            buffers_.emplace_back();
            if (!MakeBuffer(&buffers_.back(), width_, height_)) {
                buffers_.pop_back();
                gaveUp_ = buffers_.empty();
                return -1;
            }
            return static_cast<int>(buffers_.size() - 1);
        }
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return -1;
        if (!queue_.Wait(left)) {
            gaveUp_ = true;
            return -1;
        }
    }
}

void WaylandShmBuffer::BringUpToDate(Buffer* b) {
    if (latest_ < 0 || b == &buffers_[latest_]) {
        b->stale.clear();
        b->staleWhole = false;
        return;
    }
    const uint8_t* from = buffers_[latest_].pixels;
    if (b->staleWhole) {
        std::memcpy(b->pixels, from, b->size);
    } else {
        for (const SDL_Rect& r : b->stale) {
            for (int y = r.y; y < r.y + r.h; ++y) {
                const size_t at = static_cast<size_t>(y) * pitch_ + static_cast<size_t>(r.x) * 4;
                std::memcpy(b->pixels + at, from + at, static_cast<size_t>(r.w) * 4);
            }
        }
    }
    b->stale.clear();
    b->staleWhole = false;
}

void WaylandShmBuffer::FreeBackdrop() {
    if (backdrop_.buffer != nullptr) wl_buffer_destroy(backdrop_.buffer);
    if (backdrop_.pixels != nullptr) munmap(backdrop_.pixels, backdrop_.size);
    backdrop_ = Buffer{};
    backdropW_ = 0;
    backdropH_ = 0;
}

bool WaylandShmBuffer::SetBackdrop(int w, int h) {
    // One black pixel, stretched; without a viewporter, a black buffer of the window's size
    // (a new file maps as zeros).
    const int bw = viewport_ != nullptr ? 1 : w;
    const int bh = viewport_ != nullptr ? 1 : h;
    if (bw != backdropW_ || bh != backdropH_) {
        FreeBackdrop();
        if (!MakeBuffer(&backdrop_, bw, bh)) return false;
        backdropW_ = bw;
        backdropH_ = bh;
    }
    wl_surface_attach(window_, backdrop_.buffer, 0, 0);
    if (viewport_ != nullptr) wp_viewport_set_destination(viewport_, w, h);
    wl_surface_damage(window_, 0, 0, w, h);
    wl_surface_commit(window_);
    return true;
}

uint8_t* WaylandShmBuffer::Begin(int w, int h, bool* fresh) {
    *fresh = false;
    current_ = -1;
    if (!Serving() || w <= 0 || h <= 0) return nullptr;
    if (w != width_ || h != height_) {
        // The surface keeps showing the old picture until a new buffer is attached.
        FreeBuffers();
        buffers_.reserve(kMaxBuffers);
        width_ = w;
        height_ = h;
        pitch_ = w * 4;
        *fresh = true;
        if (!SetBackdrop(w, h)) {
            gaveUp_ = true;
            return nullptr;
        }
    }
    current_ = FreeBuffer();
    if (current_ < 0) return nullptr;
    BringUpToDate(&buffers_[current_]);
    return buffers_[current_].pixels;
}

void WaylandShmBuffer::Put(const SDL_Rect* areas, int count) {
    if (!Serving() || current_ < 0) return;
    Buffer& b = buffers_[current_];
    wl_surface_attach(surface_, b.buffer, 0, 0);
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& a = areas[i];
        if (damageInBuffer_) {
            wl_surface_damage_buffer(surface_, a.x, a.y, a.w, a.h);
        } else {
            wl_surface_damage(surface_, a.x, a.y, a.w, a.h);
        }
    }
    wl_surface_commit(surface_);
    b.busy = true;
    for (size_t i = 0; i < buffers_.size(); ++i) {
        Buffer& other = buffers_[i];
        if (static_cast<int>(i) == current_ || other.staleWhole) continue;
        other.stale.insert(other.stale.end(), areas, areas + count);
        if (other.stale.size() > kMaxStale) other.staleWhole = true;
    }
    latest_ = current_;
    current_ = -1;
    if (wl_display_flush(queue_.Display()) < 0 && errno != EAGAIN) gaveUp_ = true;
}

bool WaylandShmBuffer::PutAgain(int w, int h) {
    if (!Serving() || latest_ < 0 || w != width_ || h != height_) return false;
    // The compositor keeps the picture of an attached buffer; attaching it again with
    // all of it marked asks it to be drawn again.
    current_ = latest_;
    const SDL_Rect whole{0, 0, width_, height_};
    Put(&whole, 1);
    return true;
}

}  // namespace plat::sdl
