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
// Makes the X server forget the presenter's shared buffer, so that its next put fails as
// on a server that lost the buffer; nothing when frames do not go that way.
void LoseSharedBufferOnServer();
// Whether frames reach the window through the presenter's own Wayland buffers.
bool PresentsThroughOwnWaylandBuffers();

}  // namespace plat::sdl
