// Frames drawn and presented as the real game does it, on the sdl backend with SDL's
// offscreen video driver (the window surface lives in memory, so no X server is
// needed): the still main menu, and a frame of play on level 1 with the demonstration
// steering. Each is the drawing plus KGraphic::Present, without the pacing. Run from
// the build folder, where the generated data is.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/common/figures.h"
#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "game/level/gamesprites.h"
#include "game/level/levelload.h"
#include "game/play/bricks.h"
#include "game/play/drawframe.h"
#include "game/play/frame.h"
#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/toolkit/cursor.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/numbers.h"
#include "game/toolkit/pictures.h"
#include "game/toolkit/settings.h"

namespace {

// The game window on the offscreen driver, its settings and its cursor.
bool OpenGame() {
    static bool open = false;
    if (open) return true;
    if (!std::filesystem::exists(std::string(TAZZLE_BINARY_DIR) + "/tazzle.ini")) return false;
    gameScreen = new KScreen();
    if (!gameScreen->CreateGameWindow(800, 600, 16, true, "bench")) return false;
    OpenSettings();
    if (!InitialiseCursors()) return false;
    open = true;
    return true;
}

void Present() {
    KGraphic::GetBackBuffer()->Present();
}

// The main menu with nobody at the mouse: its background, the level number and the
// cursor, every frame.
void BM_StillMenuFrame(benchmark::State& state) {
    if (!OpenGame()) {
        state.SkipWithError("no generated data tree or no window");
        return;
    }
    KGraphic* background = LoadLocalizedPicture("menu/menuplayoff.bmp");
    for (auto _ : state) {
        background->Blit(0, 0, -1, -1, 0, 0);
        DrawNumber(1, 424, 313);
        DrawCursor();
        Present();
    }
    DeletePicture(background);
}
BENCHMARK(BM_StillMenuFrame)->Unit(benchmark::kMicrosecond);

// Level 1 in play, a new playfield whenever it is over or its balls are gone.
void BM_PresentedFrameOfPlay(benchmark::State& state) {
    if (!OpenGame()) {
        state.SkipWithError("no generated data tree or no window");
        return;
    }
    spriteSheet = LoadGamePicture("data/sprites/bigplanche.bmp");
    if (!LoadGameSprites() || !LoadBatSprites()) {
        state.SkipWithError("no game sprites");
        return;
    }
    StartNewGame();
    gameState.attractMode = true;
    gameState.level = 1;
    if (LoadLevel(1) != LevelLoad::Loaded) {
        state.SkipWithError("level 1 does not load");
        return;
    }
    ResetPlayfield(true);
    for (auto _ : state) {
        if (IsLevelComplete() || AreAllBallsLost()) ResetPlayfield(true);
        UpdateFrame();
        DrawFrame();
        ResolveBallBrickCollisions();
        Present();
    }
}
BENCHMARK(BM_PresentedFrameOfPlay)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before SDL starts; a driver given on the command line's environment wins.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    figures::Collector collector;
    if (!figures::Run(argc, argv, &collector)) return 1;
    const struct {
        const char* benchmark;
        const char* figure;
    } kFigures[] = {
        {"BM_StillMenuFrame", "presented_still_menu_frame"},
        {"BM_PresentedFrameOfPlay", "presented_frame_of_play"},
    };
    for (const auto& f : kFigures) {
        double ns = 0;
        if (collector.Nanoseconds(f.benchmark, &ns, figures::Collector::kCpu)) {
            figures::Print(f.figure, ns / 1000.0, "us");
        }
    }
    return 0;
}
