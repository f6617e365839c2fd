// The welcome dialog as a platform service: a small modal window of its own, shown
// before the game window exists, with a picture, two check boxes and the Help, Quit
// and Play buttons.
#pragma once

namespace plat {

// The two check boxes.
struct DialogTicks {
    bool gamepad = false;     // "Use gamepad"
    bool fullScreen = false;  // "Play Full Screen"
};

enum class DialogResult {
    Play,      // Play pressed; the ticks hold the boxes as they were left
    Quit,      // Quit pressed or the dialog's window closed; the ticks are untouched
    NotShown,  // no dialog could be made; the ticks are untouched
};

// Called for the Help button; the dialog stays open.
using DialogHelpFn = void (*)(void* context);

// Shows the dialog modally with the given ticks and returns how it ended. The
// picture (a BMP, 160 x 103) is drawn from picturePath; a plain panel stands in
// when it cannot be read. Escape does nothing.
DialogResult ShowWelcomeDialog(const char* picturePath, DialogTicks* ticks, DialogHelpFn onHelp,
                               void* helpContext);

}  // namespace plat
