#include "game/shell/startup.h"

#include <cstdio>

#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "engine/ksystem.h"
#include "game/shell/mainmenu.h"
#include "game/shell/preferences.h"
#include "game/shell/trace.h"
#include "game/shell/welcomedialog.h"
#include "game/sound/soundcues.h"
#include "game/toolkit/cursor.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/settings.h"

bool StartUp() {
    OpenSettings();
    if (!ShowWelcomeDialog()) {
        Trace("ShowWelcomeDialog FAILED !");
        return false;
    }
    Trace("ShowWelcomeDialog ok");
    gameScreen = new KScreen();
    // Without a window the game still runs; the back-buffer check reports it.
    gameScreen->CreateGameWindow(800, 600, 16, windowedFlag != 0, "Tazzlewick");
    gameScreen->SetModeSwitchHandler(RememberDisplayMode);
    Trace("InitializeGraphicEngine ok");
    if (!InitialiseCursors()) {
        Trace("InitialiseCursors FAILED");
        return false;
    }
    Trace("InitialiseCursors OK");
    LoadGameSounds();
    return true;
}

void ShutDown() {
    FreeCursors();
    FreeGameSounds();
    delete gameScreen;
    gameScreen = nullptr;
}

int TazzleMain() {
    if (!IsDisplayAvailable()) {
        std::fprintf(stderr,
                     "tazzlewick: no display found (no X11 or Wayland session); cannot open "
                     "the game window (%s)\n",
                     DisplayFailureText().c_str());
        return 1;
    }
    // The engine's log, in the mode that writes no file.
    const KLog log(2);
    if (!StartUp()) return 0;
    KGraphic::SetScreenSize(800, 600, 16);
    KGraphic::CheckBackBuffer();
    KControls::Init(gameScreen->GetWindowHandle());
    if (gamepadFlag == 1) KControls::CaptureJoystick(0);
    RunMainMenu();
    if (gamepadFlag == 1) KControls::ReleaseJoystick(0);
    ShutDown();
    return 0;
}
