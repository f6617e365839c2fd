// State and helpers the files of the SDL backend share; nothing here leaves platform/sdl.
#pragma once

#include <SDL.h>

#include "platform/sdl/sdl_testing.h"

namespace plat::sdl {

// The game window, null while there is none.
SDL_Window* GameWindow();
// Brings SDL's input state up to date and moves pending window events into the
// backend's own queue, dropping input events (input is read by polling).
void RefreshInput();
// Maps a position in window pixels to game-area pixels and back (letterbox of full screen).
void WindowToGame(int wx, int wy, int* gx, int* gy);
void GameToWindow(int gx, int gy, int* wx, int* wy);

}  // namespace plat::sdl
