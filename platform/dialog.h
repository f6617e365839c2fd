// The welcome dialog as a platform service: a small modal window of its own, shown
// before the game window exists, with a picture, three check boxes and the Help, Quit
// and Play buttons, answered with the mouse, the keys or a gamepad.
#pragma once

namespace plat {

// The three check boxes.
struct DialogTicks {
    bool gamepad = false;     // "Use gamepad"
    bool fullScreen = false;  // "Play Full Screen"
    bool showAtStart = true;  // "Show this window at start"
};

enum class DialogResult {
    Play,      // Play pressed; the ticks hold the boxes as they were left ("Use gamepad"
               // ticked when the gamepad pressed it)
    Quit,      // Quit pressed or the dialog's window closed; the ticks are untouched
    NotShown,  // no dialog could be made; the ticks are untouched
};

// Called for the Help button; the dialog stays open.
using DialogHelpFn = void (*)(void* context);

// Shows the dialog modally with the given ticks and returns how it ended. The
// picture (a BMP, 160 x 103) is drawn from picturePath; a plain panel stands in
// when it cannot be read. Return is Play on a check box, Escape is Quit.
DialogResult ShowWelcomeDialog(const char* picturePath, DialogTicks* ticks, DialogHelpFn onHelp,
                               void* helpContext);

}  // namespace plat
