// Frame presentation on the game window. Only the areas that changed since the last
// frame are converted and sent, found by comparing only the tiles the caller marks as
// changed; the whole frame goes again whenever the window's picture may have been lost. A window of
// the game's size takes the frame pixel for pixel through its surface; one of another size (full
// screen) gets it scaled, by the GPU when there is a real one, else by our own scaler into the
// surface. On X11 that surface is a buffer of our own, shared with the server and handed to it
// without waiting for it to be read; on Wayland, buffers of our own shared with the compositor.
#include <memory>
#include <optional>
#include <vector>

#include "platform/common/frame_changes.h"
#include "platform/common/frame_scaler.h"
#include "platform/common/pixel_format.h"
#include "platform/sdl/gpu_probe.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/wayland_shm_buffer.h"
#include "platform/sdl/x_shared_buffer.h"

namespace plat::sdl {

namespace {

using common::PixelRect;

struct Presenter {
    SDL_Window* window = nullptr;
    int width = 0;
    int height = 0;
    // The GPU path: the frame as a texture, scaled by SDL's logical size.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // The surface path.
    common::FrameChanges changes;
    std::vector<PixelRect> areas;
    std::vector<SDL_Rect> sent;
    common::TargetFormat layout;
    std::optional<common::Rgb565Converter> converter;
    std::unique_ptr<common::FrameScaler> scaler;
    int scalerW = 0;
    int scalerH = 0;
    // On X11, our own buffer in place of the window surface; on Wayland, our own buffers.
    XSharedBuffer shared;
    WaylandShmBuffer wayland;
    // The frame as an SDL surface, for a window format our tables cannot write.
    SDL_Surface* wrapper = nullptr;
    // Set when the window's picture may be gone: the next frame is sent whole.
    bool whole = true;
};

Presenter presenter;

// Marks the window surfaces this presenter has filled: a surface SDL made anew has no
// mark, even when it comes back at the address of the old one.
int surfaceMark = 0;

bool IsGlRenderer(const SDL_RendererInfo& info) {
    return SDL_strncmp(info.name, "opengl", 6) == 0;
}

// A renderer that the GPU draws; none where there is no GPU or only a software OpenGL.
SDL_Renderer* CreateGpuRenderer(SDL_Window* window) {
    if (!HasRenderNode()) return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) return nullptr;
    SDL_RendererInfo info{};
    bool hardware = SDL_GetRendererInfo(renderer, &info) == 0 &&
                    (info.flags & SDL_RENDERER_ACCELERATED) != 0 &&
                    (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    if (hardware && IsGlRenderer(info)) {
        // The renderer's context is current once it exists.
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const char* name =
            getString != nullptr ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
        hardware = !IsSoftwareGl(name);
    }
    if (!hardware) {
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return renderer;
}

// The renderer path with the given renderer (none: false).
bool StartRenderer(SDL_Renderer* renderer, int width, int height) {
    presenter.renderer = renderer;
    if (presenter.renderer == nullptr) return false;
    // A GPU scales smoothly for free; nearest-neighbour would make columns uneven.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RenderSetLogicalSize(presenter.renderer, width, height);
    presenter.texture = SDL_CreateTexture(presenter.renderer, SDL_PIXELFORMAT_RGB565,
                                          SDL_TEXTUREACCESS_STREAMING, width, height);
    if (presenter.texture == nullptr) {
        SDL_DestroyRenderer(presenter.renderer);
        presenter.renderer = nullptr;
        return false;
    }
    return true;
}

void PresentWithGpu(const uint16_t* pixels, const uint8_t* changedTiles) {
    Presenter& p = presenter;
    if (p.whole) p.changes.Forget();
    p.changes.Compare(pixels, p.width, p.height, &p.areas, changedTiles);
    if (p.areas.empty()) return;  // the last picture is still on screen
    for (const PixelRect& a : p.areas) {
        const SDL_Rect r{a.x, a.y, a.w, a.h};
        SDL_UpdateTexture(p.texture, &r, pixels + static_cast<size_t>(a.y) * p.width + a.x,
                          p.width * 2);
    }
    // The back buffer holds nothing after a present: the picture is drawn whole.
    SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
    SDL_RenderClear(p.renderer);
    SDL_RenderCopy(p.renderer, p.texture, nullptr, nullptr);
    SDL_RenderPresent(p.renderer);
    p.whole = false;
}

// The layout of a window surface's pixels, when our tables can write it.
bool DescribeFormat(const SDL_PixelFormat* f, common::TargetFormat* out) {
    if (f == nullptr || f->palette != nullptr || f->BytesPerPixel < 2 || f->BytesPerPixel > 4) {
        return false;
    }
    out->bytesPerPixel = f->BytesPerPixel;
    out->rMask = f->Rmask;
    out->gMask = f->Gmask;
    out->bMask = f->Bmask;
    out->aMask = f->Amask;
    return f->Rmask != 0 && f->Gmask != 0 && f->Bmask != 0;
}

// Sends what SDL's own blitter can do for a window format our tables cannot write.
void PresentThroughSdlBlit(const uint16_t* pixels, SDL_Surface* target) {
    Presenter& p = presenter;
    if (p.wrapper != nullptr && p.wrapper->pixels != pixels) {
        SDL_FreeSurface(p.wrapper);
        p.wrapper = nullptr;
    }
    if (p.wrapper == nullptr) {
        p.wrapper =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint16_t*>(pixels), p.width, p.height, 16,
                                               p.width * 2, SDL_PIXELFORMAT_RGB565);
        if (p.wrapper == nullptr) return;
    }
    if (target->w == p.width && target->h == p.height) {
        SDL_BlitSurface(p.wrapper, nullptr, target, nullptr);
    } else {
        const common::Letterbox box = common::FitGameArea(target->w, target->h, p.width, p.height);
        SDL_Rect dst{box.offsetX, box.offsetY,
                     static_cast<int>(static_cast<float>(p.width) * box.scale),
                     static_cast<int>(static_cast<float>(p.height) * box.scale)};
        SDL_FillRect(target, nullptr, 0);
        SDL_BlitScaled(p.wrapper, nullptr, target, &dst);
    }
    SDL_UpdateWindowSurface(p.window);
}

// Where a frame is written: SDL's window surface, or our buffer shared with the X server
// or the Wayland compositor.
struct Canvas {
    SDL_Surface* surface = nullptr;  // null for a shared buffer
    uint8_t* pixels = nullptr;
    int pitch = 0;
    int w = 0;
    int h = 0;
    common::TargetFormat layout;
};

enum class SharedBuffer { Open, Busy, GivenUp };

// A shared buffer (the X server's or the Wayland compositor's) at the window's size. Busy
// while the server is still reading the last frame past its patience: this frame is not
// shown. Once the path has given up the frame goes whole through the surface.
template <typename Buffer>
SharedBuffer OpenBuffer(Buffer& buffer, Canvas* c) {
    Presenter& p = presenter;
    SDL_GetWindowSize(p.window, &c->w, &c->h);
    bool fresh = false;
    c->pixels = buffer.Begin(c->w, c->h, &fresh);
    if (c->pixels == nullptr) {
        p.whole = true;
        return buffer.Serving() ? SharedBuffer::Busy : SharedBuffer::GivenUp;
    }
    if (fresh) p.whole = true;
    c->pitch = buffer.Pitch();
    c->layout = buffer.Format();
    return SharedBuffer::Open;
}

SharedBuffer OpenSharedBuffer(Canvas* c) {
    Presenter& p = presenter;
    if (p.wayland.Serving()) return OpenBuffer(p.wayland, c);
    if (!p.shared.Serving()) return SharedBuffer::GivenUp;
    return OpenBuffer(p.shared, c);
}

// The window surface, when our tables can write it; false when the frame was dealt
// with otherwise (no surface, or sent through SDL's blitter).
bool OpenSurface(const uint16_t* pixels, Canvas* c) {
    Presenter& p = presenter;
    SDL_Surface* target = SDL_GetWindowSurface(p.window);
    if (target == nullptr || target->format == nullptr) {
        p.whole = true;  // this frame was never compared: what changed since is unknown
        return false;
    }
    if (target->userdata != &surfaceMark) {
        target->userdata = &surfaceMark;
        p.whole = true;
    }
    if (!DescribeFormat(target->format, &c->layout)) {
        PresentThroughSdlBlit(pixels, target);
        p.whole = true;  // sent whole, never compared
        return false;
    }
    c->surface = target;
    c->w = target->w;
    c->h = target->h;
    return true;
}

void PresentOnSurface(const uint16_t* pixels, const uint8_t* changedTiles) {
    Presenter& p = presenter;
    Canvas canvas;
    bool staleOwnPuts = false;
    const SharedBuffer shared = OpenSharedBuffer(&canvas);
    if (shared == SharedBuffer::Busy) return;
    if (shared == SharedBuffer::GivenUp) {
        // Puts of the given-up path may still land over what the surface sends.
        staleOwnPuts = p.shared.Settling();
        if (!OpenSurface(pixels, &canvas)) return;
    }
    const bool scaled = canvas.w != p.width || canvas.h != p.height;
    if (!p.converter || !(canvas.layout == p.layout)) {
        p.layout = canvas.layout;
        p.converter.emplace(canvas.layout);
        p.scaler.reset();
        p.whole = true;
    }
    if (scaled && (!p.scaler || p.scalerW != canvas.w || p.scalerH != canvas.h)) {
        p.scaler = std::make_unique<common::FrameScaler>(p.width, p.height, canvas.w, canvas.h,
                                                         canvas.layout);
        p.scalerW = canvas.w;
        p.scalerH = canvas.h;
        p.whole = true;
    }
    if (p.whole) p.changes.Forget();
    p.changes.Compare(pixels, p.width, p.height, &p.areas, changedTiles);
    if (p.areas.empty()) return;  // the window still shows this very frame

    SDL_Surface* target = canvas.surface;
    // The server is normally long done with the last frame; the comparison above was
    // made meanwhile. (A Wayland buffer is free once Begin gave it.)
    if (target == nullptr && !p.wayland.Serving() && !p.shared.AwaitRead()) {
        p.whole = true;  // this frame is not shown: the next goes whole
        return;
    }
    if (target != nullptr) {
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) {
            p.whole = true;  // nothing was drawn: the next frame goes whole
            return;
        }
        canvas.pixels = static_cast<uint8_t*>(target->pixels);
        canvas.pitch = target->pitch;
    }
    uint8_t* out = canvas.pixels;
    p.sent.clear();
    if (!scaled) {
        for (const PixelRect& a : p.areas) {
            p.converter->Convert(pixels, p.width, out, canvas.pitch, a);
            p.sent.push_back(SDL_Rect{a.x, a.y, a.w, a.h});
        }
    } else {
        if (p.whole) p.scaler->FillBars(out, canvas.pitch);
        for (const PixelRect& a : p.areas) {
            const PixelRect w = p.scaler->WindowAreaOf(a);
            p.scaler->Scale(pixels, out, canvas.pitch, w);
            p.sent.push_back(SDL_Rect{w.x, w.y, w.w, w.h});
        }
        if (p.whole) p.sent.assign(1, SDL_Rect{0, 0, canvas.w, canvas.h});
    }
    const int count = static_cast<int>(p.sent.size());
    if (target != nullptr) {
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        SDL_UpdateWindowSurfaceRects(p.window, p.sent.data(), count);
    } else if (p.wayland.Serving()) {
        p.wayland.Put(p.sent.data(), count);
    } else {
        p.shared.Put(p.sent.data(), count);
    }
    p.whole = staleOwnPuts;
}

}  // namespace

bool PresentsOverOwnXConnection() {
    return presenter.renderer == nullptr && presenter.shared.Serving();
}

void LoseSharedBufferOnServer() {
    presenter.shared.ForgetOnServer();
}

bool PresentsThroughOwnWaylandBuffers() {
    return presenter.renderer == nullptr && presenter.wayland.Serving();
}

bool StartPresenting(SDL_Window* window, int width, int height, bool fullscreen) {
    StopPresenting();
    presenter.window = window;
    presenter.width = width;
    presenter.height = height;
    presenter.whole = true;
    if (fullscreen && StartRenderer(CreateGpuRenderer(window), width, height)) return true;
    if (presenter.shared.Start(window)) return true;
    if (presenter.wayland.Start(window)) return true;
    // A window whose surface cannot be had falls back to whatever renderer SDL has.
    return SDL_GetWindowSurface(window) != nullptr ||
           StartRenderer(SDL_CreateRenderer(window, -1, 0), width, height);
}

void StopPresenting() {
    Presenter& p = presenter;
    if (p.wrapper != nullptr) SDL_FreeSurface(p.wrapper);
    if (p.texture != nullptr) SDL_DestroyTexture(p.texture);
    if (p.renderer != nullptr) SDL_DestroyRenderer(p.renderer);
    p.wrapper = nullptr;
    p.texture = nullptr;
    p.renderer = nullptr;
    p.converter.reset();
    p.scaler.reset();
    p.shared.Stop();
    p.wayland.Stop();
    p.changes.Forget();
    p.window = nullptr;
}

void RepaintWhole() {
    presenter.whole = true;
}

void ShowLastFrameAgain() {
    Presenter& p = presenter;
    if (p.window == nullptr) return;
    if (p.renderer != nullptr) {
        SDL_RenderClear(p.renderer);
        SDL_RenderCopy(p.renderer, p.texture, nullptr, nullptr);
        SDL_RenderPresent(p.renderer);
        return;
    }
    if (p.shared.Serving() || p.wayland.Serving()) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(p.window, &w, &h);
        // A buffer made anew holds nothing yet.
        if (p.wayland.Serving()) {
            p.wayland.PutAgain(w, h);
        } else {
            p.shared.PutAgain(w, h);
        }
        return;
    }
    // A surface SDL made anew holds nothing yet; the next frame fills it.
    SDL_Surface* target = SDL_GetWindowSurface(p.window);
    if (target != nullptr && target->userdata == &surfaceMark) SDL_UpdateWindowSurface(p.window);
}

void PresentToWindow(const uint16_t* pixels, int width, int height, const uint8_t* changedTiles) {
    Presenter& p = presenter;
    if (p.window == nullptr || pixels == nullptr || width != p.width || height != p.height) {
        p.whole = true;  // a frame not shown breaks the chain the marks count changes along
        return;
    }
    if (p.renderer != nullptr) {
        PresentWithGpu(pixels, changedTiles);
    } else {
        PresentOnSurface(pixels, changedTiles);
    }
}

}  // namespace plat::sdl
