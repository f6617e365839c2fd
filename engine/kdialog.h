// The start-up dialog as the engine offers it: a small modal window of its own with a
// picture, the three check boxes and the Help, Quit and Play buttons.
#pragma once

struct KDialogTicks {
    bool gamepad = false;     // "Use gamepad"
    bool fullScreen = false;  // "Play Full Screen"
    bool showAtStart = true;  // "Show this window at start"
};

enum class KDialogResult {
    Play,      // Play pressed; the ticks hold the boxes as they were left
    Quit,      // Quit pressed or the window closed; the ticks are untouched
    NotShown,  // no dialog could be made; the ticks are untouched
};

// Shows the dialog with the given ticks; onHelp runs for the Help button and the
// dialog stays open. The picture is a BMP file (full path).
KDialogResult ShowIntroDialog(const char* picturePath, KDialogTicks* ticks,
                              void (*onHelp)(void* context), void* helpContext);
