// The headless backend's process-wide state, shared by its files.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/common/tap_latch.h"
#include "platform/headless/headless.h"

namespace plat::headless::detail {

struct JoystickState {
    bool connected = false;
    bool open = false;
    uint32_t x = 32767;
    uint32_t buttons = 0;
    uint32_t pad = 0;  // the PadButton bits held (the same device seen as a gamepad)
};

// The modifier keys a tap keeps down with it, in the bit order of the latch's masks.
inline constexpr Key kTapModifiers[] = {Key::LShift, Key::RShift, Key::LControl, Key::RControl,
                                        Key::LAlt,   Key::RAlt,   Key::LWin,     Key::RWin};
inline std::vector<size_t> TapModifiers() {
    std::vector<size_t> keys;
    for (Key k : kTapModifiers) keys.push_back(static_cast<size_t>(k));
    return keys;
}

struct TimedCapture {
    uint32_t time = 0;
    std::string path;
};

struct State {
    // The virtual clock in microseconds; it reads in milliseconds as micros / 1000, cut
    // to 32 bits, so that the reading wraps as a real one does.
    uint64_t micros = 0;
    uint32_t origin = 0;  // event times count from here
    uint32_t idleLimit = 3600u * 1000u;
    bool idleTriggered = false;
    uint32_t lastEventTime = 0;
    std::deque<Event> events;  // sorted by time, stable

    // Window.
    bool windowCreated = false;
    bool windowExists = false;
    bool foreground = true;
    bool closeRequested = false;
    bool fullscreen = false;
    bool modeSwitched = false;  // F11 or Alt+Return since the last TakeDisplayModeSwitch
    std::string title;
    int width = 0;
    int height = 0;
    int pendingCloses = 0;  // close messages waiting for PumpOneMessage

    // Input.
    std::array<bool, static_cast<size_t>(Key::Count)> keys{};
    // Keys that switched the display mode: they read up until released.
    std::array<bool, static_cast<size_t>(Key::Count)> swallowed{};
    // Presses shorter than the time between two reads (kTapModifiers: the modifiers).
    common::TapLatch keyTaps{static_cast<size_t>(Key::Count), TapModifiers()};
    common::TapLatch buttonTaps{2, {}};  // left, right
    int mouseX = 0;
    int mouseY = 0;
    bool leftButton = false;
    bool rightButton = false;
    bool cursorVisible = true;
    std::array<JoystickState, 2> joysticks{};

    // Frames.
    uint64_t frameCount = 0;
    uint32_t frameTime = 0;
    std::vector<uint16_t> lastFrame;
    int frameWidth = 0;
    int frameHeight = 0;
    std::map<uint64_t, std::string> frameCaptures;
    std::vector<TimedCapture> timeCaptures;
    std::function<void(uint64_t, uint32_t)> frameCallback;
    std::vector<uint8_t> lastChangedTiles;
    bool checkChangedTiles = false;
    uint64_t framesChangedOutsideTheirTiles = 0;

    // System.
    std::vector<MessageRecord> messages;
    std::function<void(const MessageRecord&)> messageCallback;
    bool executableDirSet = false;
    std::string executableDir;
    std::vector<std::string> browserRequests;
    bool browserOpens = true;
};

State& Get();
// The clock's millisecond reading.
uint32_t NowMs();
// Applies every event whose time has come.
void ApplyDueEvents();
// One microsecond's tick of the clock, as every clock read and input poll makes.
void Tick();
// Moves the clock on to the first microsecond of the millisecond ms ahead of its
// reading, and applies what falls due.
void JumpAhead(uint32_t ms);

}  // namespace plat::headless::detail
