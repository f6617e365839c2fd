/*
 * Steers and animates the bat and runs its gun, all on the shared gameState. MoveBat takes a
 * target x from the mouse cursor or from DemoBatTarget, eases the bat towards it and turns the
 * strips and the corner monkey along with it. A shot passes through three functions:
 * PullGunTrigger starts or loops the firing animation, UpdateGun advances it and calls FireGun at
 * step 8, and UpdateShotsAndShells moves what was fired.
 */
#include "game/play/bat.h"

#include <cmath>

#include "engine/kcontrols.h"
#include "game/play/gamepictures.h"
#include "game/play/playsound.h"
#include "game/play/truncate.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/random.h"

namespace {

// Per bat kind, Small .. Gun.
constexpr int32_t kOffsets[4] = {3, 0, -5, 0};
constexpr int32_t kLifts[4] = {2, 1, 0, 1};

// The ends of the bat's track.
constexpr float kTrackLeft = 162;
constexpr float kTrackRight = 730;

int KindIndex(BatKind kind) {
    return static_cast<int>(kind);
}

void FireGun() {
    GameState& g = gameState;
    // The slots form a ring, so a shot still flying in this slot is replaced. The second remainder
    // brings a negative shotSlot into range: -1 becomes the last slot.
    const int slot = ((g.shotSlot % kShotCount) + kShotCount) % kShotCount;
    Shell& shell = g.shells[slot];
    shell.x = g.batX + 12;
    shell.y = 465;
    // Integer arithmetic, the horizontal draw first.
    const int32_t rx = NextRandom() % 50 - 100;
    // The division drops the fraction: a remainder of 0 gives -100 / 15 = -6 and one of 49 gives
    // -51 / 15 = -3, so the shell leaves to the left in whole pixels.
    shell.vx = static_cast<float>(rx / 15);
    const int32_t ry = NextRandom() % 50 - 100;
    shell.vy = static_cast<float>(ry / 20);
    shell.active = true;

    Shot& shot = g.shots[slot];
    shot.x = g.batX + 27;
    shot.y = 449;
    shot.vy = -16;
    shot.active = true;

    g.shotSlot = static_cast<int16_t>((slot + 1) % kShotCount);
    PlayGameplayCue(SoundCue::Shoot);
}

}  // namespace

int32_t BatOffset(BatKind kind) {
    const int i = KindIndex(kind);
    return (i >= 0 && i < 4) ? kOffsets[i] : 0;
}

int32_t BatLift(BatKind kind) {
    const int i = KindIndex(kind);
    return (i >= 0 && i < 4) ? kLifts[i] : 0;
}

void InitBatAnimation() {
    gameState.batAnimLast = kBatIdleFirstPassLast;
    gameState.gunFrameX = -1;
    gameState.gunFrameY = 0;
}

void MoveBat() {
    GameState& g = gameState;
    const float o = static_cast<float>(BatOffset(g.batKind));
    int32_t target = 0;
    if (g.attractMode) {
        target = DemoBatTarget();
    } else {
        // Keys and the joystick nudge the cursor, which the bat follows.
        const bool pad = gamepadFlag == 1;
        if (KControls::IsKeyDown(K_RIGHT) || (pad && KControls::IsJoystickRight(0))) {
            KControls::SetMousePosition(KControls::GetMouseX() + 8, KControls::GetMouseY());
        }
        if (KControls::IsKeyDown(K_LEFT) || (pad && KControls::IsJoystickLeft(0))) {
            KControls::SetMousePosition(KControls::GetMouseX() - 8, KControls::GetMouseY());
        }
        target = KControls::GetMouseX();
    }
    if (g.batFrozen) {
        g.freezeTimer -= 1;
        if (g.freezeTimer <= 0) g.batFrozen = false;
        // Aiming at its own whole pixel leaves the bat less than one pixel to go. The keys above
        // still move the cursor, and the bat heads for it once the freeze ends.
        target = TruncToInt(g.batX);
    }

    float d = static_cast<float>(target) - g.batX;
    if (d == 0) return;
    // The limit of 400 keeps one frame's move to 160 pixels.
    if (d < -400) d = -400;
    if (d > 400) d = 400;
    // The bat covers 40 % of the way each frame.
    const float move = d / 5 * 2;
    g.batX += move;
    // At an end of the track the decorations stand still.
    if (g.batX + o < kTrackLeft) {
        // The offset shifts both ends of the track: with offset 3 batX runs from 159 to 733, with
        // offset -5 from 167 to 725.
        g.batX = kTrackLeft - o;
        return;
    }
    if (g.batX - o > kTrackRight) {
        g.batX = kTrackRight + o;
        return;
    }

    g.stripScroll += move;
    if (g.stripScroll < 0) g.stripScroll += 88;
    if (g.stripScroll > 87) g.stripScroll -= 88;

    // This is d / 11, so the monkey turns by a full frame once the target is 11 pixels away and by
    // less when it is nearer.
    float c = (d / 5) / 2.2f;
    if (c < -1) c = -1;
    if (c > 1) c = 1;
    g.cornerMonkeyFrame += c;
    if (g.cornerMonkeyFrame < 0) g.cornerMonkeyFrame += 25;
    if (g.cornerMonkeyFrame > 24) g.cornerMonkeyFrame -= 25;
}

void BatAnimationTick() {
    GameState& g = gameState;
    g.batAnimFrameCounter += 1;
    if (g.batAnimFrameCounter < 5) return;
    g.batAnimFrameCounter = 0;
    g.batAnimFrame += 1;
    // Idle passes and hit ranges both end here. The first pass after loading stops at frame 34,
    // later ones at 35.
    if (g.batAnimFrame > g.batAnimLast) {
        g.batAnimFrame = 0;
        g.batAnimLast = kBatIdleLast;
    }
}

// A p of exactly -10 or 10 counts as a central hit. The tick counter is not reset, so the first
// frame of the range may show for fewer than 5 ticks.
void StartBatHitAnimation(float p) {
    GameState& g = gameState;
    if (p < -10) {
        g.batAnimFrame = 45;
        g.batAnimLast = 54;
    } else if (p > 10) {
        g.batAnimFrame = 36;
        g.batAnimLast = 44;
    } else {
        g.batAnimFrame = 55;
        g.batAnimLast = 64;
    }
}

int32_t DemoBatTarget() {
    GameState& g = gameState;
    // A full swing of the cosine takes 70 calls and moves the target up to 16 pixels to either
    // side.
    g.demoPhase += 0.09f;
    if (g.demoPhase >= 6.28f) g.demoPhase = 0;

    for (Ball& b : g.balls) {
        if (b.kind != BallKind::OnBat) continue;
        g.magnetOn = false;
        b.kind = BallKind::Normal;
        b.vx = 0.4f;
        b.vy = -1.0f;
    }

    // Follow the lowest ball that has not yet passed the bat.
    int chosen = 0;
    // Needed because best starts at 0, which no ball above y 465 would beat. If no ball qualifies,
    // chosen stays 0 and the bat follows slot 0, active or not.
    bool found = false;
    float best = 0;
    for (int i = 0; i < kBallCount; ++i) {
        const Ball& b = g.balls[i];
        if (!b.active) continue;
        // Balls at y 300 and 400 give 165 and 65, so the second is chosen; one at y 475 gives -10
        // and is left out.
        const float v = 465 - b.y;
        if (v > -5 && (!found || v < best)) {
            chosen = i;
            best = v;
            found = true;
        }
    }
    const Ball& b = g.balls[chosen];
    // Kept on purpose (docs/behaviour.md, "The demonstration leans left").
    return TruncToInt(b.x + 16 * std::cos(g.demoPhase) - static_cast<float>(b.width / 2));
}

void PullGunTrigger() {
    GameState& g = gameState;
    if (g.gunFrameX == -1) g.gunFrameX = 0;
    // Held through step 18, the animation loops back and fires again.
    if (g.gunStep == 18) {
        g.gunFrameX = GunFrameWidth();
        g.gunFrameY = GunFrameHeight();
        // The next step of UpdateGun makes this 8 and fires. A held trigger thus shoots every 11
        // steps, which is every 22 calls of UpdateGun.
        g.gunStep = 7;
    }
}

void UpdateGun() {
    GameState& g = gameState;
    g.gunFrameCounter += 1;
    if (g.gunFrameCounter < 2) return;
    g.gunFrameCounter = 0;

    const int32_t fw = GunFrameWidth();
    const int32_t fh = GunFrameHeight();
    g.gunStep += 1;
    g.gunFrameX += fw;
    // Seven frames in each of four rows make 28 steps from the start to idle. Resetting gunStep at
    // the end lets the next pull reach step 8 again.
    if (g.gunFrameX >= 7 * fw) {
        g.gunFrameX = 0;
        g.gunFrameY += fh;
        if (g.gunFrameY >= 4 * fh) {
            g.gunFrameX = -1;
            g.gunFrameY = 0;
            g.batAnimFrame = 0;
            g.gunStep = 0;
        }
    }
    if (g.gunStep == 8) FireGun();
}

void UpdateShotsAndShells() {
    GameState& g = gameState;
    for (Shot& s : g.shots) {
        if (!s.active) continue;
        s.y += s.vy;
        if (s.y < 0) s.active = false;
        // One shot pushes every ball it is inside of.
        for (Ball& b : g.balls) {
            if (!b.active) continue;
            if (b.x <= s.x && s.x < b.x + b.width && b.y <= s.y && s.y < b.y + b.height) {
                b.vy -= 2;
                s.active = false;
            }
        }
    }
    for (Shell& sh : g.shells) {
        if (!sh.active) continue;
        sh.x += sh.vx;
        sh.y += sh.vy;
        // Added after the move, so a shell starting at vy -5 rises 5 pixels, then 4.6, and later
        // falls.
        sh.vy += 0.4f;
        if (sh.x < 170) {
            sh.x = 170;
            sh.vx = -sh.vx;
        }
        if (sh.x > 772) sh.vx = -sh.vx;
        if (sh.y >= 599) sh.active = false;
    }
}
