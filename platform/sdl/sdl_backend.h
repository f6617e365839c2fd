// State and helpers the files of the SDL backend share; nothing here leaves platform/sdl.
#pragma once

#include <SDL.h>

#include <cstdint>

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
// Starts SDL's video with the hints every window of the game wants; false when it fails.
bool InitVideo();
// Gives a window the game's icon (SetWindowIconFile's picture).
void SetGameIcon(SDL_Window* window);
// A BMP or JPEG file as a surface in the given format (null: 32-bit), read within
// bounds; null when it is none.
SDL_Surface* LoadPictureFile(const char* path, const SDL_PixelFormat* format = nullptr);

// Input (input_sdl.cpp). Starts reading the pointer and keys of a new game window.
void StartInput(SDL_Window* window);
// Takes a pointer event (motion, a button, leaving) of the game window.
void NoteInputEvent(const SDL_Event& e);
// Takes a key press of the game window (a tap reads down in the next frame).
void NoteKeyPress(const SDL_KeyboardEvent& key);
// A frame was shown: the taps seen in it are let go.
void InputFrameShown();
// The key reads up until it is let go.
void SwallowKey(SDL_Scancode code);

// Frame presentation (present_sdl.cpp). Sets it up for a new window of width x height
// game pixels (full screen may use a GPU renderer); false when the window can show nothing.
bool StartPresenting(SDL_Window* window, int width, int height, bool fullscreen);
// Releases what presentation holds for the window.
void StopPresenting();
// The window's picture may be gone (exposed, resized, shown again...): the next frame
// is sent whole.
void RepaintWhole();
// Sends the window's last picture again, for an uncovered window while the game waits
// with no frame to come.
void ShowLastFrameAgain();
// Shows a frame of the game's size: only what changed since the last one is sent, looked
// for in the tiles changedTiles marks (all when null), as PresentFrame takes them.
void PresentToWindow(const uint16_t* pixels, int width, int height, const uint8_t* changedTiles);

}  // namespace plat::sdl
