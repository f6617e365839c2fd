/*
 * Handles what happens to bricks and what comes out of them. Ball contacts run from
 * ResolveBallBrickCollisions through BounceOffBrick to HitBrick, which counts the damage; shots
 * and the demolition tick skip that count. All three paths end in DestroyBrick, which clears
 * alive, starts the explosion and may throw a fruit or release a power-up. UpdateBricksAndFruit
 * then carries the explosions and fruits on, frame by frame. A fruit uses the slot number of its
 * brick.
 */
#include "game/play/bricks.h"

#include <cmath>

#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/play/playsound.h"
#include "game/play/powerups.h"
#include "game/toolkit/random.h"

namespace {

// Strength classes.
constexpr int16_t kUnbreakable = 999;   // damage is not even counted
constexpr int16_t kShotProof = 900;     // shots bounce off
constexpr int16_t kDemolitionMax = 50;  // the demolition power-up breaks these

constexpr int32_t kStalemateFrames = 1800;

// The fruit's frame regions in the sprite sheet; frames run left to right, then down.
struct FruitType {
    int16_t firstX, firstY, frameWidth, frameHeight, regionLeft, regionRight, regionBottom;
};
// Right and bottom edges are exclusive. The first type has 155 / 31 = 5 columns and 135 / 45 = 3
// rows, so 15 frames; the last has 81 / 27 = 3 columns and 84 / 28 = 3 rows, so 9.
constexpr FruitType kFruitTypes[4] = {
    {0, 0, 31, 45, 0, 155, 135},
    {155, 0, 26, 29, 155, 285, 87},
    {0, 135, 31, 31, 0, 155, 228},
    {155, 87, 27, 28, 155, 236, 171},
};

// Touching edges count as meeting, so a ball that has just been set against a brick must also be
// sent away from it.
bool BoxesMeet(const Ball& b, const Brick& k) {
    return b.x + b.width >= k.x && b.x <= k.right && b.y + b.height >= k.y && b.y <= k.bottom;
}

void StartFruit(int i) {
    const Brick& k = gameState.bricks[i];
    Fruit& f = gameState.fruits[i];
    const int32_t type = NextRandom() % 4;
    const FruitType& t = kFruitTypes[type];
    f.active = true;
    f.x = k.x + k.halfWidth - 20;
    f.y = k.y + k.halfHeight - 20;
    // Two more draws taken as angles in radians: a random throw direction.
    const int32_t r = NextRandom();
    f.vx = static_cast<float>(std::cos(static_cast<double>(r)));
    const int32_t r2 = NextRandom();
    // The two angles are separate draws, so the speed varies as well as the direction; each part
    // stays between -1 and 1.
    f.vy = static_cast<float>(std::sin(static_cast<double>(r2)));
    f.unused = 0;
    f.type = static_cast<int16_t>(type);
    f.frameX = t.firstX;
    f.frameY = t.firstY;
    f.frameWidth = t.frameWidth;
    f.frameHeight = t.frameHeight;
    f.regionLeft = t.regionLeft;
    f.regionRight = t.regionRight;
    f.regionBottom = t.regionBottom;
}

void UpdateFruit(Fruit& f) {
    GameState& g = gameState;
    f.animTick += 1;
    if (f.animTick >= f.animPeriod) {
        f.animTick = 0;
        f.frameX = static_cast<int16_t>(f.frameX + f.frameWidth);
        if (f.frameX >= f.regionRight) {
            f.frameX = f.regionLeft;
            f.frameY = static_cast<int16_t>(f.frameY + f.frameHeight);
            if (f.frameY >= f.regionBottom) {
                // The fruit stays on its last frame.
                f.frameY = static_cast<int16_t>(f.regionBottom - f.frameHeight);
                // For the first type this is x 124, y 90. The next step runs past the region again
                // and ends up here once more.
                f.frameX = static_cast<int16_t>(f.regionRight - f.frameWidth);
            }
        }
    }
    f.x += f.vx;
    f.y += f.vy;
    f.vy += g.gravity * 4;
    if (f.y > 600) f.active = false;
    if (f.x <= 170) {
        f.x = 170;
        f.vx = -f.vx;
    }
    if (f.x >= 746) {
        f.x = 746;
        f.vx = -f.vx;
    }
    const float w = BatFrameWidth(g.batKind);
    // The catch box ignores the size of the fruit's frame: it reaches 30 pixels right of x and
    // accepts y from 445 to 545. Testing active keeps a fruit that has just dropped out from
    // scoring.
    if (f.active && f.x + 30 >= g.batX && g.batX + w >= f.x && f.y + 20 >= 465 && f.y <= 545) {
        f.active = false;
        g.score += 100;
        PlayGameplayCue(SoundCue::FruitCatch);
    }
}

// Six frames of five frames each. True when the slot's turn ends here: the same
// frame keeps showing or the next one in the row starts.
bool UpdateExplosion(Brick& k, int32_t frameWidth, int32_t frameHeight) {
    k.breakState = static_cast<int16_t>(k.breakState + 1);
    if (k.breakState <= kExplosionFramesPerStep) return true;
    k.breakState = 1;
    const int32_t dx = k.breakDx + frameWidth;
    k.breakDx = static_cast<int16_t>(dx);
    if (static_cast<float>(dx) < PictureWidth(explosionPicture)) return true;
    k.breakDx = 0;
    const int32_t dy = k.breakDy + frameHeight;
    k.breakDy = static_cast<int16_t>(dy);
    // While rows remain, breakState keeps the 1 set above and the next row plays. At 0 the caller
    // stops stepping this slot; DestroyBrick resets the frame position for a new run.
    if (static_cast<float>(dy) >= PictureHeight(explosionPicture)) k.breakState = 0;
    return false;
}

// One hit breaks any brick below strength 900, whatever its damage. The shot is used up even when
// the brick withstands it.
void ShootAtBrick(int i) {
    Brick& k = gameState.bricks[i];
    for (Shot& s : gameState.shots) {
        // A brick broken by one shot stops no more shots.
        if (!k.alive) return;
        if (!s.active) continue;
        if (!(k.x <= s.x && s.x <= k.right && k.y <= s.y && s.y <= k.bottom)) continue;
        s.active = false;
        if (k.strength >= kShotProof) {
            PlayGameplayCue(SoundCue::MetalCrate);
        } else {
            DestroyBrick(i);
        }
    }
}

}  // namespace

void ResolveBallBrickCollisions() {
    GameState& g = gameState;
    // Nothing touched for half a minute: the magnet fetches the balls.
    g.framesSinceProgress += 1;
    // Bat hits and broken bricks reset this count; knocking against a brick that holds does not.
    if (g.framesSinceProgress > kStalemateFrames) {
        g.framesSinceProgress = 0;
        g.magnetOn = true;
        // Gives 200 to 399. ApplyBallEffects takes one off for each ball it handles, so two balls
        // use the time up about twice as fast.
        g.magnetTimer = 200 + NextRandom() % 200;
    }
    // Kept on purpose (docs/behaviour.md, "One crate a ball a frame").
    for (int i = 0; i < kBallCount; ++i) {
        if (!g.balls[i].active) continue;
        for (int k = 0; k < kBrickCount; ++k) {
            if (g.bricks[k].alive && BoxesMeet(g.balls[i], g.bricks[k])) {
                BounceOffBrick(i, k);
                break;  // at most one brick per ball and frame
            }
        }
    }
}

void BounceOffBrick(int ball, int brick) {
    if (ball < 0 || ball >= kBallCount || brick < 0 || brick >= kBrickCount) return;
    Ball& b = gameState.balls[ball];
    const Brick& k = gameState.bricks[brick];
    const float cx = b.x + b.halfWidth;
    const float cy = b.y + b.halfHeight;
    // The height of the ball's centre decides the side. For a brick from y 40 to 60, a centre at
    // 50 is a side hit, one at 40 or less hits the top and one at 60 or more the bottom.
    if (k.y < cy && cy < k.bottom) {
        if (cx <= k.x) {
            b.x = k.x - b.width;
            // The sign is set rather than flipped, so a ball already moving away is not turned
            // back into the brick.
            b.vx = -std::fabs(b.vx);
        } else {
            b.x = k.right;
            b.vx = std::fabs(b.vx);
        }
    } else if (cy <= k.y) {
        b.y = k.y - b.height;
        b.vy = -std::fabs(b.vy);
    } else {
        b.y = k.bottom;
        b.vy = std::fabs(b.vy);
    }
    HitBrick(brick, b.kind == BallKind::Evil);
}

void HitBrick(int brick, bool byEvilBall) {
    if (brick < 0 || brick >= kBrickCount) return;
    Brick& k = gameState.bricks[brick];
    if (k.strength < kUnbreakable) {
        k.damage = static_cast<int16_t>(k.damage + (byEvilBall ? 2 : 1));
    }
    if (k.strength > 0) PlayGameplayCue(SoundCue::BallKnock);
    // Strength 3 takes three hits of a normal ball but two of an evil one (2, then 4). Strength 0
    // breaks at the first hit, without the knock.
    if (k.damage >= k.strength) DestroyBrick(brick);
}

// Does not test alive itself: callers must, since a second call would score and release the item
// again.
void DestroyBrick(int brick) {
    if (brick < 0 || brick >= kBrickCount) return;
    GameState& g = gameState;
    Brick& k = g.bricks[brick];
    g.framesSinceProgress = 0;
    // Draws in this order: the chance, then type and angles of a fruit, then its period.
    if (NextRandom() % 10 <= 7) StartFruit(brick);
    g.fruits[brick].animTick = 0;
    g.fruits[brick].animPeriod = static_cast<int16_t>(5 + NextRandom() % 8);
    k.alive = 0;
    k.breakState = 1;
    k.breakDx = 0;
    k.breakDy = 0;
    g.score += 5;
    PlayGameplayCue(SoundCue::Crate);
    if (k.item != -1) ReleasePowerUp(brick, k.item);
}

void AutoDemolitionTick() {
    GameState& g = gameState;
    if (!g.autoExplodeOn) return;
    g.demolitionFrameCounter += 1;
    if (g.demolitionFrameCounter < 7) return;
    g.demolitionFrameCounter = 0;
    // Takes the lowest slot that qualifies, one brick every 7 calls. With none left the loop just
    // runs out and autoExplodeOn stays set.
    for (int i = 0; i < kBrickCount; ++i) {
        if (g.bricks[i].alive && g.bricks[i].strength <= kDemolitionMax) {
            DestroyBrick(i);
            return;
        }
    }
}

void UpdateBricksAndFruit() {
    GameState& g = gameState;
    float shift = 0;
    if (g.bricksDescending) {
        g.descentTimer -= 1;
        // The timer drops before the test, so a descentTimer of 10 lowers the bricks by 9 pixels.
        if (g.descentTimer > 0) {
            shift = 1;
        } else {
            g.bricksDescending = false;
        }
    }
    const int32_t frameWidth = ExplosionFrameWidth();
    const int32_t frameHeight = ExplosionFrameHeight();
    for (int i = 0; i < kBrickCount; ++i) {
        Brick& k = g.bricks[i];
        if (k.alive) {
            k.y += shift;
            k.bottom += shift;
        }
        if (g.fruits[i].active) UpdateFruit(g.fruits[i]);
        if (k.breakState > 0 && UpdateExplosion(k, frameWidth, frameHeight)) continue;
        // Runs after the explosion step, so a brick shot here shows its first explosion frame
        // before UpdateExplosion advances it on the next call.
        if (k.alive) ShootAtBrick(i);
    }
}
