// The hand-over of a finished frame to the display, on the sdl backend in a real window of
// the X server that DISPLAY names: KGraphic::Present of the back buffer, as Flip does it
// before its pacing wait. Measured alone (only the hand-over of each frame is timed, the
// frames being those of play) and within a whole frame of play: the frame step, the
// drawing, ball against brick and the hand-over, on level 1 of the generated data with the
// demonstration steering. Windowed, then full screen (the frame scaled to the desktop).
// Frames are half a millisecond apart, untimed, as in play (where they are 14 ms apart) the
// server has long read one frame when the next comes; BM_FramesBackToBack gives them no
// time between, and so also counts the server's own work on each frame when it is the
// slower of the two. The program must sit beside the data tree, as the build puts it.
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "platform/platform.h"

namespace {

enum class Mode { None, Windowed, FullScreen };

Mode shown = Mode::None;
bool levelLoaded = false;

// The window in the mode asked for, level 1 in play in it; false with the reason.
bool ShowLevelOne(Mode mode, std::string* why) {
    if (shown == mode) return true;
    if (!plat::HasDisplay()) {
        *why = "no X display: " + plat::DisplayFailure();
        return false;
    }
    if (!std::filesystem::exists(plat::ExecutableDirectory() + "/tazzle.ini")) {
        *why = "no generated data tree beside the program";
        return false;
    }
    if (gameScreen == nullptr) gameScreen = new KScreen();
    if (!gameScreen->CreateGameWindow(800, 600, 16, mode == Mode::Windowed, "Tazzlewick bench")) {
        *why = "no game window";
        return false;
    }
    shown = mode;
    if (!levelLoaded) {
        OpenSettings();
        spriteSheet = LoadGamePicture("data/sprites/bigplanche.bmp");
        if (!LoadGameSprites() || !LoadBatSprites()) {
            *why = "the game sprites did not load";
            return false;
        }
        StartNewGame();
        gameState.attractMode = true;
        gameState.level = 1;
        if (LoadLevel(1) != LevelLoad::Loaded) {
            *why = "level 1 did not load";
            return false;
        }
        levelLoaded = true;
    }
    ResetPlayfield(true);
    return true;
}

// A new playfield when the level is over or the balls are gone, so that play goes on.
void KeepPlaying() {
    if (IsLevelComplete() || AreAllBallsLost()) ResetPlayfield(true);
}

void StepAndDraw() {
    KeepPlaying();
    UpdateFrame();
    DrawFrame();
    ResolveBallBrickCollisions();
}

// The back buffer of the window in that mode, level 1 in play; null (and the benchmark
// skipped) when there is none.
KGraphic* Ready(benchmark::State& state, Mode mode) {
    std::string why;
    if (ShowLevelOne(mode, &why)) return KGraphic::GetBackBuffer();
    state.SkipWithError(why.c_str());
    return nullptr;
}

// The time between two frames, left out of the figures: awake, so that the figures are
// taken with warm caches, as the memcpy they are compared with is.
void BetweenFrames() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(500);
    while (std::chrono::steady_clock::now() < until) {
    }
}

// Frames of play spaced as in play; whole: each timed from its step, else only its
// hand-over.
void SpacedFrames(benchmark::State& state, Mode mode, bool whole) {
    KGraphic* back = Ready(state, mode);
    if (back == nullptr) return;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        StepAndDraw();
        if (!whole) start = std::chrono::steady_clock::now();
        back->Present();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        BetweenFrames();
    }
}

void BM_Present(benchmark::State& state, Mode mode) {
    SpacedFrames(state, mode, false);
}

void BM_FrameOfPlay(benchmark::State& state, Mode mode) {
    SpacedFrames(state, mode, true);
}

void BM_FramesBackToBack(benchmark::State& state, Mode mode) {
    KGraphic* back = Ready(state, mode);
    if (back == nullptr) return;
    for (auto _ : state) {
        StepAndDraw();
        back->Present();
    }
}

// In this order, so that the window changes mode once. The spaced frames run a fixed
// number of times: timed until half a second of frames, they would take ten times that.
constexpr int kSpacedFrames = 4000;
BENCHMARK_CAPTURE(BM_Present, Windowed, Mode::Windowed)
    ->UseManualTime()
    ->Iterations(kSpacedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameOfPlay, Windowed, Mode::Windowed)
    ->UseManualTime()
    ->Iterations(kSpacedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FramesBackToBack, Windowed, Mode::Windowed)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Present, FullScreen, Mode::FullScreen)
    ->UseManualTime()
    ->Iterations(kSpacedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameOfPlay, FullScreen, Mode::FullScreen)
    ->UseManualTime()
    ->Iterations(kSpacedFrames)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FramesBackToBack, FullScreen, Mode::FullScreen)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
