// What the welcome dialog's keys and clicks do, apart from SDL: the controls, their
// places in the dialog and the focus. The SDL dialog turns its events into these inputs.
#pragma once

#include "platform/dialog.h"

namespace plat::dialog {

// The dialog's size in its own pixels.
constexpr int kWidth = 480;
constexpr int kHeight = 274;

// The controls in focus order.
enum class Control { Gamepad = 0, FullScreen, ShowAtStart, Help, Quit, Play, None };
constexpr int kControlCount = 6;

struct Rect {
    int x, y, w, h;
};

// Where the picture is drawn.
constexpr Rect kPictureArea{160, 18, 160, 103};
// A check box's square: at the left of its area, in the middle of its height.
constexpr int kCheckBoxSize = 18;
// The gap between a check box's square and its label.
constexpr int kLabelGap = 8;

// The hot area of a control: box and label for a check box.
Rect ControlArea(Control control);
// A check box's square (an empty rectangle for the buttons).
Rect CheckBoxSquare(Control control);
const char* ControlLabel(Control control);
bool IsCheckBox(Control control);
// The control under a point, or None.
Control ControlAt(int x, int y);

enum class InputKind {
    Tab,
    BackTab,  // Shift+Tab
    Space,
    Return,
    Escape,
    PadNext,      // a gamepad's down or right
    PadPrevious,  // its up or left
    PadChoose,    // its A: the focused control, as Space
    PadPlay,      // its Start
    PadBack,      // its B: Quit, as Escape
    ButtonDown,   // left mouse button, at x, y
    ButtonUp,
    Motion,
    Close,  // the window's close box
};

struct Input {
    InputKind kind = InputKind::Tab;
    int x = 0;
    int y = 0;
};

enum class Outcome { None, Help, Play, Quit };

struct DialogState {
    DialogTicks ticks;
    Control focus = Control::Gamepad;  // the first control has the focus, as in any dialog
    Control pressed = Control::None;   // the control a mouse press began on
    bool pressedInside = false;        // and the pointer is still on it
};

// Applies one input. Help leaves the dialog open; Play and Quit end it. Play pressed
// with the gamepad ticks "Use gamepad": whoever plays with the pad plays with it.
Outcome Apply(DialogState& state, const Input& input);

}  // namespace plat::dialog
