// One frame of play on a full level: 200 bricks and 10 balls in play, the frame step
// and the ball-against-brick pass together. Prints nanoseconds per frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <new>

#include "engine/kgraphic.h"
#include "game/play/balls.h"
#include "game/play/bricks.h"
#include "game/play/frame.h"
#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/toolkit/random.h"

namespace {

KGraphic* SizedPicture(float width, float height) {
    auto* picture = new KGraphic();
    picture->imageWidth = width;
    picture->imageHeight = height;
    return picture;
}

void FullLevel() {
    std::memset(static_cast<void*>(&gameState), 0, sizeof(gameState));
    new (&gameState) GameState();
    RandomSeed() = 1;
    gameState.gravity = 0.02f;
    gameState.attractMode = true;
    gameState.lives = 1000000;
    // 20 columns x 10 rows of strong bricks, so that the level never empties.
    for (int i = 0; i < kBrickCount; ++i) {
        Brick& b = gameState.bricks[i];
        b.x = 175.0f + 30 * (i % 20);
        b.y = 40.0f + 14 * (i / 20);
        b.right = b.x + 28;
        b.bottom = b.y + 12;
        b.halfWidth = 14;
        b.halfHeight = 6;
        b.present = 1;
        b.strength = 998;
        b.item = static_cast<int16_t>(i % 24);
    }
    ResetPlayfield(true);
    for (int i = 0; i < kBallCount; ++i) {
        InitBall(i, 200.0f + 50 * i, 300.0f, 1.5f - 0.3f * i, -2.0f - 0.1f * i,
                 i == 5 ? BallKind::Evil : BallKind::Normal);
    }
}

void RefillBalls() {
    for (int i = 0; i < kBallCount; ++i) {
        if (!gameState.balls[i].active) {
            InitBall(i, 200.0f + 50 * i, 300.0f, 1.2f, -2.5f, BallKind::Normal);
        }
    }
}

void BM_FrameWithTenBallsAnd200Bricks(benchmark::State& state) {
    ballPicture = SizedPicture(80, 20);
    evilBallPicture = SizedPicture(108, 26);
    explosionPicture = SizedPicture(128, 96);
    gunShotSheet = SizedPicture(224, 160);
    for (int i = 0; i < 4; ++i) batSheets[i] = SizedPicture(320, 208);
    FullLevel();
    for (auto _ : state) {
        UpdateFrame();
        ResolveBallBrickCollisions();
        RefillBalls();  // ten flags: keeps all ten balls in play
    }
}
// Time is per frame, in nanoseconds.
BENCHMARK(BM_FrameWithTenBallsAnd200Bricks)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
