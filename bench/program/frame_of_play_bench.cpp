// A frame of play on level 1 of the generated data, the demonstration steering:
// the frame step, the drawing and the ball-against-brick step, without the pacing.
// Also the drawing alone. Run from the build folder, or with TAZZLE_DATA_DIR set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "game/level/gamesprites.h"
#include "game/level/levelload.h"
#include "game/play/bricks.h"
#include "game/play/drawframe.h"
#include "game/play/frame.h"
#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/pictures.h"
#include "game/toolkit/settings.h"
#include "platform/headless/headless.h"

namespace {

std::string DataDir() {
    if (const char* env = std::getenv("TAZZLE_DATA_DIR")) return env;
    return TAZZLE_BINARY_DIR;
}

// Level 1 loaded and in play, balls launched by the demonstration's steering.
bool StartLevelOne() {
    static bool ready = false;
    if (ready) return true;
    if (!std::filesystem::exists(DataDir() + "/tazzle.ini")) return false;
    plat::headless::Reset();
    plat::headless::SetExecutableDirectory(DataDir());
    gameScreen = new KScreen();
    if (!gameScreen->CreateGameWindow(800, 600, 16, true, "bench")) return false;
    OpenSettings();
    spriteSheet = LoadGamePicture("data/sprites/bigplanche.bmp");
    if (!LoadGameSprites() || !LoadBatSprites()) return false;
    StartNewGame();
    gameState.attractMode = true;
    gameState.level = 1;
    if (LoadLevel(1) != LevelLoad::Loaded) return false;
    ResetPlayfield(true);
    ready = true;
    return true;
}

// Keeps the level going: a new playfield when it is over or the balls are gone.
void KeepPlaying() {
    if (IsLevelComplete() || AreAllBallsLost()) ResetPlayfield(true);
}

void BM_FrameOfPlay(benchmark::State& state) {
    if (!StartLevelOne()) {
        state.SkipWithError("no generated data tree");
        return;
    }
    for (auto _ : state) {
        KeepPlaying();
        UpdateFrame();
        DrawFrame();
        ResolveBallBrickCollisions();
        benchmark::DoNotOptimize(KGraphic::GetBackBuffer()->GetSurfacePixels()[0]);
    }
}
BENCHMARK(BM_FrameOfPlay)->Unit(benchmark::kMicrosecond);

void BM_DrawFrame(benchmark::State& state) {
    if (!StartLevelOne()) {
        state.SkipWithError("no generated data tree");
        return;
    }
    for (auto _ : state) {
        DrawFrame();
        benchmark::DoNotOptimize(KGraphic::GetBackBuffer()->GetSurfacePixels()[0]);
    }
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
