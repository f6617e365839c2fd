// A clean world for gameplay tests: fresh state, seed 1, pictures of the usual sizes,
// no input, and a record of the sound cues played.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/play/gamestate.h"
#include "game/sound/soundcues.h"

// The same generator as NextRandom, stepped locally to predict draws.
struct RandomMirror {
    uint32_t seed;
    int32_t Next() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 16) & 0x7FFF);
    }
};

// Resets gameState byte for byte (padding included), the seed and the headless input.
void ResetWorld();
// Gives every gameplay picture the sizes of the generated data: medium bat frames 64
// wide, explosion frames 64 x 32, gun frames 32 x 40, ball sheets of four frames.
void InstallPictures();
// Leaves every gameplay picture empty.
void RemovePictures();
// Cues played since the last ResetWorld.
const std::vector<SoundCue>& PlayedCues();
int CountCue(SoundCue cue);
void ClearCues();

// A standing brick with its box (x, y)-(right, bottom).
Brick MakeBrick(float x, float y, float right, float bottom, int16_t strength = 1,
                int16_t item = -1);
// An active ball of kind at (x, y) with speed (vx, vy) in slot.
Ball& PlaceBall(int slot, float x, float y, float vx, float vy, BallKind kind = BallKind::Normal);

class PlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWorld();
        InstallPictures();
    }
    void TearDown() override { RemovePictures(); }
};
