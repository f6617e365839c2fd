/*
 * Holds the dialog's layout and its reactions to input, without drawing anything or calling SDL.
 * Apply takes one input at a time, updates the focus, the pressed control and the ticks in the
 * DialogState, and returns an Outcome for the caller to act on. The same table of areas serves
 * both hit testing and the painting code, so what is drawn and what can be clicked stay together.
 */
#include "platform/sdl/dialog_sdl_logic.h"

namespace plat::dialog {

namespace {

struct ControlInfo {
    Rect area;
    const char* label;
    bool checkBox;
};

// Rows are looked up by the Control's numeric value, so their order must match the enum's; the
// focus also moves in this order.
constexpr ControlInfo kControls[kControlCount] = {
    {{30, 136, 200, 28}, "Use gamepad", true},
    {{240, 136, 220, 28}, "Play Full Screen", true},
    {{30, 166, 300, 28}, "Show this window at start", true},
    {{20, 222, 100, 32}, "Help", false},
    {{240, 222, 100, 32}, "Quit", false},
    {{360, 222, 100, 32}, "Play", false},
};

// Return on a check box presses this one.
constexpr Control kDefaultButton = Control::Play;

int Index(Control c) {
    return static_cast<int>(c);
}

bool Inside(const Rect& r, int x, int y) {
    // The right and bottom edges are outside: Help, at x 20 and 100 wide, takes 20 to 119.
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// Check boxes flip their tick and return None, which keeps the dialog open; buttons change no
// state and only report their outcome.
Outcome Activate(DialogState& s, Control control) {
    switch (control) {
        case Control::Gamepad:
            s.ticks.gamepad = !s.ticks.gamepad;
            return Outcome::None;
        case Control::FullScreen:
            s.ticks.fullScreen = !s.ticks.fullScreen;
            return Outcome::None;
        case Control::ShowAtStart:
            s.ticks.showAtStart = !s.ticks.showAtStart;
            return Outcome::None;
        case Control::Help:
            return Outcome::Help;
        case Control::Quit:
            return Outcome::Quit;
        case Control::Play:
            return Outcome::Play;
        case Control::None:
            break;
    }
    return Outcome::None;
}

}  // namespace

Rect ControlArea(Control control) {
    return control == Control::None ? Rect{0, 0, 0, 0} : kControls[Index(control)].area;
}

Rect CheckBoxSquare(Control control) {
    if (!IsCheckBox(control)) return Rect{0, 0, 0, 0};
    const Rect a = ControlArea(control);
    // Centred in the row's height, at its left end; the clickable area remains the whole row,
    // label included.
    return Rect{a.x, a.y + (a.h - kCheckBoxSize) / 2, kCheckBoxSize, kCheckBoxSize};
}

const char* ControlLabel(Control control) {
    return control == Control::None ? "" : kControls[Index(control)].label;
}

bool IsCheckBox(Control control) {
    // None is tested first because it has no row in the table.
    return control != Control::None && kControls[Index(control)].checkBox;
}

Control ControlAt(int x, int y) {
    for (int i = 0; i < kControlCount; ++i) {
        if (Inside(kControls[i].area, x, y)) return static_cast<Control>(i);
    }
    return Control::None;
}

// Play pressed with the gamepad: the player plays with it.
Outcome PlayWithThePad(DialogState& s) {
    s.ticks.gamepad = true;
    return Outcome::Play;
}

Outcome Apply(DialogState& s, const Input& input) {
    switch (input.kind) {
        case InputKind::Tab:
        case InputKind::PadNext:
            s.focus = static_cast<Control>((Index(s.focus) + 1) % kControlCount);
            return Outcome::None;
        case InputKind::BackTab:
        case InputKind::PadPrevious:
            // Adding the count less one steps back without going negative: from 0 in six controls,
            // (0 + 5) % 6 gives 5.
            s.focus = static_cast<Control>((Index(s.focus) + kControlCount - 1) % kControlCount);
            return Outcome::None;
        case InputKind::Space:
            return Activate(s, s.focus);
        case InputKind::PadChoose:
            // Only the pad's choice of Play sets the gamepad tick; Space, Return or the mouse
            // leave it as the player had it.
            if (s.focus == Control::Play) return PlayWithThePad(s);
            return Activate(s, s.focus);
        case InputKind::PadPlay:
            return PlayWithThePad(s);
        case InputKind::Return:
            return Activate(s, IsCheckBox(s.focus) ? kDefaultButton : s.focus);
        case InputKind::Escape:
        case InputKind::PadBack:
            return Outcome::Quit;
        case InputKind::ButtonDown:
            s.pressed = ControlAt(input.x, input.y);
            s.pressedInside = s.pressed != Control::None;
            // A press on empty space leaves the focus where it was.
            if (s.pressed != Control::None) s.focus = s.pressed;
            return Outcome::None;
        case InputKind::Motion:
            if (s.pressed != Control::None) {
                // Dragging off only clears the pressed look; the control is remembered, so
                // dragging back restores it.
                s.pressedInside = Inside(ControlArea(s.pressed), input.x, input.y);
            }
            return Outcome::None;
        case InputKind::ButtonUp: {
            // A control acts when the press that began on it also ends on it.
            const Control pressed = s.pressed;
            // Cleared before acting, so the press is over whatever the outcome. A press on Quit
            // released at (200, 230) hits no control and does nothing.
            s.pressed = Control::None;
            s.pressedInside = false;
            if (pressed != Control::None && ControlAt(input.x, input.y) == pressed) {
                return Activate(s, pressed);
            }
            return Outcome::None;
        }
        case InputKind::Close:
            return Outcome::Quit;
    }
    return Outcome::None;
}

}  // namespace plat::dialog
