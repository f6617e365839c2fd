// The game window's pixels in memory shared with the X server, put to the window over a
// connection of our own. SDL's own put waits for the server to copy the pixels on every
// frame; here a frame is handed over without waiting, and the wait, if any, comes before
// the buffer is written again, by when the server has normally long read it.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>

#include "platform/common/pixel_format.h"

struct xcb_connection_t;

namespace plat::sdl {

class XSharedBuffer {
  public:
    XSharedBuffer() = default;
    XSharedBuffer(const XSharedBuffer&) = delete;
    XSharedBuffer& operator=(const XSharedBuffer&) = delete;
    ~XSharedBuffer() { Stop(); }

    // Connects for the window and makes the buffer at its size; false, holding nothing,
    // where this path cannot serve (not X11, no MIT-SHM, a server on another host, a
    // visual our tables cannot write, a server that does not answer).
    bool Start(SDL_Window* window);
    // Disconnects and frees the buffer.
    void Stop();
    // True while frames go this way; false for good once it gave up.
    bool Serving() const { return connection_ != nullptr && !gaveUp_; }

    // The buffer at w x h pixels (Pitch bytes a row, in Format); *fresh when it was made
    // anew and holds nothing yet. Null when the server broke off (the path has given up)
    // or is still reading the old buffer past the patience.
    uint8_t* Begin(int w, int h, bool* fresh);
    // Waits until the server has read all that was put from the buffer, so that it may
    // be written again; false when it broke off (the path gives up) or is still reading
    // past the patience (it gives up once that has lasted too long).
    bool AwaitRead();
    int Pitch() const { return pitch_; }
    const common::TargetFormat& Format() const { return format_; }
    // Puts these areas of the buffer to the window and hands them to the server.
    void Put(const SDL_Rect* areas, int count);
    // Puts the whole buffer again, when it holds a picture of the window's w x h.
    bool PutAgain(int w, int h);
    // After giving up: true while puts made before may still reach the window, over the
    // picture the surface path sends (which must then go whole); the connection is
    // released once they cannot.
    bool Settling();
    // For tests: the server forgets the buffer while this side goes on putting from it,
    // as a server that lost it would, so that the next put fails.
    void ForgetOnServer();

  private:
    // Asks for the window's visual; false when this path cannot write it.
    bool ReadWindowFormat();
    bool MakeBuffer(int w, int h);
    void FreeBuffer();
    // Takes the events that came, without waiting.
    void TakeEvents();
    // Polls the connection until done() or the patience runs out; false then, or when
    // the connection broke.
    template <typename Done>
    bool WaitFor(Done done, std::chrono::milliseconds patience);
    // The reply to a request (the caller frees it); null on an error or when none comes
    // in time.
    void* AwaitReply(unsigned int sequence);

    xcb_connection_t* connection_ = nullptr;
    uint32_t window_ = 0;
    uint32_t gc_ = 0;
    uint8_t depth_ = 0;
    int bitsPerPixel_ = 0;
    int scanlinePad_ = 0;
    common::TargetFormat format_;
    bool gaveUp_ = false;
    // The segment as the server names it (0: none) and where it lies here.
    uint32_t segment_ = 0;
    uint8_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    bool filled_ = false;
    // The last put, and whether the server may still be reading for it.
    unsigned int lastPut_ = 0;
    bool putPending_ = false;
    bool failed_ = false;  // an X error came: nothing more goes this way
    // Since when the server has kept the last frame unread past the patience.
    bool stalled_ = false;
    std::chrono::steady_clock::time_point stallStart_;
};

}  // namespace plat::sdl
