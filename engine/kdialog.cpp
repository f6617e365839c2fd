/*
 * Hands the start-up dialog over to the platform layer, translating the engine's ticks into the
 * platform's struct and the platform's result into the engine's enum.
 */
#include "engine/kdialog.h"

#include "platform/dialog.h"

KDialogResult ShowIntroDialog(const char* picturePath, KDialogTicks* ticks,
                              void (*onHelp)(void* context), void* helpContext) {
    // The platform works on this copy, so boxes changed before Quit never reach the caller.
    plat::DialogTicks boxes;
    boxes.gamepad = ticks->gamepad;
    boxes.fullScreen = ticks->fullScreen;
    boxes.showAtStart = ticks->showAtStart;
    switch (plat::ShowWelcomeDialog(picturePath, &boxes, onHelp, helpContext)) {
        case plat::DialogResult::Play:
            ticks->gamepad = boxes.gamepad;
            ticks->fullScreen = boxes.fullScreen;
            ticks->showAtStart = boxes.showAtStart;
            return KDialogResult::Play;
        case plat::DialogResult::Quit:
            return KDialogResult::Quit;
        case plat::DialogResult::NotShown:
            break;
    }
    return KDialogResult::NotShown;
}
