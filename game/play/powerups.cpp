/*
 * Decides what a brick's power-up does, from its release to the end of its banner. ReleasePowerUp
 * looks the kind up in kKinds and either starts a falling item in the brick's own slot, applies
 * the effect at once or draws another kind. UpdatePowerUpItems moves the items, and one that meets
 * the bat goes to ApplyPowerUp, which sets the banner and changes gameState. ResetPowerUpItems has
 * to run before items are released, as it alone gives them a fall speed.
 */
#include "game/play/powerups.h"

#include "game/play/balls.h"
#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/play/playsound.h"
#include "game/play/truncate.h"
#include "game/toolkit/random.h"

namespace {

// Item falls and must be caught, AtOnce takes effect as the brick releases it, and Random is
// exchanged for another kind first.
enum class Release : uint8_t { Nothing, Item, AtOnce, Random };
enum class Mood : int8_t { Unchanged = -1, Sad = 0, Happy = 1 };

struct PowerUpKind {
    Release release;
    int16_t spriteX, spriteY;  // item picture in the sprite sheet
    int32_t bannerRow;         // source y of the plate, -1 for none
    Mood mood;                 // panel monkey's mood when the brick releases the item
};

// The banner row is -1 because 0 is a real row, the one kind 13 uses.
constexpr PowerUpKind kNone = {Release::Nothing, 0, 0, -1, Mood::Unchanged};

// The index is the kind number, so entries must keep their places; an unused number needs its
// kNone.
constexpr PowerUpKind kKinds[kPowerUpKindCount] = {
    kNone,                                            // 0
    {Release::Item, 290, 231, 84, Mood::Happy},       // 1 anti-gravity
    {Release::Item, 290, 21, 28, Mood::Unchanged},    // 2 slower balls
    {Release::Item, 290, 0, 308, Mood::Happy},        // 3 extra life
    {Release::Item, 290, 63, -1, Mood::Happy},        // 4 demolition
    {Release::Item, 326, 189, 168, Mood::Sad},        // 5 small bat
    {Release::Item, 290, 84, 140, Mood::Unchanged},   // 6 medium bat
    {Release::Item, 290, 147, 112, Mood::Unchanged},  // 7 large bat
    {Release::Item, 290, 42, 196, Mood::Happy},       // 8 gun bat
    kNone,                                            // 9
    {Release::AtOnce, 0, 0, -1, Mood::Unchanged},     // 10 extra ball
    kNone,                                            // 11
    kNone,                                            // 12
    {Release::Item, 326, 21, 0, Mood::Unchanged},     // 13 faster balls
    {Release::AtOnce, 0, 0, -1, Mood::Unchanged},     // 14 evil ball
    {Release::Item, 326, 105, 56, Mood::Sad},         // 15 magnet
    {Release::Item, 326, 126, 280, Mood::Unchanged},  // 16 bat freeze
    kNone,                                            // 17
    kNone,                                            // 18
    kNone,                                            // 19
    {Release::Item, 326, 84, 252, Mood::Unchanged},   // 20 shrink
    {Release::Item, 290, 210, 224, Mood::Unchanged},  // 21 grow
    {Release::Item, 326, 168, -1, Mood::Sad},         // 22 brick descent
    {Release::Random, 0, 0, -1, Mood::Unchanged},     // 23 a kind from the list
};

// What kind 23 can turn into, indexed by a random number modulo 15.
constexpr int16_t kRandomKinds[15] = {2, 3, 4, 5, 6, 7, 8, 9, 14, 16, 17, 21, 22, 15, 11};

const PowerUpKind& KindInfo(int16_t kind) {
    // A kind outside the table is treated as kNone: it releases nothing and has no plate.
    return (kind >= 0 && kind < kPowerUpKindCount) ? kKinds[kind] : kNone;
}

// Both components change by the same factor, so a ball keeps its direction: dividing 3, -4.5 by
// 1.5 gives 2, -3. No speed limit is applied here.
void ScaleBallSpeeds(float factor, bool divide) {
    for (Ball& b : gameState.balls) {
        if (!b.active) continue;
        if (divide) {
            b.vx /= factor;
            b.vy /= factor;
        } else {
            b.vx *= factor;
            b.vy *= factor;
        }
    }
}

}  // namespace

void ReleasePowerUp(int brick, int16_t kind) {
    if (brick < 0 || brick >= kBrickCount) return;
    GameState& g = gameState;
    const Brick& k = g.bricks[brick];
    const PowerUpKind& info = KindInfo(kind);
    switch (info.release) {
        case Release::Nothing:
            return;
        case Release::AtOnce:
            // Kinds 10 and 14 are the ones that use the position, to place the new ball near the
            // brick's corner. Caught items pass 0, 0, which their effects ignore.
            ApplyPowerUp(kind, TruncToInt16(k.x + 8), TruncToInt16(k.y + 8));
            return;
        case Release::Random:
            // The list does not contain 23, so this calls itself once at most. Kinds 9, 11 and 17
            // are in it and release nothing, 3 chances in 15; a random 37 gives index 7, kind 9.
            ReleasePowerUp(brick, kRandomKinds[NextRandom() % 15]);
            return;
        case Release::Item: {
            // With one slot per brick, a release cannot push out another brick's item. fallSpeed
            // is left as ResetPowerUpItems drew it.
            PowerUpItem& item = g.powerUps[brick];
            item.active = true;
            item.kind = kind;
            // A brick at x = 200 with half width 20 puts the item's left edge at 204.
            item.x = k.x + k.halfWidth - 16;
            item.y = k.y + k.halfHeight - 16;
            item.posX = 0;
            item.posY = 0;
            item.spriteX = info.spriteX;
            item.spriteY = info.spriteY;
            // The mood changes when the item appears, whether or not it is caught later.
            if (info.mood != Mood::Unchanged) g.panelMood = info.mood == Mood::Happy;
            return;
        }
    }
}

void ApplyPowerUp(int16_t kind, int16_t x, int16_t y) {
    GameState& g = gameState;
    // Runs for kinds without a plate too, so an extra ball or a demolition item takes down the
    // plate showing at that moment.
    ShowBanner(kind);
    switch (kind) {
        // Anti-gravity and magnet exclude each other, so each switches the other's flag off.
        // Catching the same kind again sets the timer back to 450 instead of adding to it.
        case 1:
            g.magnetOn = false;
            g.antigravityOn = true;
            g.antigravityTimer = 450;
            PlayGameplayCue(SoundCue::PowerUp);
            break;
        case 2:
            ScaleBallSpeeds(1.5f, true);
            PlayGameplayCue(SoundCue::PowerUp);
            break;
        case 3:
            g.lives += 1;
            PlayGameplayCue(SoundCue::ExtraLife);
            break;
        case 4:
            g.autoExplodeOn = true;
            PlayGameplayCue(SoundCue::PowerUp);
            break;
        case 5:
            g.batKind = BatKind::Small;
            PlayGameplayCue(SoundCue::BatLower);
            break;
        case 6:
            g.batKind = BatKind::Medium;
            PlayGameplayCue(SoundCue::PowerUp);
            break;
        case 7:
            g.batKind = BatKind::Large;
            PlayGameplayCue(SoundCue::BatLarger);
            break;
        case 8:
            g.batKind = BatKind::Gun;
            PlayGameplayCue(SoundCue::PowerUp);
            break;
        case 10:
            SpawnBall(BallKind::Normal, x, y);
            break;
        case 13:
            ScaleBallSpeeds(1.5f, false);
            PlayGameplayCue(SoundCue::PowerUp);
            break;
        case 14:
            SpawnBall(BallKind::Evil, x, y);
            break;
        case 15:
            g.antigravityOn = false;
            g.magnetOn = true;
            g.magnetTimer = 450;
            PlayGameplayCue(SoundCue::PowerUp);
            break;
        // UpdateTimers takes one off per call and thaws the bat on the hundredth.
        case 16:
            g.batFrozen = true;
            g.freezeTimer = 100;
            PlayGameplayCue(SoundCue::PowerUp);
            break;
        // One step down in BatKind order: the gun bat (3) becomes large (2), while small (0) would
        // reach -1 and is held at small. The test is made on the number, before it is cast back to
        // BatKind.
        case 20: {
            const int16_t smaller = static_cast<int16_t>(static_cast<int16_t>(g.batKind) - 1);
            g.batKind = smaller < 0 ? BatKind::Small : static_cast<BatKind>(smaller);
            PlayGameplayCue(SoundCue::BatLower);
            break;
        }
        case 21: {
            // Growing never turns a bat into the gun bat; the gun bat grows to large.
            const int16_t larger = static_cast<int16_t>(static_cast<int16_t>(g.batKind) + 1);
            g.batKind = larger >= 3 ? BatKind::Large : static_cast<BatKind>(larger);
            PlayGameplayCue(SoundCue::BatLarger);
            break;
        }
        case 22:
            g.bricksDescending = true;
            g.descentTimer = 50;
            PlayGameplayCue(SoundCue::SpaceInvaders);
            break;
        default:
            break;
    }
}

void ShowBanner(int16_t kind) {
    PowerUpBanner& banner = gameState.banner;
    // Clears the old plate first, so the early return below leaves the banner off.
    banner.sourceY = -1;
    banner.on = false;
    const int32_t row = KindInfo(kind).bannerRow;
    if (row < 0) return;
    // y stays: a new plate rises from wherever the last one was.
    banner.sourceY = row;
    banner.on = true;
    // Phase 0 means rising. A plate already at 572 therefore starts its full stay again on the
    // next update.
    banner.phase = 0;
}

void UpdatePowerUpItems() {
    GameState& g = gameState;
    for (PowerUpItem& item : g.powerUps) {
        if (!item.active) continue;
        item.y += item.fallSpeed;
        if (item.y >= 600) {
            item.active = false;
            continue;
        }
        // The bat caught earlier in this frame may be another size already.
        const float w = BatFrameWidth(g.batKind);
        // The item is caught while its y is 455 to 545 and its x runs from 30 left of the bat to
        // the bat's right edge: with batX 400 and a frame 80 wide, x from 370 to 480. At 3 pixels
        // a frame at most, an item cannot jump over that band.
        if (item.x + 30 >= g.batX && g.batX + w >= item.x && item.y + 10 >= 465 && item.y <= 545) {
            ApplyPowerUp(item.kind, item.posX, item.posY);
            item.active = false;
        }
    }

    // The plate rises 2 px a frame to 572, stays for 200 frames and sinks back.
    PowerUpBanner& banner = g.banner;
    if (!banner.on) return;
    // From 600 the rise takes 14 calls, and the last of them sets phase to 1.
    if (banner.phase == 0) {
        if (banner.y > 572) banner.y -= 2;
        if (banner.y <= 572) {
            banner.y = 572;
            banner.phase = 1;
        }
        return;
    }
    // Past 200 the count no longer matters and y alone ends the descent: 14 steps from 572 to 600,
    // where the banner switches off.
    banner.phase += 1;
    if (banner.phase <= 200) return;
    banner.y += 2;
    if (banner.y >= 599) {
        banner.on = false;
        banner.phase = 0;
        banner.y = 600;
    }
}

// Needs the bricks in position, since it reads their coordinates. It makes one random draw per
// slot, so changing the number of slots shifts the random sequence for what follows, and with it
// the course of a replay.
void ResetPowerUpItems() {
    GameState& g = gameState;
    g.banner.on = false;
    g.banner.sourceY = -1;
    g.banner.y = 600;
    g.banner.phase = 0;
    for (int i = 0; i < kPowerUpCount; ++i) {
        PowerUpItem& item = g.powerUps[i];
        const Brick& k = g.bricks[i];
        item.active = false;
        item.x = k.x + k.halfWidth - 16;
        item.y = k.y + k.halfHeight - 16;
        // Gives 1, 2 or 3 pixels a frame, settled here for the brick's slot and not at release.
        item.fallSpeed = static_cast<float>(1 + NextRandom() % 3);
    }
}

bool PowerUpItemSprite(int16_t kind, int16_t* x, int16_t* y) {
    const PowerUpKind& info = KindInfo(kind);
    // Kinds that never fall as items return false and leave x and y unwritten, so the caller must
    // test the result before using them.
    if (info.release != Release::Item) return false;
    *x = info.spriteX;
    *y = info.spriteY;
    return true;
}
