/*
 * Checks how bricks take hits, break, drop fruit, explode, descend and get demolished, and how
 * balls and fruit bounce. Each case builds a small scene in the shared gameState, calls one or
 * more of the game's update functions and reads the result back from gameState and the counted
 * sound cues. Table tests reset the world before each row, because score, damage and cues would
 * otherwise carry over from the row before. Where chance is involved, a RandomMirror repeats the
 * expected draws from the same seed, so the order of draws is part of what is checked.
 */
#include "game/play/bricks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/play/frame.h"
#include "game/toolkit/random.h"
#include "playfixture.h"

namespace {

class BricksTest : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        // Without gravity, speeds and end positions in the tables are plain sums of the starting
        // values.
        gameState.gravity = 0;
    }
};

// Number of hits HitBrick takes to break brick 0, or -1 when 1000 do not.
int HitsToBreak(int16_t strength, bool evil) {
    ResetWorld();
    gameState.bricks[0] = MakeBrick(300, 100, 360, 120, strength);
    // The limit lies above 998, the highest strength in the table that still breaks, so -1 cannot
    // be mistaken for a brick that merely takes many hits.
    for (int hit = 1; hit <= 1000; ++hit) {
        HitBrick(0, evil);
        if (!gameState.bricks[0].alive) return hit;
    }
    return -1;
}

// Fires one shot at a brick that already has 3 damage. The caller uses that 3 to prove that a shot
// which fails to break a brick leaves its damage alone, while a strength of 899 breaks at once
// however little damage it has.
bool ShotBreaks(int16_t strength, int* metalCues, int16_t* damageAfter) {
    ResetWorld();
    gameState.bricks[0] = MakeBrick(300, 100, 360, 120, strength);
    gameState.bricks[0].damage = 3;
    Shot& s = gameState.shots[0];
    s.active = true;
    s.x = 330;
    s.y = 120;  // edges count
    UpdateBricksAndFruit();
    EXPECT_FALSE(s.active) << "a shot ends in any brick it meets, strength " << strength;
    *metalCues = CountCue(SoundCue::MetalCrate);
    *damageAfter = gameState.bricks[0].damage;
    return !gameState.bricks[0].alive;
}

bool DemolitionBreaks(int16_t strength) {
    ResetWorld();
    gameState.bricks[0] = MakeBrick(300, 100, 360, 120, strength);
    gameState.autoExplodeOn = true;
    // Seven ticks are one demolition period, so the brick gets exactly one chance to be picked.
    for (int frame = 0; frame < 7; ++frame) AutoDemolitionTick();
    return !gameState.bricks[0].alive;
}

// The brick is the only one set up and it is still standing, so a level that counts as complete
// means this strength is not required.
bool NeededForTheLevel(int16_t strength) {
    ResetWorld();
    gameState.bricks[0] = MakeBrick(300, 100, 360, 120, strength);
    return !IsLevelComplete();
}

TEST_F(BricksTest, StrengthClassesAgainstBallsShotsAndDemolition) {
    struct Case {
        int16_t strength;
        int ballHits;  // -1: never breaks
        int evilHits;
        bool shotBreaks;
        bool demolitionBreaks;
        bool needed;
    };
    // The limits differ for each way of breaking: demolition takes strengths up to 50, the level
    // needs those up to 99, shots break up to 899 and balls up to 998. Rows sit on both sides of
    // each limit. An evil ball does 2 damage a hit, so odd strengths round up: 51 takes 26 hits.
    const Case cases[] = {
        {-5, 1, 1, true, true, true},         {0, 1, 1, true, true, true},
        {1, 1, 1, true, true, true},          {2, 2, 1, true, true, true},
        {3, 3, 2, true, true, true},          {50, 50, 25, true, true, true},
        {51, 51, 26, true, false, true},      {99, 99, 50, true, false, true},
        {100, 100, 50, true, false, false},   {899, 899, 450, true, false, false},
        {900, 900, 450, false, false, false}, {950, 950, 475, false, false, false},
        {998, 998, 499, false, false, false}, {999, -1, -1, false, false, false},
        {2000, -1, -1, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitsToBreak(c.strength, false), c.ballHits) << c.strength;
        EXPECT_EQ(HitsToBreak(c.strength, true), c.evilHits) << c.strength;
        int metal = 0;
        int16_t damage = 0;
        EXPECT_EQ(ShotBreaks(c.strength, &metal, &damage), c.shotBreaks) << c.strength;
        // A brick that withstands the shot answers with one metal cue; one that breaks gives none.
        EXPECT_EQ(metal, c.shotBreaks ? 0 : 1) << c.strength;
        if (!c.shotBreaks) {
            EXPECT_EQ(damage, 3) << c.strength;
        }
        EXPECT_EQ(DemolitionBreaks(c.strength), c.demolitionBreaks) << c.strength;
        EXPECT_EQ(NeededForTheLevel(c.strength), c.needed) << c.strength;
    }
}

TEST_F(BricksTest, KnockOnlyForBricksAboveStrengthZero) {
    struct Case {
        int16_t strength;
        int knocks, crates;
    };
    // Strengths of 0 and below break on the first hit with no knock, yet still record 1 damage.
    // Strength 999 knocks but takes no damage at all.
    for (const Case& c : {Case{0, 0, 1}, Case{-3, 0, 1}, Case{1, 1, 1}, Case{999, 1, 0}}) {
        ResetWorld();
        gameState.bricks[0] = MakeBrick(300, 100, 360, 120, c.strength);
        HitBrick(0, false);
        EXPECT_EQ(CountCue(SoundCue::BallKnock), c.knocks) << c.strength;
        EXPECT_EQ(CountCue(SoundCue::Crate), c.crates) << c.strength;
        EXPECT_EQ(gameState.bricks[0].damage, c.strength < 999 ? 1 : 0) << c.strength;
    }
}

TEST_F(BricksTest, BounceOffTheSideOrFaceThatWasHit) {
    struct Case {
        const char* name;
        float x, y, vx, vy;
        float endX, endY, endVx, endVy;
    };
    // Brick (300, 100)-(360, 120); the ball is 20 x 20.
    const Case cases[] = {
        {"left side, edge touching", 280, 100, 2, 2, 280, 100, -2, 2},
        {"right side", 359, 100, -2, 2, 360, 100, 2, 2},
        {"top", 320, 81, 2, 2, 320, 80, 2, -2},
        {"bottom", 320, 119, 2, -2, 320, 120, 2, 2},
        {"centre level with the top edge counts as the top", 320, 90, 2, 2, 320, 80, 2, -2},
    };
    for (const Case& c : cases) {
        ResetWorld();
        gameState.bricks[0] = MakeBrick(300, 100, 360, 120, 5);
        Ball& b = PlaceBall(0, c.x, c.y, c.vx, c.vy);
        // The ball is not moved by this call, only pushed out to the edge it met: in the "top" row
        // its bottom is at 101, one pixel inside the brick, so y goes from 81 to 80. Only the
        // speed across that edge flips. Strength 5 keeps the brick standing after the hit.
        ResolveBallBrickCollisions();
        EXPECT_FLOAT_EQ(b.x, c.endX) << c.name;
        EXPECT_FLOAT_EQ(b.y, c.endY) << c.name;
        EXPECT_FLOAT_EQ(b.vx, c.endVx) << c.name;
        EXPECT_FLOAT_EQ(b.vy, c.endVy) << c.name;
        EXPECT_EQ(gameState.bricks[0].damage, 1) << c.name;
    }
}

TEST_F(BricksTest, EachBallHitsOnlyTheLowestNumberedBrickItMeets) {
    gameState.bricks[5] = MakeBrick(300, 100, 360, 120, 5);
    gameState.bricks[3] = MakeBrick(310, 110, 370, 130, 5);
    gameState.bricks[1] = MakeBrick(300, 100, 360, 120, 5);
    gameState.bricks[1].alive = 0;  // broken bricks are not hit
    // The ball overlaps all three bricks, so only slot order and the alive flag decide which one
    // is hit.
    PlaceBall(0, 320, 105, 1, 1, BallKind::Evil);
    ResolveBallBrickCollisions();
    EXPECT_EQ(gameState.bricks[3].damage, 2);  // an evil ball counts double
    EXPECT_EQ(gameState.bricks[5].damage, 0);
    EXPECT_EQ(gameState.bricks[1].damage, 0);
}

TEST_F(BricksTest, StalemateSwitchesTheMagnetOnAfter1800Frames) {
    gameState.framesSinceProgress = 1799;
    ResolveBallBrickCollisions();
    EXPECT_FALSE(gameState.magnetOn);
    EXPECT_EQ(gameState.framesSinceProgress, 1800);

    // The call that brings the counter to 1800 does nothing yet; the next one switches the magnet
    // on. The mirror must copy the seed before that call, which draws the duration of 200 to 399
    // frames.
    RandomMirror r{RandomSeed()};
    ResolveBallBrickCollisions();
    EXPECT_TRUE(gameState.magnetOn);
    EXPECT_EQ(gameState.magnetTimer, 200 + r.Next() % 200);
    EXPECT_EQ(gameState.framesSinceProgress, 0);
}

TEST_F(BricksTest, DestroyBrickDrawsChanceTypeAnglesAndPeriodInOrder) {
    bool sawFruit = false, sawNone = false;
    // Tries seeds until both outcomes have been seen, so neither branch below can go unchecked.
    for (uint32_t seed = 1; seed < 40 && !(sawFruit && sawNone); ++seed) {
        ResetWorld();
        gameState.bricks[7] = MakeBrick(300, 100, 360, 120, 1);
        gameState.framesSinceProgress = 500;
        // Seeded after the scene is built, right before the mirror, so nothing in the setup can
        // shift the draws.
        RandomSeed() = seed;
        RandomMirror r{seed};
        // Eight of the ten remainders, 0 to 7, give a fruit.
        const bool fruit = r.Next() % 10 <= 7;
        int32_t type = 0, a1 = 0, a2 = 0;
        if (fruit) {
            type = r.Next() % 4;
            a1 = r.Next();
            a2 = r.Next();
        }
        // The period is drawn even when no fruit appears, so the seed moves on by five draws with
        // a fruit and by two without.
        const int32_t period = 5 + r.Next() % 8;

        DestroyBrick(7);

        // A fruit uses the slot with the same number as its brick.
        const Fruit& f = gameState.fruits[7];
        const Brick& k = gameState.bricks[7];
        EXPECT_EQ(RandomSeed(), r.seed);
        EXPECT_EQ(f.active, fruit);
        EXPECT_EQ(f.animPeriod, period);
        EXPECT_EQ(k.alive, 0);
        EXPECT_EQ(k.breakState, 1);
        EXPECT_EQ(gameState.score, 5);
        EXPECT_EQ(gameState.framesSinceProgress, 0);
        EXPECT_EQ(CountCue(SoundCue::Crate), 1);
        if (fruit) {
            sawFruit = true;
            const int16_t firstX[] = {0, 155, 0, 155}, firstY[] = {0, 0, 135, 87};
            const int16_t widths[] = {31, 26, 31, 27};
            EXPECT_EQ(f.frameX, firstX[type]);
            EXPECT_EQ(f.frameY, firstY[type]);
            EXPECT_EQ(f.frameWidth, widths[type]);
            // The fruit starts 20 left of and above the brick's centre (330, 110), at (310, 90).
            EXPECT_FLOAT_EQ(f.x, 300 + 30 - 20);
            EXPECT_FLOAT_EQ(f.y, 100 + 10 - 20);
            // The raw draws serve as angles in radians. Each component has its own draw, so the
            // two do not form a unit vector.
            EXPECT_FLOAT_EQ(f.vx, static_cast<float>(std::cos(static_cast<double>(a1))));
            EXPECT_FLOAT_EQ(f.vy, static_cast<float>(std::sin(static_cast<double>(a2))));
        } else {
            sawNone = true;
        }
    }
    EXPECT_TRUE(sawFruit && sawNone);
}

TEST_F(BricksTest, ExplosionShowsSixFramesOfFiveFrames) {
    gameState.bricks[0] = MakeBrick(300, 100, 360, 120, 1);
    DestroyBrick(0);
    const Brick& k = gameState.bricks[0];
    int frames = 0;
    int16_t lastDx = 0, lastDy = 0;
    int frameChanges = 0;
    while (k.breakState != 0 && frames < 100) {
        UpdateBricksAndFruit();
        ++frames;
        // The last update, which ends the explosion, is left out of the count. The first picture
        // is at (0, 0), the same as the starting values, so six pictures give five changes.
        if (k.breakState != 0 && (k.breakDx != lastDx || k.breakDy != lastDy)) {
            ++frameChanges;
            EXPECT_EQ(frames % 5, 0);
            lastDx = k.breakDx;
            lastDy = k.breakDy;
        }
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(frameChanges, 5);  // (0,0) (64,0) (0,32) (64,32) (0,64) (64,64)
    EXPECT_EQ(lastDx, 64);
    EXPECT_EQ(lastDy, 64);

    RemovePictures();  // without the picture the explosion still ends
    gameState.bricks[1] = MakeBrick(300, 100, 360, 120, 1);
    DestroyBrick(1);
    for (int i = 0; i < 5; ++i) UpdateBricksAndFruit();
    EXPECT_EQ(gameState.bricks[1].breakState, 0);
}

TEST_F(BricksTest, FruitBouncesFallsAndIsCaught) {
    struct Case {
        const char* name;
        float x, y, vx, vy;
        float endX, endVx;
        bool active;
        int32_t score;
    };
    // Bat at 400, medium: fruit is caught between 400 and 464.
    const Case cases[] = {
        {"left wall", 171, 200, -3, 0, 170, 3, true, 0},
        {"right wall", 745, 200, 2, 0, 746, -2, true, 0},
        {"no top wall", 300, -50, 0, -1, 300, 0, true, 0},
        {"falls out", 300, 600, 0, 0.5f, 300, 0, false, 0},
        {"caught", 380, 460, 0, 0, 380, 0, false, 100},
        {"left of the bat", 369, 460, 0, 0, 369, 0, true, 0},
        {"right end of the bat", 464, 460, 0, 0, 464, 0, false, 100},
        {"below the catch band", 300, 546, 0, 0, 300, 0, true, 0},
    };
    // Rows at a wall show the fruit being put back on the limit: 171 - 3 = 168 becomes 170. A
    // catch scores 100, so score / 100 is also the expected number of catch cues.
    for (const Case& c : cases) {
        ResetWorld();
        gameState.gravity = 0;
        gameState.batX = 400;
        Fruit& f = gameState.fruits[4];
        f.active = true;
        f.x = c.x;
        f.y = c.y;
        f.vx = c.vx;
        f.vy = c.vy;
        f.animPeriod = 5;
        UpdateBricksAndFruit();
        EXPECT_FLOAT_EQ(f.x, c.endX) << c.name;
        EXPECT_FLOAT_EQ(f.vx, c.endVx) << c.name;
        EXPECT_EQ(f.active, c.active) << c.name;
        EXPECT_EQ(gameState.score, c.score) << c.name;
        EXPECT_EQ(CountCue(SoundCue::FruitCatch), c.score / 100) << c.name;
    }
}

TEST_F(BricksTest, FruitAnimationWrapsRowsAndStaysOnItsLastFrame) {
    Fruit& f = gameState.fruits[0];
    f.active = true;
    f.x = 300;
    f.y = 100;
    f.animPeriod = 1;
    f.frameWidth = 31;
    f.frameHeight = 45;
    f.regionLeft = 0;
    f.regionRight = 155;
    f.regionBottom = 135;
    f.frameX = 124;
    f.frameY = 0;
    // The sheet region holds 5 columns of 31 and 3 rows of 45. From x 124 the next frame would
    // start at 155, the region's right edge, so it wraps to x 0 one row down. In the last row, 90
    // + 45 = 135 reaches the bottom, and the frame stays.
    UpdateBricksAndFruit();
    EXPECT_EQ(f.frameX, 0);
    EXPECT_EQ(f.frameY, 45);
    f.frameX = 124;
    f.frameY = 90;
    for (int i = 0; i < 3; ++i) {
        UpdateBricksAndFruit();
        EXPECT_EQ(f.frameX, 124);
        EXPECT_EQ(f.frameY, 90);
    }
}

TEST_F(BricksTest, DescentMovesStandingBricks49Pixels) {
    gameState.bricks[0] = MakeBrick(300, 100, 360, 120);
    gameState.bricks[1] = MakeBrick(300, 200, 360, 220);
    gameState.bricks[1].alive = 0;
    gameState.bricksDescending = true;
    gameState.descentTimer = 50;
    // Runs longer than the timer of 50, to show that the bricks stop after 49 pixels and stay
    // there. The broken brick keeps its place.
    for (int frame = 0; frame < 80; ++frame) UpdateBricksAndFruit();
    EXPECT_FLOAT_EQ(gameState.bricks[0].y, 149);
    EXPECT_FLOAT_EQ(gameState.bricks[0].bottom, 169);
    EXPECT_FLOAT_EQ(gameState.bricks[1].y, 200);
    EXPECT_FALSE(gameState.bricksDescending);
}

TEST_F(BricksTest, DemolitionBreaksOneBrickEvery7FramesLowestSlotFirst) {
    gameState.bricks[0] = MakeBrick(300, 100, 360, 120, 60);
    gameState.bricks[1] = MakeBrick(300, 130, 360, 150, 10);
    gameState.bricks[2] = MakeBrick(300, 160, 360, 180, 50);
    gameState.autoExplodeOn = true;
    // Brick 1 goes on tick 7 and brick 2, at the limit of 50, on tick 14. Brick 0 has strength 60
    // and is passed over although its slot is lowest, so the last two periods find nothing. Two
    // broken bricks at 5 points make the score of 10.
    for (int frame = 1; frame <= 28; ++frame) {
        AutoDemolitionTick();
        EXPECT_EQ(gameState.bricks[1].alive, frame < 7 ? 1 : 0) << frame;
        EXPECT_EQ(gameState.bricks[2].alive, frame < 14 ? 1 : 0) << frame;
    }
    EXPECT_EQ(gameState.bricks[0].alive, 1);
    EXPECT_TRUE(gameState.autoExplodeOn);  // keeps running with nothing to break
    EXPECT_EQ(gameState.score, 10);
}

}  // namespace
