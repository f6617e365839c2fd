/*
 * Checks the state kept across a game: what StartNewGame clears and how UpdateTimers runs down the
 * level bonus, the effect timers and the bat freeze. The tests set timers directly and call
 * UpdateTimers once per simulated frame. The timers follow different rules: the freeze is counted
 * down here, while the magnet and anti-gravity timers are merely ended here.
 */
#include "game/play/gamestate.h"

#include <gtest/gtest.h>

#include "playfixture.h"

using GameStateTest = PlayTest;

TEST_F(GameStateTest, StartNewGameSwitchesEffectsOffButKeepsTheDescentTimer) {
    // Everything is switched on first, so a flag that StartNewGame forgets shows up as still set.
    gameState.magnetOn = gameState.antigravityOn = gameState.batFrozen = true;
    gameState.bricksDescending = gameState.autoExplodeOn = true;
    gameState.magnetTimer = gameState.antigravityTimer = gameState.freezeTimer = 40;
    gameState.descentTimer = 17;
    gameState.batKind = BatKind::Gun;
    gameState.score = 900;
    gameState.lives = 1;

    StartNewGame();

    EXPECT_FALSE(gameState.magnetOn || gameState.antigravityOn || gameState.batFrozen ||
                 gameState.bricksDescending || gameState.autoExplodeOn);
    EXPECT_EQ(gameState.magnetTimer + gameState.antigravityTimer + gameState.freezeTimer, 0);
    EXPECT_EQ(gameState.descentTimer, 17);
    EXPECT_EQ(gameState.batKind, BatKind::Medium);
    EXPECT_EQ(gameState.lives, 3);
    EXPECT_EQ(gameState.score, 0);
}

// One point goes at the 71st call, not the 70th, so 142 calls take two. A negative bonus is
// brought up to 0 at that same point, and a bonus of 0 never goes below it.
TEST_F(GameStateTest, LevelBonusFallsEvery71FramesAndStopsAtZero) {
    struct Case {
        int32_t bonus;
        int frames;
        int32_t expected;
    };
    const Case cases[] = {{10, 70, 10}, {10, 71, 9},  {10, 142, 8}, {1, 71, 0},
                          {0, 71, 0},   {0, 1000, 0}, {-5, 71, 0}};
    for (const Case& c : cases) {
        ResetWorld();
        gameState.levelBonus = c.bonus;
        for (int i = 0; i < c.frames; ++i) UpdateTimers();
        EXPECT_EQ(gameState.levelBonus, c.expected) << c.bonus << " after " << c.frames;
    }
}

// A timer of 1 is the single value that ends an effect. At 0 the flag stays on, so an effect
// without a running timer is not switched off by accident, and 2 or 450 come out unchanged.
TEST_F(GameStateTest, TimersAtOneEndQuietlyAndOnlyThen) {
    struct Case {
        int32_t timer;
        bool endsNow;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{0, false}, Case{450, false}}) {
        ResetWorld();
        gameState.magnetOn = gameState.antigravityOn = true;
        gameState.magnetTimer = gameState.antigravityTimer = c.timer;
        UpdateTimers();
        EXPECT_EQ(gameState.magnetOn, !c.endsNow) << c.timer;
        EXPECT_EQ(gameState.antigravityOn, !c.endsNow) << c.timer;
        // The ball update owns the countdown; here a timer only ends.
        EXPECT_EQ(gameState.magnetTimer, c.endsNow ? 0 : c.timer);
    }
}

// From 3, the first two calls leave the bat frozen and the third frees it. A further call must
// leave the timer at 0 instead of taking it below.
TEST_F(GameStateTest, FreezeCountsDownOnlyWhileTheBatIsFrozen) {
    gameState.batFrozen = true;
    gameState.freezeTimer = 3;
    UpdateTimers();
    UpdateTimers();
    EXPECT_TRUE(gameState.batFrozen);
    UpdateTimers();
    EXPECT_FALSE(gameState.batFrozen);
    EXPECT_EQ(gameState.freezeTimer, 0);
    UpdateTimers();
    EXPECT_EQ(gameState.freezeTimer, 0);
}
