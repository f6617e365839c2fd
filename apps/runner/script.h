// The runner's script: one timed event a line, "MS ACTION ARGS", MS being virtual
// milliseconds from the start. Blank lines and "#" comments are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless_dialog.h"
#include "platform/platform.h"

enum class ScriptAction {
    Move,       // pointer to (x, y), game-area coordinates
    Down,       // left button pressed
    Up,         // left button released
    RightDown,  // right button pressed
    RightUp,    // right button released
    KeyDown,    // key pressed
    KeyUp,      // key released
    Joystick,   // joystick 0's x axis to joyX
    JoyButton,  // joystick 0's button (1-based) pressed or released
    PadButton,  // a button of joystick 0 seen as a gamepad (padBit) pressed or released
    Close,      // the window's close box
    Unfocus,    // the window loses the input focus
    Focus,      // and gets it back
    Shot,       // the last presented frame saved as NAME.png
};

struct ScriptEvent {
    uint32_t ms = 0;
    ScriptAction action = ScriptAction::Move;
    int32_t x = 0;
    int32_t y = 0;
    plat::Key key = plat::Key::None;
    uint32_t joyX = 0;
    int32_t button = 0;
    uint32_t padBit = 0;  // a plat::PadButton
    bool pressed = false;
    std::string name;  // Shot: a plain file name, without ".png"
    int32_t line = 0;  // line of the script it came from
};

struct RunnerScript {
    // In time order; events of the same time in the order of their lines. The
    // shorthands (click, key) are already split into their two halves.
    std::vector<ScriptEvent> events;
    bool hasDialogAnswer = false;
    plat::headless::DialogAnswer dialog;
};

// How long a click or a key stroke is held down.
constexpr uint32_t kStrokeMs = 40;

// False on the first malformed line; error then reads "line N: reason".
bool ParseScript(const std::string& text, RunnerScript* script, std::string* error);
// Gamepad button names of the script: A, B, X, Y, Back, Start, Up, Down, Left, Right.
bool ParsePadButtonName(const std::string& name, uint32_t* bit);
// Key names of the script: Left, Up, Down, Right, Space, Return, Escape, Backspace,
// Tab, Alt, Control, Shift, F1..F12, A..Z and 0..9. False for any other name.
bool ParseKeyName(const std::string& name, plat::Key* key);
