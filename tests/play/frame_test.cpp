/*
 * Checks the steps that frame the play: setting up bricks and the playfield, deciding when a level
 * is complete or a life is lost, and the order of work inside UpdateFrame. Each test shapes
 * gameState by hand, runs the function and compares the state left behind. The level end ties in
 * with the bricks code, because DestroyBrick starts an explosion that UpdateBricksAndFruit has to
 * finish first. The order test relies on objects that overlap on purpose, so that a swapped step
 * changes the outcome.
 */
#include "game/play/frame.h"

#include <gtest/gtest.h>

#include "engine/kcontrols.h"
#include "game/play/bricks.h"
#include "playfixture.h"

namespace {

using FrameTest = PlayTest;

// The bonus is 2 for each present brick whatever its strength, so the three present ones give 6.
// Presence, not the alive flag left from before, decides which bricks stand again, and old damage
// is cleared with it.
TEST_F(FrameTest, ResetBricksRaisesPresentBricksAndCountsTheBonus) {
    gameState.bricks[0] = MakeBrick(200, 100, 240, 120, 1);
    gameState.bricks[1] = MakeBrick(250, 100, 290, 120, 500);  // optional, still counted
    gameState.bricks[2] = MakeBrick(300, 100, 340, 120, 999);
    gameState.bricks[0].alive = 0;  // stands again
    gameState.bricks[0].damage = 3;
    gameState.bricks[3] = MakeBrick(350, 100, 390, 120, 1);
    gameState.bricks[3].present = 0;  // an empty slot never stands
    gameState.fruits[3].active = true;
    gameState.framesSinceProgress = 900;
    ResetBricks();
    EXPECT_EQ(gameState.levelBonus, 6);
    EXPECT_EQ(gameState.bricks[0].alive, 1);
    EXPECT_EQ(gameState.bricks[0].damage, 0);
    EXPECT_EQ(gameState.bricks[3].alive, 0);
    EXPECT_FALSE(gameState.fruits[3].active);
    EXPECT_EQ(gameState.framesSinceProgress, 0);
}

// With false, bricks, fruit, shots and shells survive, while falling items, effects, the bat and
// the balls start afresh. Losing a life must not bring broken bricks back.
TEST_F(FrameTest, ANewLifeKeepsTheLevelAsItIsAndPutsABallOnTheBat) {
    gameState.bricks[0] = MakeBrick(200, 100, 240, 120, 1);
    gameState.bricks[1] = MakeBrick(250, 100, 290, 120, 1);
    gameState.bricks[1].alive = 0;  // broken earlier in the level
    gameState.fruits[1].active = true;
    gameState.shots[4].active = true;
    gameState.shellAnimX[2] = 42;
    gameState.powerUps[7].active = true;
    gameState.magnetOn = true;
    gameState.batKind = BatKind::Gun;
    gameState.endGame = true;
    PlaceBall(5, 300, 300, 1, 1);

    ResetPlayfield(false);

    EXPECT_EQ(gameState.bricks[1].alive, 0);
    EXPECT_TRUE(gameState.fruits[1].active);
    EXPECT_TRUE(gameState.shots[4].active);
    EXPECT_EQ(gameState.shellAnimX[2], 42);
    EXPECT_FALSE(gameState.powerUps[7].active);
    EXPECT_FALSE(gameState.magnetOn);
    EXPECT_EQ(gameState.batKind, BatKind::Medium);
    EXPECT_FALSE(gameState.endGame);
    EXPECT_EQ(gameState.balls[0].kind, BallKind::OnBat);
    EXPECT_TRUE(gameState.balls[0].active);
    for (int i = 1; i < kBallCount; ++i) EXPECT_FALSE(gameState.balls[i].active) << i;

    // Runs on what the first call left, so the fruit, shot and shell value cleared here are the
    // ones that had just been kept. Two present bricks make the bonus 4.
    ResetPlayfield(true);  // a new level clears the rest too
    EXPECT_EQ(gameState.bricks[1].alive, 1);
    EXPECT_FALSE(gameState.fruits[1].active);
    EXPECT_FALSE(gameState.shots[4].active);
    EXPECT_EQ(gameState.shellAnimX[2], 0);
    EXPECT_EQ(gameState.levelBonus, 4);
}

TEST_F(FrameTest, LevelCompleteWaitsForBreakableBricksAndExplosions) {
    struct Case {
        const char* name;
        int16_t strength;
        uint8_t alive, present;
        int16_t breakState;
        bool complete;
    };
    // A brick holds the level open if it is present, alive and below strength 100, or while its
    // breakState is not 0. The last row shows that the alive flag counts for nothing in an empty
    // slot.
    const Case cases[] = {
        {"a breakable brick stands", 99, 1, 1, 0, false},
        {"only strong bricks stand", 100, 1, 1, 0, true},
        {"negative strength still counts", -7, 1, 1, 0, false},
        {"last brick still exploding", 1, 0, 1, 3, false},
        {"exploded", 1, 0, 1, 0, true},
        {"alive but not present", 1, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        ResetWorld();
        // A high slot makes sure the scan does not stop after the first few bricks.
        Brick& k = gameState.bricks[150];
        k = MakeBrick(200, 100, 240, 120, c.strength);
        k.alive = c.alive;
        k.present = c.present;
        k.breakState = c.breakState;
        EXPECT_EQ(IsLevelComplete(), c.complete) << c.name;
    }
}

TEST_F(FrameTest, LastBrickExplodesBeforeTheLevelEnds) {
    gameState.bricks[0] = MakeBrick(200, 100, 240, 120, 1);
    DestroyBrick(0);
    int frames = 0;
    while (!IsLevelComplete() && frames < 100) {
        UpdateBricksAndFruit();
        ++frames;
    }
    // Six explosion cells of five updates each; the level must not end while the last brick is
    // still shown breaking.
    EXPECT_EQ(frames, 30);
}

TEST_F(FrameTest, LaterStepsOfTheFrameSeeTheEarlierOnes) {
    gameState.gravity = 0;
    // Demolition (step 1) breaks brick 0; its explosion advances in step 8.
    gameState.bricks[0] = MakeBrick(200, 100, 240, 120, 1);
    gameState.autoExplodeOn = true;
    // One tick short of the seven that demolition needs, so it fires within the single frame run
    // below.
    gameState.demolitionFrameCounter = 6;
    // A shot inside both a ball and a brick pushes the ball (step 4) and ends there,
    // so the brick (step 8) survives.
    gameState.bricks[1] = MakeBrick(300, 100, 340, 140, 1);
    // The ball covers (305, 100) to (325, 120) and brick 1 covers (300, 100) to (340, 140), so the
    // shot's moved position at (310, 110) lies in both.
    Ball& b = PlaceBall(1, 305, 100, 1.5f, 2);
    Shot& s = gameState.shots[0];
    s.active = true;
    s.x = 310;
    s.y = 126;
    s.vy = -16;  // y 110: inside the ball and the brick
    KControls::SetMousePosition(400, 300);

    UpdateFrame();

    EXPECT_EQ(gameState.bricks[0].alive, 0);
    // DestroyBrick leaves breakState at 1 and the brick step of the same frame raises it to 2.
    // With the two steps swapped it would still be 1.
    EXPECT_EQ(gameState.bricks[0].breakState, 2);
    EXPECT_FALSE(s.active);
    // Strength 1 breaks at any shot, so the brick can stand only if the ball used the shot up
    // before the brick step looked at it.
    EXPECT_EQ(gameState.bricks[1].alive, 1);
    EXPECT_FLOAT_EQ(b.vy, -1.0f);  // pushed before it moved: 2 - 2, then lifted to -1
    EXPECT_FLOAT_EQ(b.y, 100);
}

TEST_F(FrameTest, LifeIsLostOnceNoBallIsLeftAndTheFirstTenBricksAreStill) {
    struct Case {
        int ballSlot;  // -1: no active ball
        int explodingBrick;
        bool lost;
    };
    // An explosion delays the loss only in slots 0 to 9: brick 9 holds it back, bricks 10 and 199
    // do not. A ball in any slot counts, here 3.
    const Case cases[] = {{3, -1, false}, {-1, -1, true}, {-1, 0, false},
                          {-1, 9, false}, {-1, 10, true}, {-1, 199, true}};
    for (const Case& c : cases) {
        ResetWorld();
        if (c.ballSlot >= 0) PlaceBall(c.ballSlot, 300, 300, 1, 1);
        if (c.explodingBrick >= 0) gameState.bricks[c.explodingBrick].breakState = 2;
        EXPECT_EQ(AreAllBallsLost(), c.lost) << c.ballSlot << " " << c.explodingBrick;
    }
}

}  // namespace
