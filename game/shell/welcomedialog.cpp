#include "game/shell/welcomedialog.h"

#include <string>

#include "engine/kdialog.h"
#include "engine/ksystem.h"
#include "game/shell/preferences.h"
#include "game/toolkit/mouselatch.h"

namespace {
void HelpPressed(void*) {
    OpenHelp();
}
}  // namespace

bool ShowWelcomeDialog() {
    InitAppDirectory();
    // The icon lives with the data, which an installed game keeps apart from the program.
    SetWindowIcon(ResolveAppPath("resources/gameicon.bmp"));
    LoadStartupChoices();
    // Cleared by the player: the game opens with the stored choices (Options ticks it
    // again).
    if (welcomeFlag == 0) return true;
    KDialogTicks ticks;
    ticks.fullScreen = windowedFlag == 0;
    ticks.gamepad = gamepadFlag == 1;
    ticks.showAtStart = true;
    const std::string picture = ResolveAppPath("resources/dialogintro.bmp");
    const KDialogResult result = ShowIntroDialog(picture.c_str(), &ticks, HelpPressed, nullptr);
    // Quit keeps the choices as they were read; only Play takes the boxes.
    if (result == KDialogResult::Play) {
        windowedFlag = ticks.fullScreen ? 0 : 1;
        gamepadFlag = ticks.gamepad ? 1 : 0;
        welcomeFlag = ticks.showAtStart ? 1 : 0;
    }
    SaveStartupChoices();
    // A dialog that cannot be shown at all lets the game start with the stored choices.
    return result != KDialogResult::Quit;
}

void OpenHelp() {
    const std::string page = ResolveAppPath("data/help/english/index.html");
    // Without a browser the player is at least told where the page is.
    if (!OpenInBrowser(page.c_str())) {
        const std::string text = "Open this page in a web browser:\n" + page;
        ShowMessage("No web browser could be started", text.c_str());
    }
}
