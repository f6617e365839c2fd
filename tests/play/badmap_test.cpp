// Maps are shared content: whatever a map file holds must play without a crash or an
// out-of-bounds access. Run these under the sanitizer build as well.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "game/level/levelmap.h"
#include "game/play/bat.h"
#include "game/play/bricks.h"
#include "game/play/frame.h"
#include "game/toolkit/random.h"
#include "playfixture.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Loads a map image the way level loading does it: record, bricks and physics,
// validation, bricks raised, explosions stopped, then the playfield.
void LoadImage(const std::vector<unsigned char>& image, bool stopExplosions) {
    static LevelRecord record;
    DecodeLevelRecord(image.data(), image.size(), &record);
    std::memcpy(gameState.bricks, record.bricks, sizeof(gameState.bricks));
    gameState.gravity = record.gravity;
    gameState.maxBallSpeed = record.maxBallSpeed;
    gameState.ballSpeedStep = record.ballSpeedStep;
    ValidateBricks(gameState.bricks, kBrickCount);
    ResetBricks();
    if (stopExplosions) {
        for (Brick& k : gameState.bricks) k.breakState = 0;
    }
    ResetPlayfield(true);
}

// Frames as the game loop runs them, with lives to spare and the gun pulled at times.
void Play(int frames) {
    gameState.attractMode = true;
    gameState.lives = 1000;
    for (int frame = 0; frame < frames; ++frame) {
        IsLevelComplete();
        if (AreAllBallsLost()) ResetPlayfield(false);
        if (frame % 40 == 0) gameState.batKind = static_cast<BatKind>(frame / 40 % 4);
        if (gameState.batKind == BatKind::Gun) PullGunTrigger();
        UpdateFrame();
        ResolveBallBrickCollisions();
    }
}

std::vector<unsigned char> RandomImage(uint32_t seed) {
    std::mt19937 gen(seed);
    std::vector<unsigned char> image(kMapFileSize);
    for (unsigned char& byte : image) byte = static_cast<unsigned char>(gen());
    return image;
}

// A map whose bricks all stand unvalidated (alive 0, present 1 in the file) with
// hostile values in every field play reads.
std::vector<unsigned char> HostileImage(uint32_t seed) {
    std::mt19937 gen(seed);
    const float floats[] = {kNaN, kInf, -kInf, 1e30f, -1e30f, 0, 300, 100, -5, 3.4e38f};
    const int16_t shorts[] = {-32768, -1, 0, 1, 23, 24, 999, 32767, -200, 5000};
    auto pickF = [&] { return floats[gen() % 10]; };
    auto pickS = [&] { return shorts[gen() % 10]; };
    static LevelRecord record;
    std::memset(&record, 0, sizeof(record));
    record.gravity = pickF();
    record.maxBallSpeed = pickF();
    record.ballSpeedStep = pickF();
    for (Brick& k : record.bricks) {
        k.sheetLeft = pickS();
        k.sheetRight = pickS();
        k.sheetTop = pickS();
        k.sheetBottom = pickS();
        k.x = pickF();
        k.y = pickF();
        k.right = pickF();
        k.bottom = pickF();
        k.alive = 0;
        k.present = 1;
        k.halfWidth = pickF();
        k.halfHeight = pickF();
        k.item = static_cast<int16_t>(gen() % 3 == 0 ? pickS() : gen() % 30 - 3);
        k.damage = pickS();
        k.strength = static_cast<int16_t>(gen() % 2 ? pickS() : gen() % 5 - 2);
        k.breakState = pickS();
        k.breakDx = pickS();
        k.breakDy = pickS();
    }
    std::vector<unsigned char> image(kMapFileSize);
    std::memcpy(image.data(), &record, sizeof(record));
    return image;
}

// Sensible physics with hostile bricks: the balls actually reach them.
std::vector<unsigned char> HostileBricksSanePhysics(uint32_t seed) {
    std::vector<unsigned char> image = HostileImage(seed);
    const float physics[3] = {0.05f, 5.0f, 0.5f};
    std::memcpy(image.data(), physics, sizeof(physics));
    return image;
}

class BadMapTest : public PlayTest, public testing::WithParamInterface<int> {};

TEST_P(BadMapTest, AnyMapPlaysWithoutFault) {
    const int seed = GetParam();
    for (bool pictures : {true, false}) {
        for (bool stopExplosions : {true, false}) {
            const std::vector<unsigned char> images[] = {
                RandomImage(seed), HostileImage(seed), HostileBricksSanePhysics(seed),
                std::vector<unsigned char>(100, 0xFF)};  // a short file
            for (const auto& image : images) {
                ResetWorld();
                if (pictures) {
                    InstallPictures();
                } else {
                    RemovePictures();
                }
                LoadImage(image, stopExplosions);
                Play(3000);
                for (const Ball& b : gameState.balls) {
                    EXPECT_TRUE(b.kind == BallKind::OnBat || b.kind == BallKind::Normal ||
                                b.kind == BallKind::Evil);
                }
                EXPECT_GE(static_cast<int>(gameState.batKind), 0);
                EXPECT_LE(static_cast<int>(gameState.batKind), 3);
                EXPECT_GE(gameState.shotSlot, 0);
                EXPECT_LT(gameState.shotSlot, kShotCount);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BadMapTest, testing::Values(1, 2, 3));

}  // namespace
