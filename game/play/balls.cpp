#include "game/play/balls.h"

#include <cmath>

#include "engine/kcontrols.h"
#include "game/play/bat.h"
#include "game/play/gamepictures.h"
#include "game/play/playsound.h"
#include "game/play/truncate.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/random.h"

namespace {

// Ball sizes of the two pictures.
constexpr int16_t kBallSize = 20;
constexpr int16_t kBallHalf = 10;
constexpr int16_t kEvilWidth = 27;
constexpr int16_t kEvilHeight = 26;
constexpr int16_t kEvilHalf = 13;

// The playfield's walls and the band of the bat's top for a ball's bottom edge.
constexpr float kLeftWall = 170;
constexpr float kRightWall = 786;
constexpr float kBatTop = 473;
constexpr float kBatTopEnd = 481;
constexpr float kBottom = 600;

void SetPicture(Ball& b, KGraphic* picture, int16_t width, int16_t height, int16_t half) {
    b.picture = picture;
    b.width = width;
    b.height = height;
    b.halfWidth = half;
    b.halfHeight = half;
    b.sheetWidth = TruncToInt16(PictureWidth(picture));
    b.sheetHeight = TruncToInt16(PictureHeight(picture));
}

bool OnBatTop(const Ball& b) {
    const float bottom = b.y + b.height;
    return kBatTop <= bottom && bottom <= kBatTopEnd;
}

// The ball meets the bat's top when its bottom lands in the band, or when it fell across
// the whole band since the last frame: a ball faster than the band is deep would
// otherwise pass through the bat.
bool MeetsBatTop(const Ball& b, float bottomBefore) {
    return OnBatTop(b) || (bottomBefore < kBatTop && b.y + b.height > kBatTopEnd);
}

void LaunchFromBat(Ball& b) {
    GameState& g = gameState;
    PlayGameplayCue(SoundCue::Monkey);
    b.vx = static_cast<float>(NextRandom() % 3 - 1);
    if (b.vx == 0) b.vx = 0.2f;
    b.vy = 2.0f;
    b.kind = BallKind::Normal;
    g.magnetOn = false;
    g.magnetTimer = 0;
}

// The resting ball hops on the bat until the player launches it. True while it rests.
bool UpdateRestingBall(Ball& b, bool held) {
    GameState& g = gameState;
    b.vy += g.gravity * 8;
    b.y += b.vy;
    if (OnBatTop(b)) {
        b.vy = -1.4f;
        PlayGameplayCue(SoundCue::BallBounce);
    }
    // The button, Space, or the pad's A (read only with "Use gamepad") launches.
    if (held || KControls::IsKeyDown(K_SPACE) || (KControls::GetGamepadButtons(0) & kPadA) != 0) {
        LaunchFromBat(b);
    }
    b.x = g.batX + 20;
    return b.kind == BallKind::OnBat;
}

void BounceOffBat(Ball& b, float bottomBefore) {
    GameState& g = gameState;
    const float w = BatFrameWidth(g.batKind);
    const float o = static_cast<float>(BatOffset(g.batKind));
    if (!MeetsBatTop(b, bottomBefore)) return;
    if (!(g.batX - b.halfWidth + o < b.x && b.x - b.halfWidth < g.batX + o + w)) return;

    g.panelMood = true;
    g.framesSinceProgress = 0;
    b.vy = -b.batSpeed;
    b.batSpeed += g.ballSpeedStep;
    if (b.batSpeed > g.maxBallSpeed) b.batSpeed = g.maxBallSpeed;
    b.y = 472.0f - b.height;

    // Hit position from about -50 (left end) to +50 (right end); not clamped. A bat
    // without a picture has no width to divide by and counts every hit as central.
    const float t = (b.x - g.batX) + static_cast<float>(b.width / 2);
    const float p = w > 0 ? t * 100 / w - 50 : 0.0f;
    StartBatHitAnimation(p);
    b.vx = p / 15;
    if (b.vx == 0) b.vx = 0.05f;

    g.gunFrameX = -1;
    g.gunFrameY = 0;
    g.gunStep = 0;
    PlayGameplayCue(b.kind == BallKind::Evil ? SoundCue::BatHitHeavy : SoundCue::BatHit);
}

void ApplyBallEffects(Ball& b) {
    GameState& g = gameState;
    if (g.magnetOn) {
        b.vy += g.gravity * 8;
        g.magnetTimer -= 1;
        if (g.magnetTimer <= 0) {
            g.magnetOn = false;
            // Let go with at least one pixel per frame of vertical speed.
            if (b.vy < 0.8f) b.vy = b.vy < 0 ? -1.0f : 1.0f;
        }
        if (b.vy > g.maxBallSpeed) b.vy = g.maxBallSpeed;
    }
    if (g.antigravityOn) {
        b.vy -= g.gravity * 10;
        if (b.vy > g.maxBallSpeed) b.vy = g.maxBallSpeed;
        g.antigravityTimer -= 1;
        if (g.antigravityTimer <= 0) {
            g.antigravityOn = false;
            g.magnetOn = true;
            g.magnetTimer = 50;
        }
    }
    // Without an effect holding it, a ball never crawls slower than 1 on either axis.
    if (!g.magnetOn && !g.antigravityOn) {
        if (std::fabs(b.vy) <= 1) b.vy = b.vy > 0 ? 1.0f : -1.0f;
        if (std::fabs(b.vx) <= 1) b.vx = b.vx > 0 ? 1.0f : -1.0f;
    }
}

void AnimateBall(Ball& b) {
    b.animTick += 1;
    if (b.animTick <= 4) return;
    b.animTick = 0;
    int32_t fx = b.frameX + b.width;
    int32_t fy = b.frameY;
    if (fx >= b.sheetWidth) {
        fx = 0;
        fy += b.height;
        if (fy >= b.sheetHeight) fy = 0;
    }
    b.frameX = static_cast<int16_t>(fx);
    b.frameY = static_cast<int16_t>(fy);
}

void PushAway(float& v, float f, bool negative, float limit) {
    if (negative) {
        v -= f;
        if (v < -limit) v = -limit;
    } else {
        v += f;
        if (v > limit) v = limit;
    }
}

}  // namespace

void InitBall(int slot, float x, float y, float vx, float vy, BallKind kind) {
    if (slot < 0 || slot >= kBallCount) return;
    GameState& g = gameState;
    Ball& b = g.balls[slot];
    b.x = x;
    b.y = y;
    b.vx = vx;
    b.vy = vy;
    b.kind = kind;
    b.active = true;
    b.animTick = 0;
    b.frameX = 0;
    b.frameY = 0;
    b.batSpeed = 1.5f;
    switch (kind) {
        case BallKind::OnBat: {
            // A bat frame no wider than the ball leaves no room: the ball sits at the
            // bat's left edge, with the random number drawn all the same.
            const int32_t room = TruncToInt(BatFrameWidth(g.batKind)) - 20;
            const int32_t r = NextRandom();
            b.x = g.batX + static_cast<float>(room > 0 ? r % room : 0);
            b.y = 425;
            b.vx = 0;
            b.vy = 0;
            SetPicture(b, ballPicture, kBallSize, kBallSize, kBallHalf);
            break;
        }
        case BallKind::Normal:
            SetPicture(b, ballPicture, kBallSize, kBallSize, kBallHalf);
            break;
        case BallKind::Evil:
            SetPicture(b, evilBallPicture, kEvilWidth, kEvilHeight, kEvilHalf);
            break;
    }
}

void SpawnBall(BallKind kind, int16_t x, int16_t y) {
    PlayGameplayCue(SoundCue::Monkey);
    int slot = 0;
    while (slot < kBallCount && gameState.balls[slot].active) ++slot;
    if (slot == kBallCount) return;
    // Two draws, the horizontal one first.
    const float vx = static_cast<float>(NextRandom() % 200 - 100) / 100;
    const float vy = 1 + static_cast<float>(NextRandom() % 100) / 100;
    InitBall(slot, x, y, vx, vy, kind);
}

void UpdateBalls() {
    GameState& g = gameState;
    RepelFromEvilBalls();
    const bool held = PollMouseButton();
    for (Ball& b : g.balls) {
        if (b.kind == BallKind::OnBat && UpdateRestingBall(b, held)) continue;
        if (!b.active) continue;

        b.x += b.vx;
        if (b.x < kLeftWall || b.x >= kRightWall - b.width) {
            PlayGameplayCue(SoundCue::WallBounce);
            b.vx = -b.vx;
            b.x += b.vx;
            if (b.x >= kRightWall - b.width) b.x = 785.0f - b.width;
        }

        const float bottomBefore = b.y + b.height;
        b.y += b.vy;
        if (b.y < 0) {
            // The top bounce ends the ball's frame: the bat waits for the next one.
            PlayGameplayCue(SoundCue::WallBounce);
            b.y = 0;
            b.vy = -b.vy;
            b.y += b.vy;
            continue;
        }
        if (b.y > kBottom) {
            g.panelMood = false;
            b.active = false;
            continue;
        }

        BounceOffBat(b, bottomBefore);
        ApplyBallEffects(b);
        AnimateBall(b);
    }
}

void RepelFromEvilBalls() {
    GameState& g = gameState;
    for (int e = 0; e < kBallCount; ++e) {
        const Ball& evil = g.balls[e];
        if (!evil.active || evil.kind != BallKind::Evil) continue;
        for (int i = 0; i < kBallCount; ++i) {
            Ball& b = g.balls[i];
            if (i == e || !b.active) continue;
            // Both centres are taken with the evil ball's half sizes.
            const float ex = evil.x + evil.halfWidth;
            const float ey = evil.y + evil.halfHeight;
            const float bx = b.x + evil.halfWidth;
            const float by = b.y + evil.halfHeight;
            const float d2 = (bx - ex) * (bx - ex) + (by - ey) * (by - ey);
            if (d2 == 0) continue;
            const float f = 150 / d2;
            PushAway(b.vx, f, bx < ex, g.maxBallSpeed);
            PushAway(b.vy, f, by < ey, g.maxBallSpeed);
        }
    }
}

void CollideBalls(int i, int j) {
    if (i < 0 || j < 0 || i >= kBallCount || j >= kBallCount || i == j) return;
    Ball& a = gameState.balls[i];
    Ball& b = gameState.balls[j];
    // Both centres are taken with ball i's half sizes.
    const float dx = (b.x + a.halfWidth) - (a.x + a.halfWidth);
    const float dy = (b.y + a.halfHeight) - (a.y + a.halfHeight);
    const float d2 = dx * dx + dy * dy;
    if (d2 > 270) return;
    if (d2 < 80) b.y -= 20;

    const float rvx = b.vx - a.vx;
    const float rvy = b.vy - a.vy;
    a.vx = a.vx + a.vx / 10;
    a.vy = a.vy + a.vy / 10;
    // Coincident centres give no line to exchange speed along: the balls only get
    // pulled apart and ball i speeds up.
    const float d = std::sqrt(d2);
    if (d > 0) {
        const float nx = dx / d;
        const float ny = dy / d;
        const float q = rvy * ny + rvx * nx;
        b.vx -= nx * q;
        b.vy -= ny * q;
        a.vx += nx * q;
        a.vy += ny * q;
    }
    if (-0.9f <= a.vy && a.vy <= 0.9f) a.vy = a.vy * 2;
    PlayGameplayCue(SoundCue::BallKnock);
}
