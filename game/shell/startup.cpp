#include "game/shell/startup.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "engine/ksystem.h"
#include "game/editor/editorplay.h"
#include "game/level/levelprogress.h"
#include "game/screens/highscoretable.h"
#include "game/screens/recordingstore.h"
#include "game/screens/replayviewer.h"
#include "game/shell/mainmenu.h"
#include "game/shell/preferences.h"
#include "game/shell/trace.h"
#include "game/shell/welcomedialog.h"
#include "game/sound/soundcues.h"
#include "game/toolkit/cursor.h"
#include "game/toolkit/gamefiles.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/rawfile.h"
#include "game/toolkit/settings.h"

namespace {

// What a copy of the game killed in mid-write left: its temporary files, in every folder
// the player's files are written to (the program directory and its data/ folder while the
// player may write there, the player's folder, the levels and the recordings folders).
void ClearLeftTemporaryFiles() {
    const std::set<std::string> folders = {
        PlayerFileFolder(kHighScoreFileName),
        PlayerFileFolder("data/gamepad.stt"),
        PlayerFolder(),
        PlayerLevelsFolder(),
        RecordingsFolderOf(kHighScoreFileName),
        RecordingsFolderOf(editor::kPlayerLevelScores),
    };
    for (const std::string& folder : folders) {
        if (!folder.empty()) RemoveLeftTemporaryFiles(folder);
    }
}

// Settings, the two start-up choices (asked in the welcome dialog, or as last stored),
// the game window, the cursor and the sound effects.
bool OpenGame(bool askChoices) {
    OpenSettings();
    if (askChoices) {
        if (!ShowWelcomeDialog()) {
            Trace("ShowWelcomeDialog FAILED !");
            return false;
        }
        Trace("ShowWelcomeDialog ok");
    } else {
        InitAppDirectory();
        LoadStartupChoices();
    }
    ClearLeftTemporaryFiles();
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

bool SayNoDisplay() {
    if (IsDisplayAvailable()) return false;
    std::fprintf(stderr,
                 "tazzlewick: no display found (no X11 or Wayland session); cannot open "
                 "the game window (%s)\n",
                 DisplayFailureText().c_str());
    return true;
}

// The game opened, body run in its window, and the orderly end.
template <typename Body>
int RunInWindow(bool askChoices, Body body) {
    // The engine's log, in the mode that writes no file.
    const KLog log(2);
    if (!OpenGame(askChoices)) return 0;
    KGraphic::SetScreenSize(800, 600, 16);
    KGraphic::CheckBackBuffer();
    KControls::Init(gameScreen->GetWindowHandle());
    if (gamepadFlag == 1) KControls::CaptureJoystick(0);
    body();
    if (gamepadFlag == 1) KControls::ReleaseJoystick(0);
    ShutDown();
    return 0;
}

}  // namespace

bool StartUp() {
    return OpenGame(true);
}

void ShutDown() {
    FreeCursors();
    FreeGameSounds();
    delete gameScreen;
    // QuitRequested and FlipScreen test this pointer, so it must not keep the deleted address.
    gameScreen = nullptr;
}

int TazzleMain() {
    if (SayNoDisplay()) return 1;
    return RunInWindow(true, [] { RunMainMenu(); });
}

int TazzleReplayMain(const char* path, ReplayShowing* showing) {
    *showing = ReplayShowing{};
    // The recording is judged before any window opens.
    InitAppDirectory();
    OpenSettings();
    levelCount = GetDataInt("levelcount");
    std::vector<uint8_t> bytes;
    Recording recording;
    if (!OpenRecording(path, &bytes, &recording, &showing->refusal)) return 1;
    if (SayNoDisplay()) return 1;
    const int code =
        RunInWindow(false, [&] { showing->played = ShowReplay(recording, &showing->outcome); });
    return showing->played ? code : 1;
}
