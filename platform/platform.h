// The platform layer: everything the engine needs from the operating system, as
// plain free functions. Two backends provide it, chosen at link time:
//   platform/sdl/       the real game (SDL2 window, input, audio device)
//   platform/headless/  tests and the scripted runner (virtual clock, scripted
//                       input, captured frames, no display, no sound card)
// Shared pieces (picture decoding, the software mixer) live in platform/common/.
// No SDL type crosses this header; only platform/ includes SDL.
//
// A new backend provides every function declared here, in platform/audio.h and in
// platform/dialog.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

// ---- Window -----------------------------------------------------------------
// The game has one window; its client area is the width x height game area.

// True when a window can be shown at all (a display is reachable).
bool HasDisplay();
// The BMP the game's windows show as their icon (pure blue transparent), for windows
// opened from now on; without one, resources/gameicon.bmp beside the executable.
void SetWindowIconFile(const char* path);
// Why the last HasDisplay said false, in the system's words; empty when it said true.
std::string DisplayFailure();
// Opens the game window, centred and resizable (F11 or Alt+Enter: full screen); any
// size scales the frame with its aspect kept. False when no window can be made.
bool CreateGameWindow(const char* title, int width, int height, bool fullscreen);
// True once CreateGameWindow succeeded and until the window is gone.
bool WindowExists();
// True while the game window has the input focus (is "in front").
bool IsForeground();
// Handles at most one pending window event; never blocks. True if one was handled.
bool PumpOneMessage();
// Blocks until one window event arrives and handles it (or the window is gone).
void WaitMessage();
// True once if the window's close box was used since the last call.
bool TakeCloseRequest();
// True once after F11 or Alt+Enter (or SetFullscreen) switched the display mode;
// *fullscreen: the mode now.
bool TakeDisplayModeSwitch(bool* fullscreen);
// Switches the game window into full screen or back to a window, as F11 does; nothing
// when it is so already.
void SetFullscreen(bool fullscreen);
// Frames are told apart in tiles of this size (the last column and row may be narrower).
constexpr int kFrameTileWidth = 32;
constexpr int kFrameTileHeight = 16;
// Shows a finished frame: width x height pixels of 16-bit 5-6-5, rows top-down.
// changedTiles (null: all): a byte a tile, row by row, nonzero where it may differ from the last.
void PresentFrame(const uint16_t* pixels, int width, int height,
                  const uint8_t* changedTiles = nullptr);

// ---- Input ------------------------------------------------------------------
// Every poll reads the state as it is now, also when no messages are pumped. A press
// that came and went between two polls still reads down: "down" is held now, or pressed
// since the last frame shown (until the frame after the one in which a poll saw it), so
// that a game reading once a frame sees a tap for one frame. "Held" is the state now,
// for a wait on a release.

// Physical keys the engine's key table can name.
// clang-format off
enum class Key : uint16_t {
    None = 0,
    Left, Up, Down, Right, Space, LShift, RShift, Return, RControl, LControl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Backspace, Tab, Escape,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Pad0, Pad1, Pad2, Pad3, Pad4, Pad5, Pad6, Pad7, Pad8, Pad9,
    PadMultiply, PadAdd, PadSubtract, PadDecimal, PadDivide, PadClear,
    LAlt, RAlt, LWin, RWin, NumLock, ScrollLock,
    Semicolon, Equals, Comma, Minus, Period, Slash, Backquote,
    LeftBracket, Backslash, RightBracket, Apostrophe,
    PadEnter,  // no code of its own: it sends the same key as Return
    Count
};
// clang-format on

// True while the key is down (or a tap of it is latched), but not while the press that
// switched the display mode (F11, Alt+Enter) lasts. A shift, control, Alt or logo key
// also reads down while a key pressed with it does.
bool IsKeyDown(Key key);
// True while the key is physically down (the mode switch's press excepted).
bool IsKeyHeld(Key key);
// True while any key is down (or a tap of one is latched), the mode switch's excepted:
// one read for "is the player at the keyboard".
bool IsAnyKeyDown();
// True while the left mouse button is down (or a tap of it is latched).
bool IsLeftButtonDown();
// True while the left mouse button is physically down.
bool IsLeftButtonHeld();
// True while the right mouse button is down (or a tap of it is latched).
bool IsRightButtonDown();
// Cursor position in game-area coordinates from the window's pointer events (may be
// outside the area: in the bars, where it left the window, or beyond with a button held).
void GetCursorPosition(int* x, int* y);
// Moves the cursor to a game-area position.
void SetCursorPosition(int x, int y);
// Shows or hides the system cursor over the window.
void SetCursorVisible(bool visible);
// Starts reading joystick id (0 or 1), also once plugged in later; false if none is now.
bool OpenJoystick(int id);
// Stops reading joystick id; harmless when it is not open.
void CloseJoystick(int id);
// Reads joystick id: x axis on 0..65535 (centre near 32767; a gamepad's stick or D-pad),
// bit n of buttons = button n + 1. False while none is plugged in or it cannot be read.
bool ReadJoystick(int id, uint32_t* x, uint32_t* buttons);
// A gamepad's buttons, as ReadGamepad gives them: one bit each.
enum PadButton : uint32_t {
    kPadA = 1u << 0,
    kPadB = 1u << 1,
    kPadX = 1u << 2,
    kPadY = 1u << 3,
    kPadBack = 1u << 4,
    kPadStart = 1u << 5,
    kPadUp = 1u << 6,  // the D-pad, or the left stick beyond a quarter of its travel
    kPadDown = 1u << 7,
    kPadLeft = 1u << 8,
    kPadRight = 1u << 9,
};
// Reads joystick id as a gamepad (the same device ReadJoystick reads): the PadButton bits
// held. A joystick SDL does not know as a gamepad gives A, B, X and Y for its first four
// buttons and the directions of its first two axes or hat. False as ReadJoystick.
bool ReadGamepad(int id, uint32_t* buttons);

// ---- Clock --------------------------------------------------------------------
// Milliseconds from a fixed origin, wrapping at 2^32; only differences count.
uint32_t Milliseconds();
// Gives up the rest of the time slice.
void YieldThread();
// Sleeps for about ms milliseconds.
void SleepMs(uint32_t ms);
// Sleeps until Milliseconds() reads ms; returns at once unless ms is 1 to 2^31 - 1 ahead.
void SleepUntilMilliseconds(uint32_t ms);

// ---- System -----------------------------------------------------------------
// A modal notice with an OK button; returns when it is closed.
void ShowMessageBox(const char* caption, const char* text);
// Directory of the running executable, without a trailing separator.
std::string ExecutableDirectory();
// Where the user's programs keep their own files ($XDG_DATA_HOME, by default
// ~/.local/share), without a trailing separator; empty when the user has no home.
std::string UserDataDirectory();
// Opens a local file in the user's web browser; false when no browser could be started
// (the opener is missing, or fails within a short wait).
bool OpenInBrowser(const char* path);

// ---- Files --------------------------------------------------------------------
// Every file the game reads is opened here, so that nothing in place of a file can hold it.

// The error OpenRegularFile gives for a pipe, a device, a socket or a folder.
constexpr int kNotARegularFile = -1;
// Opens path for reading when it is a regular file, never waiting: anything else there is
// refused at once. Null on failure, with *error (when given) an errno or kNotARegularFile.
std::FILE* OpenRegularFile(const char* path, int* error = nullptr);
// An error of OpenRegularFile in words ("not a regular file", or the system's).
const char* FileErrorText(int error);

// ---- Pictures ---------------------------------------------------------------
// A decoded picture: one 0x00RRGGBB value per file pixel, rows top-down.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};
// Decodes a BMP or baseline JPEG held in memory; false when the data is not one.
bool DecodePicture(const void* data, size_t size, DecodedPicture* out);

}  // namespace plat
