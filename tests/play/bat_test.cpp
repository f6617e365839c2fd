/*
 * Drives the bat and its gun through the shared gameState and checks the numbers that come out.
 * Input goes in as a mouse position, a key or a trigger pull; the tests then call the matching
 * step functions directly instead of running whole frames. For the gun that order is the pull,
 * then UpdateGun, which fills a shot and a shell slot, then UpdateShotsAndShells, which moves
 * them. Because the state is global, table-driven cases that move things call ResetWorld first,
 * while consecutive blocks within one test build on what the block before left behind.
 */
#include "game/play/bat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/kcontrols.h"
#include "game/play/balls.h"
#include "game/play/frame.h"
#include "platform/headless/headless.h"
#include "playfixture.h"

namespace {

using BatTest = PlayTest;

// Steers toward mouse x for enough frames to settle.
void SteerTo(int32_t mouseX, int frames = 200) {
    KControls::SetMousePosition(mouseX, 300);
    // MoveBat covers 40% of the remaining distance per call, so the gap shrinks by a factor of 0.6
    // each time and is far below float precision after 200 calls.
    for (int i = 0; i < frames; ++i) MoveBat();
}

TEST_F(BatTest, TrackEndsDependOnTheBatOffset) {
    struct Case {
        BatKind kind;
        float rightEnd, leftEnd;
    };
    // Both ends shift by the same amount, so their sum stays 892: a larger bat loses the same
    // travel left and right. The gun bat shares the medium bat's track.
    const Case cases[] = {{BatKind::Small, 733, 159},
                          {BatKind::Medium, 730, 162},
                          {BatKind::Large, 725, 167},
                          {BatKind::Gun, 730, 162}};
    for (const Case& c : cases) {
        ResetWorld();
        gameState.batKind = c.kind;
        SteerTo(2000);
        EXPECT_FLOAT_EQ(gameState.batX, c.rightEnd) << static_cast<int>(c.kind);
        SteerTo(-2000);
        EXPECT_FLOAT_EQ(gameState.batX, c.leftEnd) << static_cast<int>(c.kind);
    }
}

TEST_F(BatTest, BatCoversFortyPercentAndDrivesTheDecorations) {
    gameState.batX = 400;
    KControls::SetMousePosition(500, 300);
    MoveBat();
    EXPECT_FLOAT_EQ(gameState.batX, 440);
    EXPECT_FLOAT_EQ(gameState.stripScroll, 40);
    EXPECT_FLOAT_EQ(gameState.cornerMonkeyFrame, 1);  // (100 / 5) / 2.2, clamped to 1

    // A far target is clamped to 400 away: 160 per frame, strips wrap.
    gameState.batX = 200;
    // cornerMonkeyFrame is deliberately not reset here: it goes from 1 to 2 below because one call
    // adds at most 1, however far the bat moves.
    gameState.stripScroll = 0;
    KControls::SetMousePosition(900, 300);
    MoveBat();
    EXPECT_FLOAT_EQ(gameState.batX, 360);
    EXPECT_FLOAT_EQ(gameState.stripScroll, 160 - 88);
    EXPECT_FLOAT_EQ(gameState.cornerMonkeyFrame, 2);

    // On target: the decorations stand still too.
    gameState.batX = 480;
    KControls::SetMousePosition(480, 300);
    MoveBat();
    EXPECT_FLOAT_EQ(gameState.batX, 480);
    EXPECT_FLOAT_EQ(gameState.stripScroll, 72);
    EXPECT_FLOAT_EQ(gameState.cornerMonkeyFrame, 2);
}

TEST_F(BatTest, FreezeHoldsTheBatForItsTimer) {
    gameState.batX = 400;
    gameState.batFrozen = true;
    gameState.freezeTimer = 3;
    KControls::SetMousePosition(600, 300);
    MoveBat();
    MoveBat();
    EXPECT_FLOAT_EQ(gameState.batX, 400);
    MoveBat();  // the timer runs out in this frame, which is still held
    EXPECT_FALSE(gameState.batFrozen);
    EXPECT_FLOAT_EQ(gameState.batX, 400);
    MoveBat();
    // The first call after the hold covers 40% of the 200 pixels to the mouse, 80, with no
    // catching up for the held frames.
    EXPECT_FLOAT_EQ(gameState.batX, 480);
}

TEST_F(BatTest, ArrowKeysNudgeTheCursorEightPixels) {
    gameState.batX = 400;
    KControls::SetMousePosition(400, 300);
    plat::headless::AddKey(0, plat::Key::Right, true);
    MoveBat();
    EXPECT_EQ(KControls::GetMouseX(), 408);
    // The key moves the cursor before the bat steps, so the same call already covers 40% of the 8
    // pixels: 3.2.
    EXPECT_FLOAT_EQ(gameState.batX, 400 + 8.0f / 5 * 2);
}

TEST_F(BatTest, HitAnimationRangesAndTheReturnToIdle) {
    struct Case {
        float p;
        int32_t first, last;
    };
    // Both -10 and 10 belong to the middle range; the side ranges start strictly beyond them. NAN
    // fails such comparisons and must also end up in the middle.
    const Case cases[] = {{-50, 45, 54}, {-10.01f, 45, 54}, {-10, 55, 64}, {0, 55, 64},
                          {10, 55, 64},  {10.01f, 36, 44},  {80, 36, 44},  {NAN, 55, 64}};
    for (const Case& c : cases) {
        StartBatHitAnimation(c.p);
        EXPECT_EQ(gameState.batAnimFrame, c.first) << c.p;
        EXPECT_EQ(gameState.batAnimLast, c.last) << c.p;
    }
    // Every 5 ticks one frame; past the range's end back to the idle loop 0..35.
    StartBatHitAnimation(80);
    gameState.batAnimFrameCounter = 0;
    // The range 36..44 has nine frames of 5 ticks, so tick 45 is the one that steps past its end.
    for (int i = 0; i < 5 * 9; ++i) BatAnimationTick();
    EXPECT_EQ(gameState.batAnimFrame, 0);
    EXPECT_EQ(gameState.batAnimLast, 35);
}

TEST_F(BatTest, DemonstrationLaunchesRestingBallsAndFollowsTheLowestBall) {
    gameState.magnetOn = true;
    InitBall(0, 0, 0, 0, 0, BallKind::OnBat);
    PlaceBall(1, 300, 400, 1, 1);  // 465 - y = 65
    PlaceBall(2, 500, 460, 1, 1);  // 5: the lowest that has not passed the bat
    PlaceBall(3, 600, 468, 1, 1);  // -3 still counts: lower
    PlaceBall(4, 700, 471, 1, 1);  // -6: passed
    const int32_t target = DemoBatTarget();
    EXPECT_EQ(gameState.balls[0].kind, BallKind::Normal);
    EXPECT_FLOAT_EQ(gameState.balls[0].vx, 0.4f);
    EXPECT_FLOAT_EQ(gameState.balls[0].vy, -1.0f);
    EXPECT_FALSE(gameState.magnetOn);
    float phase = 0.09f;
    // The target sways around the ball by a cosine whose phase grows 0.09 per call: 600 + 15.9 -
    // 10 truncates to 605.
    EXPECT_EQ(target, static_cast<int32_t>(600 + 16 * std::cos(phase) - 10));

    // No ball qualifies: slot 0.
    for (Ball& b : gameState.balls) b.active = false;
    gameState.balls[0].x = 250;
    // The phase advances on this call too, although no ball is active.
    phase += 0.09f;
    EXPECT_EQ(DemoBatTarget(), static_cast<int32_t>(250 + 16 * std::cos(phase) - 10));
}

// Frames of the gun as the frame step runs it, trigger held or not; the frames at
// which a shot appeared.
std::vector<int> RunGun(bool held, int frames) {
    std::vector<int> fired;
    gameState.batKind = BatKind::Gun;
    for (int frame = 1; frame <= frames; ++frame) {
        const int before = CountCue(SoundCue::Shoot);
        // The pull comes before the update, so frame 1 already counts as a gun tick. A gunFrameX
        // of -1 means the gun is idle and is not updated.
        if (held || frame == 1) PullGunTrigger();
        if (gameState.gunFrameX >= 0) UpdateGun();
        if (CountCue(SoundCue::Shoot) != before) fired.push_back(frame);
    }
    return fired;
}

TEST_F(BatTest, HeldTriggerFiresEvery22Frames) {
    const std::vector<int> fired = RunGun(true, 120);
    ASSERT_GE(fired.size(), 4u);
    // Firing happens at step 8. Ten steps lead to 18, where the held trigger sets the step back to
    // 7, and one more reaches 8: 11 steps of two frames make 22.
    for (size_t i = 1; i < fired.size(); ++i) EXPECT_EQ(fired[i] - fired[i - 1], 22);
    EXPECT_EQ(fired[0], 16);  // step 8 of one step every second frame
}

TEST_F(BatTest, OnePullFiresOnceAndTheAnimationEnds) {
    const std::vector<int> fired = RunGun(false, 120);
    EXPECT_EQ(fired, std::vector<int>{16});
    EXPECT_EQ(gameState.gunFrameX, -1);
    EXPECT_EQ(gameState.gunStep, 0);
    EXPECT_EQ(gameState.batAnimFrame, 0);
}

TEST_F(BatTest, PullingDuringTheAnimationOnlyMattersAtStep18) {
    gameState.gunFrameX = 3 * 32;
    gameState.gunFrameY = 40;
    // Steps 17 and 19 pin down that the restart needs exactly step 18, not a range around it.
    for (int32_t step : {5, 17, 19}) {
        gameState.gunStep = step;
        PullGunTrigger();
        EXPECT_EQ(gameState.gunStep, step);
        EXPECT_EQ(gameState.gunFrameX, 96);
    }
    gameState.gunStep = 18;
    PullGunTrigger();
    EXPECT_EQ(gameState.gunStep, 7);
    EXPECT_EQ(gameState.gunFrameX, 32);
    EXPECT_EQ(gameState.gunFrameY, 40);
}

TEST_F(BatTest, ShotsReuseTheOldestSlotAndShellsFlyFromTheBat) {
    gameState.batX = 300;
    gameState.shotSlot = 9;
    gameState.gunFrameX = 0;
    gameState.gunStep = 7;
    // One tick short of step 8, so the single UpdateGun below fires. The shot goes into slot 9
    // before shotSlot wraps to 0.
    gameState.gunFrameCounter = 1;
    UpdateGun();
    EXPECT_EQ(gameState.shotSlot, 0);
    const Shot& shot = gameState.shots[9];
    EXPECT_TRUE(shot.active);
    EXPECT_FLOAT_EQ(shot.x, 327);
    EXPECT_FLOAT_EQ(shot.y, 449);
    const Shell& shell = gameState.shells[9];
    EXPECT_TRUE(shell.active);
    EXPECT_FLOAT_EQ(shell.x, 312);
    // The shell's speed is random, so its range is checked, and further down that vx is a whole
    // number.
    EXPECT_GE(shell.vx, -6);
    EXPECT_LE(shell.vx, -3);
    EXPECT_GE(shell.vy, -5);
    EXPECT_LE(shell.vy, -2);
    EXPECT_EQ(shell.vx, std::trunc(shell.vx));
}

TEST_F(BatTest, AShotPushesEveryBallItIsInside) {
    Ball& a = PlaceBall(0, 300, 200, 1, 1);
    Ball& b = PlaceBall(1, 305, 190, 1, 1);
    Ball& c = PlaceBall(2, 340, 190, 1, 1);
    Shot& s = gameState.shots[0];
    s.active = true;
    s.x = 310;
    s.y = 221;
    s.vy = -16;  // reaches y = 205, inside a and b
    UpdateShotsAndShells();
    // The shot is used up, yet both balls turn upward: the hit must not end the search at the
    // first ball. Ball c starts to the right of the shot's x and keeps its speed.
    EXPECT_FALSE(s.active);
    EXPECT_FLOAT_EQ(a.vy, -1);
    EXPECT_FLOAT_EQ(b.vy, -1);
    EXPECT_FLOAT_EQ(c.vy, 1);

    s.active = true;
    s.y = 10;  // leaves the top
    UpdateShotsAndShells();
    EXPECT_FALSE(s.active);
}

TEST_F(BatTest, ShellsBounceOffTheSidesAndVanishAtTheBottom) {
    struct Case {
        float x, y, vx, vy;
        float endX, endVx;
        bool active;
    };
    // On the left, 172 - 4 = 168 is put back to 170 as vx flips; on the right the shell turns
    // round but stays at 774.
    const Case cases[] = {{172, 300, -4, 0, 170, 4, true},
                          {770, 300, 4, 0, 774, -4, true},  // not put back
                          {400, 598, 0, 1, 400, 0, false}};
    for (const Case& c : cases) {
        ResetWorld();
        Shell& sh = gameState.shells[2];
        sh = Shell{c.x, c.y, c.vx, c.vy, true};
        UpdateShotsAndShells();
        EXPECT_FLOAT_EQ(sh.x, c.endX);
        EXPECT_FLOAT_EQ(sh.vx, c.endVx);
        EXPECT_EQ(sh.active, c.active);
    }
}

}  // namespace
