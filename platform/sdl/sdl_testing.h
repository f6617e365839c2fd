// What tests of the SDL backend may ask beyond platform.h; free of SDL types.
#pragma once

namespace plat::sdl {

// Top-left corner of the window's client area on the desktop; false without a window.
bool ClientOriginOnDesktop(int* x, int* y);
// Closes the window and SDL's video, so that a test can take its display server down.
void ShutdownVideo();
// Whether frames reach the window through the presenter's own X connection and shared
// buffer rather than SDL's window surface.
bool PresentsOverOwnXConnection();
// Whether frames reach the window through the presenter's own Wayland buffers.
bool PresentsThroughOwnWaylandBuffers();

}  // namespace plat::sdl
