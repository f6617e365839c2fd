#include "game/play/balls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/toolkit/random.h"
#include "platform/headless/headless.h"
#include "playfixture.h"

namespace {

class BallsTest : public PlayTest {
  protected:
    void SetUp() override {
        PlayTest::SetUp();
        gameState.gravity = 0;  // straight lines unless a case says otherwise
        gameState.batX = 400;   // medium bat: playing edge 400..464
    }
};

struct WallCase {
    const char* name;
    float x, y, vx, vy;
    float endX, endY, endVx, endVy;
    bool active;
    int wallCues;
};

TEST_F(BallsTest, WallsTopAndBottom) {
    const WallCase cases[] = {
        {"left wall", 171, 200, -3, 2, 171, 202, 3, 2, true, 1},
        {"on the left wall is not through it", 172, 200, -2, 2, 170, 202, -2, 2, true, 0},
        {"right wall", 764, 200, 3, 2, 764, 202, -3, 2, true, 1},
        {"stuck beyond the right wall is put back", 790, 200, -2, 2, 765, 202, 2, 2, true, 1},
        {"top wall", 300, 2, 2, -3, 302, 3, 2, 3, true, 1},
        // The top bounce ends the ball's frame even when it lands in the bat's band.
        {"top wall then bat zone", 420, 5, 2, -460, 422, 460, 2, 460, true, 1},
        {"falls out", 300, 599, 2, 2, 302, 601, 2, 2, false, 0},
    };
    for (const WallCase& c : cases) {
        ResetWorld();
        gameState.gravity = 0;
        gameState.batX = 400;
        gameState.panelMood = true;
        Ball& b = PlaceBall(0, c.x, c.y, c.vx, c.vy);
        UpdateBalls();
        EXPECT_FLOAT_EQ(b.x, c.endX) << c.name;
        EXPECT_FLOAT_EQ(b.y, c.endY) << c.name;
        EXPECT_FLOAT_EQ(b.vx, c.endVx) << c.name;
        EXPECT_FLOAT_EQ(b.vy, c.endVy) << c.name;
        EXPECT_EQ(b.active, c.active) << c.name;
        EXPECT_EQ(gameState.panelMood, c.active) << c.name;  // a lost ball saddens the monkey
        EXPECT_EQ(CountCue(SoundCue::WallBounce), c.wallCues) << c.name;
        EXPECT_EQ(CountCue(SoundCue::BatHit), 0) << c.name;
        // Frames that end at a wall or the bottom skip the animation.
        EXPECT_EQ(b.animTick, c.y < 10 || !c.active ? 0 : 1) << c.name;
    }
}

// A fresh world with the medium bat at 400, a gun animation running and progress
// counted, so that a bat hit shows in all three.
void ResetBatScene() {
    ResetWorld();
    gameState.gravity = 0;
    gameState.batX = 400;
    gameState.framesSinceProgress = 77;
    gameState.gunFrameX = 64;
    gameState.gunStep = 9;
}

struct BatCase {
    const char* name;
    float x;      // the ball's x as it lands (no horizontal speed)
    float y;      // before the frame's move of 2 down; the ball is 20 high
    bool magnet;  // the magnet keeps the minimum-speed rule off
    bool hits;
    float vx;  // after the frame
    int32_t animFirst, animLast;
};

TEST_F(BallsTest, BatHitPositionGivesTheSideSpeedAndTheAnimation) {
    const BatCase cases[] = {
        // Centre: p = 0 gives 0.05, which the minimum-speed rule lifts to 1.
        {"centre", 422, 453, false, true, 1.0f, 55, 64},
        {"centre under the magnet", 422, 453, true, true, 0.05f, 55, 64},
        // Left end: t = 1, p = 100 / 64 - 50.
        {"left end", 391, 453, false, true, (100.0f / 64 - 50) / 15, 45, 54},
        // Caught beyond the right end: p is not clamped.
        {"beyond the right end", 473, 453, false, true, (8300.0f / 64 - 50) / 15, 36, 44},
        {"just off the left end", 390, 453, false, false, 0, 0, 34},
        {"just off the right end", 474, 453, false, false, 0, 0, 34},
        // The bottom of the ball meets the bat's top band 473..481, both ends included.
        {"top of the band", 422, 451, false, true, 1.0f, 55, 64},
        {"above the band", 422, 450.5f, false, false, 0, 0, 34},
        {"bottom of the band", 422, 459, false, true, 1.0f, 55, 64},
        {"below the band", 422, 459.5f, false, false, 0, 0, 34},
    };
    for (const BatCase& c : cases) {
        ResetBatScene();
        gameState.magnetOn = c.magnet;
        gameState.magnetTimer = c.magnet ? 100 : 0;
        Ball& b = PlaceBall(0, c.x, c.y, 0, 2);
        UpdateBalls();
        if (c.hits) {
            EXPECT_FLOAT_EQ(b.vx, c.vx) << c.name;
            EXPECT_FLOAT_EQ(b.vy, -1.5f) << c.name;
            EXPECT_FLOAT_EQ(b.y, 452) << c.name;  // put back on top of the bat
            EXPECT_FLOAT_EQ(b.batSpeed, 2.0f) << c.name;
            EXPECT_EQ(gameState.framesSinceProgress, 0) << c.name;
            EXPECT_EQ(gameState.gunFrameX, -1) << c.name;  // a bat hit cancels the gun
            EXPECT_EQ(gameState.gunStep, 0) << c.name;
            EXPECT_EQ(CountCue(SoundCue::BatHit), 1) << c.name;
        } else {
            EXPECT_FLOAT_EQ(b.vy, 2) << c.name;
            EXPECT_EQ(gameState.framesSinceProgress, 77) << c.name;
            EXPECT_EQ(CountCue(SoundCue::BatHit), 0) << c.name;
        }
        EXPECT_EQ(gameState.batAnimFrame, c.animFirst) << c.name;
        EXPECT_EQ(gameState.batAnimLast, c.animLast) << c.name;
    }
}

// What one bat hit leaves behind: the ball, the bat's animation and gun, the mood, the
// random generator and the cues of the frame.
struct BatHitOutcome {
    Ball ball;
    int32_t batAnimFrame, batAnimLast, gunFrameX, gunFrameY, gunStep, framesSinceProgress;
    bool panelMood;
    uint32_t seed;
    std::vector<SoundCue> cues;

    BatHitOutcome()
        : ball(gameState.balls[0]),
          batAnimFrame(gameState.batAnimFrame),
          batAnimLast(gameState.batAnimLast),
          gunFrameX(gameState.gunFrameX),
          gunFrameY(gameState.gunFrameY),
          gunStep(gameState.gunStep),
          framesSinceProgress(gameState.framesSinceProgress),
          panelMood(gameState.panelMood),
          seed(RandomSeed()),
          cues(PlayedCues()) {}
};

void ExpectSameHit(const BatHitOutcome& got, const BatHitOutcome& want) {
    EXPECT_FLOAT_EQ(got.ball.x, want.ball.x);
    EXPECT_FLOAT_EQ(got.ball.y, want.ball.y);
    EXPECT_FLOAT_EQ(got.ball.vx, want.ball.vx);
    EXPECT_FLOAT_EQ(got.ball.vy, want.ball.vy);
    EXPECT_FLOAT_EQ(got.ball.batSpeed, want.ball.batSpeed);
    EXPECT_EQ(got.ball.animTick, want.ball.animTick);
    EXPECT_EQ(got.batAnimFrame, want.batAnimFrame);
    EXPECT_EQ(got.batAnimLast, want.batAnimLast);
    EXPECT_EQ(got.gunFrameX, want.gunFrameX);
    EXPECT_EQ(got.gunFrameY, want.gunFrameY);
    EXPECT_EQ(got.gunStep, want.gunStep);
    EXPECT_EQ(got.framesSinceProgress, want.framesSinceProgress);
    EXPECT_EQ(got.panelMood, want.panelMood);
    EXPECT_EQ(got.seed, want.seed);
    EXPECT_EQ(got.cues, want.cues);
}

// Balls falling straight down at many speeds, each from many heights a fraction of a
// frame's fall apart, so that every phase against the bat's band 473..481 is met. Judged
// by the band alone, a ball faster than 8 px a frame could skip it while the bat is right
// under it (1 % of approaches at 8.1, 11 % at 9, 32 % at 11.7, 41 % at 13.5). None may
// pass through now: every ball bounces in the first frame its bottom reaches the band's
// top, whether it lands in the band or crosses it, and the bounce is the one a ball
// landing in the band gets, down to the random draws and the cues. Off the bat every ball
// still falls out.
TEST_F(BallsTest, AFallingBallNeverPassesThroughTheBat) {
    const float speeds[] = {1.5f, 4, 8, 8.1f, 9, 11.7f, 13.5f, 26};
    const struct {
        const char* where;
        float x;
        BallKind kind;
        bool onBat;
    } places[] = {
        {"centred", 422, BallKind::Normal, true},
        {"left end", 393, BallKind::Normal, true},
        {"beyond the right end", 474, BallKind::Normal, true},
        {"evil, centred", 419, BallKind::Evil, true},
        {"just off the left end", 391, BallKind::Normal, false},
    };
    constexpr int kPhases = 100;
    for (const float speed : speeds) {
        for (const auto& place : places) {
            SCOPED_TRACE(testing::Message() << "speed " << speed << ", " << place.where);
            int fellOut = 0;
            int bounced = 0;
            for (int phase = 0; phase < kPhases; ++phase) {
                ResetBatScene();
                const float height = place.kind == BallKind::Evil ? 26 : 20;
                // One frame above the band's top, less a fraction of a frame, drifting 1 px
                // left a frame (the least side speed a ball keeps): it meets the band in
                // its first or second frame, 1 or 2 px left of where it starts.
                const float startBottom = 473 - speed - speed * phase / kPhases;
                Ball& b = PlaceBall(0, place.x, startBottom - height, -1, speed, place.kind);
                b.batSpeed = 3;
                for (int frame = 0; frame < 1000 && b.active && b.vy > 0; ++frame) {
                    const GameState before = gameState;
                    const uint32_t seedBefore = RandomSeed();
                    ClearCues();
                    UpdateBalls();
                    if (b.vy > 0) {
                        // Still falling: its bottom has not reached the band yet, or
                        // it is off the bat.
                        EXPECT_TRUE(b.y + height < 473 || !place.onBat) << "phase " << phase;
                        continue;
                    }
                    ++bounced;
                    const BatHitOutcome hit;
                    // The same ball landing in the middle of the band in this frame.
                    gameState = before;
                    RandomSeed() = seedBefore;
                    ClearCues();
                    b.y = 477 - height - speed;
                    UpdateBalls();
                    ExpectSameHit(hit, BatHitOutcome());
                    break;
                }
                if (!b.active) ++fellOut;
            }
            EXPECT_EQ(fellOut, place.onBat ? 0 : kPhases);
            EXPECT_EQ(bounced, place.onBat ? kPhases : 0);
        }
    }
}

TEST_F(BallsTest, BatHitSpeedGrowsToTheCapAndTheEvilBallHitsHeavily) {
    gameState.maxBallSpeed = 5;
    gameState.ballSpeedStep = 0.5f;
    Ball& evil = PlaceBall(0, 422, 447, 0, 2, BallKind::Evil);  // 27 x 26
    evil.batSpeed = 4.8f;
    UpdateBalls();
    EXPECT_FLOAT_EQ(evil.vy, -4.8f);
    EXPECT_FLOAT_EQ(evil.batSpeed, 5.0f);
    EXPECT_FLOAT_EQ(evil.y, 472 - 26);
    EXPECT_EQ(CountCue(SoundCue::BatHitHeavy), 1);
    EXPECT_EQ(CountCue(SoundCue::BatHit), 0);
}

TEST_F(BallsTest, MinimumSpeedRuleUnlessAnEffectHoldsTheBall) {
    struct Case {
        float vx, vy;
        bool magnet, antigravity;
        float endVx, endVy;
    };
    const Case cases[] = {
        {0.5f, 0.3f, false, false, 1, 1},      {-0.5f, -1, false, false, -1, -1},
        {0, 0, false, false, -1, -1},          {1.01f, -3, false, false, 1.01f, -3},
        {0.5f, 0.3f, true, false, 0.5f, 0.3f}, {0.5f, 0.3f, false, true, 0.5f, 0.3f},
    };
    for (const Case& c : cases) {
        ResetWorld();
        gameState.gravity = 0;
        gameState.magnetOn = c.magnet;
        gameState.magnetTimer = 100;
        gameState.antigravityOn = c.antigravity;
        gameState.antigravityTimer = 100;
        Ball& b = PlaceBall(0, 300, 200, c.vx, c.vy);
        UpdateBalls();
        EXPECT_FLOAT_EQ(b.vx, c.endVx) << c.vx << "," << c.vy;
        EXPECT_FLOAT_EQ(b.vy, c.endVy) << c.vx << "," << c.vy;
    }
}

// Frames of UpdateTimers then UpdateBalls, as in the frame step, with the balls held in
// mid-air so that only the effect acts. Returns the frame in which the effect went off.
int RunUntilEffectEnds(bool magnet, int ballCount) {
    for (int frame = 1; frame <= 1000; ++frame) {
        UpdateTimers();
        const bool stillOn = magnet ? gameState.magnetOn : gameState.antigravityOn;
        if (stillOn) UpdateBalls();
        if (!(magnet ? gameState.magnetOn : gameState.antigravityOn)) return frame;
        for (int i = 0; i < ballCount; ++i) {
            gameState.balls[i].x = 200.0f + 40 * i;
            gameState.balls[i].y = 300;
        }
    }
    return -1;
}

TEST_F(BallsTest, MagnetAndAntigravityEndThroughTheTimersOrTheBallUpdate) {
    struct Case {
        const char* name;
        bool magnet;
        int balls;
        int endFrame;
        bool magnetAfter;  // anti-gravity hands over to a 50-frame magnet only in the ball update
        float lastVy;      // the magnet's end lets go at 1 only in the ball update
    };
    const Case cases[] = {
        {"magnet, one ball: quiet end one frame after the update left 1", true, 1, 450, false, -3},
        {"magnet, two balls: ends in the update", true, 2, 225, false, -1},
        {"anti-gravity, one ball: quiet end", false, 1, 450, false, -3},
        {"anti-gravity, two balls: magnet follows", false, 2, 225, true, -3},
    };
    for (const Case& c : cases) {
        ResetWorld();
        gameState.gravity = 0;
        for (int i = 0; i < c.balls; ++i) PlaceBall(i, 200.0f + 40 * i, 300, 2, -3);
        if (c.magnet) {
            gameState.magnetOn = true;
            gameState.magnetTimer = 450;
        } else {
            gameState.antigravityOn = true;
            gameState.antigravityTimer = 450;
        }
        EXPECT_EQ(RunUntilEffectEnds(c.magnet, c.balls), c.endFrame) << c.name;
        EXPECT_EQ(gameState.magnetOn, c.magnetAfter) << c.name;
        EXPECT_EQ(gameState.magnetTimer, c.magnetAfter ? 50 : 0) << c.name;
        EXPECT_FLOAT_EQ(gameState.balls[c.balls - 1].vy, c.lastVy) << c.name;
    }
}

TEST_F(BallsTest, EvilBallPushesOthersAwayUpToTheCap) {
    struct Case {
        const char* name;
        float bx, by;
        float vx, vy;  // after the push, from (1, 1)
    };
    // Evil ball at (300, 300), centre (313, 313); the other centre uses the same halves.
    const Case cases[] = {
        {"right, same height", 340, 300, 1 + 150.0f / 1600, 1 + 150.0f / 1600},
        {"left and above", 260, 270, 1 - 150.0f / 2500, 1 - 150.0f / 2500},
        {"very close: capped", 302, 300, 5, 5},
        {"coincident centres: no push", 300, 300, 1, 1},
    };
    for (const Case& c : cases) {
        ResetWorld();
        PlaceBall(0, 300, 300, 0, 0, BallKind::Evil);
        Ball& b = PlaceBall(1, c.bx, c.by, 1, 1);
        RepelFromEvilBalls();
        EXPECT_FLOAT_EQ(b.vx, c.vx) << c.name;
        EXPECT_FLOAT_EQ(b.vy, c.vy) << c.name;
        EXPECT_FALSE(std::isnan(gameState.balls[0].vx)) << c.name;
    }
}

TEST_F(BallsTest, CollideBallsExchangesSpeedAlongTheCentres) {
    Ball& a = PlaceBall(0, 300, 300, 2, 0);
    Ball& b = PlaceBall(1, 315, 300, -2, 0);  // d2 = 225
    CollideBalls(0, 1);
    EXPECT_FLOAT_EQ(a.vx, 2.2f - 4);  // sped up by a tenth, then the exchange
    EXPECT_FLOAT_EQ(b.vx, 2);
    EXPECT_FLOAT_EQ(a.vy, 0);
    EXPECT_FLOAT_EQ(b.y, 300);
    EXPECT_EQ(CountCue(SoundCue::BallKnock), 1);
}

TEST_F(BallsTest, CollideBallsFarApartOrCoincident) {
    Ball& a = PlaceBall(0, 300, 300, 2, 0.5f);
    Ball& b = PlaceBall(1, 317, 300, -2, 0);  // d2 = 289: too far
    CollideBalls(0, 1);
    EXPECT_FLOAT_EQ(a.vx, 2);
    EXPECT_EQ(CountCue(SoundCue::BallKnock), 0);

    b.x = 300;  // same centre: pulled apart, no direction to exchange along
    CollideBalls(0, 1);
    EXPECT_FLOAT_EQ(b.y, 280);
    EXPECT_FLOAT_EQ(a.vx, 2.2f);
    EXPECT_FLOAT_EQ(a.vy, 1.1f);  // 0.55, doubled as it is within 0.9
    EXPECT_FLOAT_EQ(b.vx, -2);
    EXPECT_EQ(CountCue(SoundCue::BallKnock), 1);
}

TEST_F(BallsTest, SpawnBallTakesTheFirstFreeSlotWithRandomSpeed) {
    for (int i = 0; i < 3; ++i) PlaceBall(i, 300, 300, 1, 1);
    RandomMirror r{RandomSeed()};
    r.Next();  // the Monkey cue's own draw comes first
    const float vx = static_cast<float>(r.Next() % 200 - 100) / 100;
    const float vy = 1 + static_cast<float>(r.Next() % 100) / 100;

    SpawnBall(BallKind::Evil, 250, 120);

    const Ball& b = gameState.balls[3];
    EXPECT_TRUE(b.active);
    EXPECT_EQ(b.kind, BallKind::Evil);
    EXPECT_EQ(b.width, 27);
    EXPECT_EQ(b.height, 26);
    EXPECT_EQ(b.halfWidth, 13);
    EXPECT_EQ(b.sheetWidth, 108);
    EXPECT_FLOAT_EQ(b.x, 250);
    EXPECT_FLOAT_EQ(b.y, 120);
    EXPECT_FLOAT_EQ(b.vx, vx);
    EXPECT_FLOAT_EQ(b.vy, vy);
    EXPECT_GE(b.vx, -1.0f);
    EXPECT_LT(b.vx, 1.0f);
    EXPECT_EQ(RandomSeed(), r.seed);
    EXPECT_EQ(CountCue(SoundCue::Monkey), 1);
}

TEST_F(BallsTest, SpawnBallWithEverySlotTakenOnlyPlaysTheMonkey) {
    for (int i = 0; i < kBallCount; ++i) PlaceBall(i, 300, 300, 1, 1);
    RandomMirror r{RandomSeed()};
    r.Next();
    SpawnBall(BallKind::Normal, 250, 120);
    EXPECT_EQ(RandomSeed(), r.seed);
    EXPECT_EQ(CountCue(SoundCue::Monkey), 1);
}

TEST_F(BallsTest, RestingBallSitsOnTheBatEvenWithoutABatPicture) {
    RandomMirror r{RandomSeed()};
    InitBall(0, 0, 0, 0, 0, BallKind::OnBat);
    EXPECT_FLOAT_EQ(gameState.balls[0].x, 400.0f + r.Next() % 44);
    EXPECT_FLOAT_EQ(gameState.balls[0].y, 425);

    RemovePictures();  // frame width 0: no room for a random place
    InitBall(1, 0, 0, 0, 0, BallKind::OnBat);
    r.Next();
    EXPECT_FLOAT_EQ(gameState.balls[1].x, 400);
    EXPECT_EQ(gameState.balls[1].sheetWidth, 0);
    EXPECT_EQ(RandomSeed(), r.seed);

    InitBall(10, 0, 0, 0, 0, BallKind::OnBat);  // no such slot
    InitBall(-1, 0, 0, 0, 0, BallKind::OnBat);
    EXPECT_EQ(RandomSeed(), r.seed);
}

TEST_F(BallsTest, RestingBallHopsFollowsTheBatAndIgnoresWalls) {
    gameState.gravity = 0.05f;
    gameState.batX = 100;  // left of the wall: a moving ball would bounce
    Ball& b = PlaceBall(0, 0, 0, 0, 0, BallKind::OnBat);
    int hops = 0;
    for (int frame = 0; frame < 200; ++frame) {
        UpdateBalls();
        EXPECT_FLOAT_EQ(b.x, 120);
        EXPECT_EQ(b.kind, BallKind::OnBat);
        if (b.vy == -1.4f) ++hops;
    }
    EXPECT_GT(hops, 1);
    EXPECT_EQ(hops, CountCue(SoundCue::BallBounce));
    EXPECT_EQ(CountCue(SoundCue::WallBounce), 0);
    EXPECT_TRUE(b.active);
}

TEST_F(BallsTest, SpaceLaunchesTheRestingBallWhichMovesInTheSameFrame) {
    gameState.magnetOn = true;
    gameState.magnetTimer = 40;
    Ball& b = PlaceBall(0, 0, 0, 0, 0, BallKind::OnBat);
    plat::headless::AddKey(0, plat::Key::Space, true);
    RandomMirror r{RandomSeed()};
    r.Next();  // the Monkey cue
    float vx = static_cast<float>(r.Next() % 3 - 1);
    if (vx == 0) vx = 0.2f;
    UpdateBalls();
    EXPECT_EQ(b.kind, BallKind::Normal);
    EXPECT_FALSE(gameState.magnetOn);
    EXPECT_EQ(gameState.magnetTimer, 0);
    EXPECT_FLOAT_EQ(b.x, 420 + vx);
    EXPECT_FLOAT_EQ(b.y, 425 + 2);
    EXPECT_FLOAT_EQ(b.vy, 2);
    EXPECT_EQ(CountCue(SoundCue::Monkey), 1);
}

}  // namespace
