// One whole level played by the demonstration's steering, frame by frame as the game
// loop runs it, on a small map built here.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/level/levelmap.h"
#include "game/play/bat.h"
#include "game/play/bricks.h"
#include "game/play/frame.h"
#include "game/toolkit/random.h"
#include "playfixture.h"

namespace {

constexpr int kLevelBricks = 12;
constexpr int kCornerBricks = 60;

void BuildLevel() {
    gameState.gravity = 0.02f;
    gameState.maxBallSpeed = 5;
    gameState.ballSpeedStep = 0.5f;
    for (int i = 0; i < kLevelBricks; ++i) {
        const float x = 200.0f + 90 * (i % 6);
        const float y = 120.0f + 40 * (i / 6);
        gameState.bricks[i] = MakeBrick(x, y, x + 50, y + 20, i % 4 == 3 ? 2 : 1);
    }
    gameState.bricks[2].item = 3;   // extra life
    gameState.bricks[4].item = 10;  // extra ball at once
    gameState.bricks[7].item = 6;   // medium bat
    // Unbreakable bricks, stacked in the top-left corner: they count for the bonus but
    // never hold the level up.
    for (int i = 0; i < kCornerBricks; ++i) {
        gameState.bricks[100 + i] = MakeBrick(172, 2, 190, 12, 999);
    }
    ValidateBricks(gameState.bricks, kBrickCount);
    gameState.attractMode = true;
    gameState.lives = 50;
    ResetPlayfield(true);
}

struct Outcome {
    int frames = 0;
    bool complete = false;
    std::vector<unsigned char> bytes;
    uint32_t seed = 0;
};

Outcome PlayLevel() {
    ResetWorld();
    InstallPictures();
    BuildLevel();
    Outcome out;
    while (out.frames < 100000) {
        if (IsLevelComplete()) {
            out.complete = true;
            break;
        }
        if (AreAllBallsLost()) {
            gameState.lives -= 1;
            if (gameState.lives <= 0) break;
            ResetPlayfield(false);
        }
        if (gameState.batKind == BatKind::Gun && NextRandom() % 150 == 5) PullGunTrigger();
        UpdateFrame();
        ResolveBallBrickCollisions();
        ++out.frames;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(&gameState);
    out.bytes.assign(p, p + sizeof(gameState));
    out.seed = RandomSeed();
    return out;
}

TEST(WholeLevel, DemonstrationClearsASmallLevelWithTheScoreAndBonusAddingUp) {
    const Outcome run = PlayLevel();
    ASSERT_TRUE(run.complete) << "after " << run.frames << " frames";

    EXPECT_EQ(CountCue(SoundCue::Crate), kLevelBricks);
    EXPECT_EQ(gameState.bricks[100].alive, 1);
    // 5 a brick and 100 a caught fruit, nothing else scores during play.
    EXPECT_EQ(gameState.score, 5 * kLevelBricks + 100 * CountCue(SoundCue::FruitCatch));
    // The bonus started at 2 per brick and fell by one every 71 frames.
    const int32_t bonus = 2 * (kLevelBricks + kCornerBricks) - run.frames / 71;
    ASSERT_GT(bonus, 0);
    EXPECT_EQ(gameState.levelBonus, bonus);
    RemovePictures();
}

TEST(WholeLevel, TheSameRunTwiceEndsInTheSameStateByteForByte) {
    const Outcome first = PlayLevel();
    const Outcome second = PlayLevel();
    RemovePictures();
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.seed, second.seed);
    EXPECT_TRUE(first.bytes == second.bytes);
}

}  // namespace
