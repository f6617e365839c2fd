// A frame of play on level 1 of the generated data, the demonstration steering:
// the frame step, the drawing and the ball-against-brick step, without the pacing.
// Also the drawing alone, and a frame of a player's game with and without its
// recording (the input frame taken and kept after the flip), the pointer moving.
// Run from the build folder, or with TAZZLE_DATA_DIR set.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "game/level/gamesprites.h"
#include "game/level/levelload.h"
#include "game/level/levelprogress.h"
#include "game/play/bricks.h"
#include "game/play/drawframe.h"
#include "game/play/frame.h"
#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/screens/gamerecording.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/inputframes.h"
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
    levelCount = GetDataInt("levelcount");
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
    gameState.attractMode = true;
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

// A player's frame: the bat follows the pointer, which moves every frame; recorded, the
// frame's input is taken and kept after it, as FlipScreen does.
void PlayersFrames(benchmark::State& state, bool recorded) {
    if (!StartLevelOne()) {
        state.SkipWithError("no generated data tree");
        return;
    }
    gameState.attractMode = false;
    if (recorded && StartGameInput() != nullptr) {
        state.SkipWithError("the recording did not start");
        return;
    }
    int32_t x = 200;
    for (auto _ : state) {
        x = x >= 700 ? 200 : x + 3;
        plat::headless::AddMouseMove(plat::headless::Now(), x, 300);
        KeepPlaying();
        UpdateFrame();
        DrawFrame();
        ResolveBallBrickCollisions();
        NextInputFrameAfterFlip();
        benchmark::DoNotOptimize(KGraphic::GetBackBuffer()->GetSurfacePixels()[0]);
    }
    if (recorded) EndGameInput();
}

void BM_PlayersFrame(benchmark::State& state) {
    PlayersFrames(state, false);
}
BENCHMARK(BM_PlayersFrame)->Unit(benchmark::kMicrosecond);

void BM_RecordedFrame(benchmark::State& state) {
    PlayersFrames(state, true);
}
BENCHMARK(BM_RecordedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
