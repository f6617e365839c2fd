// Control of the headless backend, for tests and the scripted runner. The backend has a
// virtual millisecond clock, input from a script of timed events, captured frames and
// recorded message boxes; the same script always gives the same frames, bit for bit.
//
// The clock counts microseconds and reads in milliseconds. It advances by 1 microsecond
// at every clock read and at every input poll (key, button, cursor, joystick), so every
// busy wait ends, and a sleep moves it to the sleep's end: a paced frame lasts what the
// pacing says, as in the real game. Events apply once the clock reaches their time.
// Blocking for a message (WaitMessage) jumps the clock to the next event; with no event
// left it acts as if the window was closed and destroyed, so that nothing hangs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace plat::headless {

enum class EventKind : uint8_t {
    KeyDown,          // key
    KeyUp,            // key
    MouseMove,        // x, y in game-area pixels
    ButtonDown,       // left mouse button
    ButtonUp,         // left mouse button
    JoyAxis,          // joystick, value = x axis 0..65535
    JoyButtons,       // joystick, value = button word (bit n = button n + 1)
    Close,            // the window's close box
    FocusLost,        // another application comes to the front
    FocusGained,      // the game window is in front again
    RightButtonDown,  // right mouse button
    RightButtonUp,    // right mouse button
    PadButtons,       // joystick, value = the PadButton bits held
};

struct Event {
    uint32_t time = 0;  // virtual milliseconds
    EventKind kind = EventKind::KeyDown;
    Key key = Key::None;
    int x = 0;
    int y = 0;
    int joystick = 0;
    uint32_t value = 0;
};

// Back to the start: clock 0, no events, no window, nothing pressed, no frames, no boxes.
void Reset();
// Adds an event; events of equal time apply in the order they were added.
void AddEvent(const Event& event);
// Shorthands for AddEvent.
void AddKey(uint32_t time, Key key, bool down);
void AddMouseMove(uint32_t time, int x, int y);
void AddButton(uint32_t time, bool down);
void AddRightButton(uint32_t time, bool down);
void AddJoystick(uint32_t time, int joystick, uint32_t x, uint32_t buttons);
// The gamepad buttons held from then on (PadButton bits). As on a real pad, its D-pad's
// left and right also steer the x axis and A, B, X and Y are buttons 1 to 4, while the
// axis and those buttons read as the pad's directions and faces.
void AddGamepad(uint32_t time, int joystick, uint32_t padButtons);
void AddClose(uint32_t time);
void AddFocus(uint32_t time, bool inFront);
// Events not applied yet.
size_t PendingEventCount();

// The virtual clock's millisecond reading now, read without advancing it.
uint32_t Now();
// Sets the virtual clock to the start of millisecond ms, and the origin event times count
// from (an event earlier than the origin counts as after the wrap); for example just
// below 2^32 to cross the wrap.
void SetNow(uint32_t ms);
// With no event left, after this much virtual time past the last one every key and
// button is released and the window is closed and destroyed; 0 = never. Default 1 hour.
void SetIdleLimit(uint32_t ms);

// Whether joystick id (0 or 1) is plugged in; none is by default. One plugged in while
// it is open is read from then on.
void SetJoystickConnected(int id, bool connected);
// The cursor visibility last set by the engine.
bool IsCursorVisible();

// The window as the engine created it; full screen as F11 or Alt+Return last left it.
bool WindowCreated();
std::string WindowTitle();
bool WindowFullscreen();

// Presented frames: their count and the last one (5-6-5, rows top-down).
uint64_t FrameCount();
// Virtual time at which the last frame was presented.
uint32_t LastFrameTime();
const std::vector<uint16_t>& LastFrame();
int LastFrameWidth();
int LastFrameHeight();
// From now on (until Reset), checks each presented frame that comes with changed tiles
// against the frame before it; off by default.
void CheckChangedTiles(bool on);
// Frames so checked that differ from the one before outside the tiles they marked.
uint64_t FramesChangedOutsideTheirTiles();
// The tiles the last frame marked as changed, as PresentFrame took them; empty without.
const std::vector<uint8_t>& LastFrameChangedTiles();
// Called at every presented frame with its number and virtual time; none by default.
void SetFrameCallback(std::function<void(uint64_t frame, uint32_t ms)> callback);
// Saves frame number n (the first presented frame is 1) as a PNG when it is presented.
void CaptureFrameNumber(uint64_t frame, const std::string& pngPath);
// Saves the first frame presented at or after virtual time ms as a PNG.
void CaptureFrameAtTime(uint32_t ms, const std::string& pngPath);
// Writes 5-6-5 pixels as an 8-bit RGB PNG (each channel widened by bit replication).
bool SavePng(const std::string& pngPath, const uint16_t* pixels, int width, int height);
// Saves the last presented frame; false when there is none or it cannot be written.
bool SaveLastFrame(const std::string& pngPath);

// Message boxes shown so far (caption, text), and an optional echo of each one.
struct MessageRecord {
    std::string caption;
    std::string text;
};
const std::vector<MessageRecord>& Messages();
void ClearMessages();
void SetMessageCallback(std::function<void(const MessageRecord&)> callback);

// The executable directory the engine sees (the runner passes PROGRAM_DIR); by default
// the real executable's directory.
void SetExecutableDirectory(const std::string& dir);
// Paths handed to OpenInBrowser (nothing is opened).
const std::vector<std::string>& BrowserRequests();
// Whether OpenInBrowser reports a browser as started; true again after Reset.
void SetBrowserOpens(bool opens);

}  // namespace plat::headless
