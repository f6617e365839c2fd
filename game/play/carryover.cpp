/*
 * Carries play state from one game to the next and condenses play into fingerprints that can be
 * compared. TakePlayCarryOver copies a fixed set of fields out of gameState and GivePlayCarryOver
 * writes the same set back, so a field added to one must be added to the other. The two
 * fingerprint functions only read: one takes the picture sizes, the other the state of play.
 */
#include "game/play/carryover.h"

#include <initializer_list>

#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/toolkit/fingerprint.h"
#include "game/toolkit/random.h"

PlayCarryOver TakePlayCarryOver() {
    const GameState& g = gameState;
    PlayCarryOver c;
    c.batX = g.batX;
    c.cornerMonkeyFrame = g.cornerMonkeyFrame;
    c.stripScroll = g.stripScroll;
    c.gravity = g.gravity;
    c.maxBallSpeed = g.maxBallSpeed;
    c.ballSpeedStep = g.ballSpeedStep;
    c.panelMood = g.panelMood;
    c.gunStep = g.gunStep;
    c.shotSlot = g.shotSlot;
    c.descentTimer = g.descentTimer;
    c.bonusFrameCounter = g.bonusFrameCounter;
    c.demolitionFrameCounter = g.demolitionFrameCounter;
    c.batAnimFrameCounter = g.batAnimFrameCounter;
    c.gunFrameCounter = g.gunFrameCounter;
    // The panel monkey's frame is kept outside GameState, beside the drawing code, so it travels
    // through its own getter and setter.
    c.panelMonkey = GetPanelMonkeyFrame();
    return c;
}

void GivePlayCarryOver(const PlayCarryOver& c) {
    GameState& g = gameState;
    g.batX = c.batX;
    g.cornerMonkeyFrame = c.cornerMonkeyFrame;
    g.stripScroll = c.stripScroll;
    g.gravity = c.gravity;
    g.maxBallSpeed = c.maxBallSpeed;
    g.ballSpeedStep = c.ballSpeedStep;
    g.panelMood = c.panelMood;
    g.gunStep = c.gunStep;
    g.shotSlot = c.shotSlot;
    g.descentTimer = c.descentTimer;
    g.bonusFrameCounter = c.bonusFrameCounter;
    g.demolitionFrameCounter = c.demolitionFrameCounter;
    g.batAnimFrameCounter = c.batAnimFrameCounter;
    g.gunFrameCounter = c.gunFrameCounter;
    SetPanelMonkeyFrame(c.panelMonkey);
}

uint64_t PlayPictureFingerprint() {
    // A picture that is not loaded counts as 0 by 0, so the print means something only once the
    // pictures are loaded.
    const KGraphic* measured[] = {ballPicture,  evilBallPicture, explosionPicture, batSheets[0],
                                  batSheets[1], batSheets[2],    batSheets[3],     gunShotSheet};
    Fingerprint print;
    for (const KGraphic* picture : measured) {
        print.AddValue(PictureWidth(picture));
        print.AddValue(PictureHeight(picture));
    }
    return print.Value();
}

uint64_t PlayStateFingerprint() {
    const GameState& g = gameState;
    Fingerprint print;
    print.AddValue(RandomSeed());
    // A braced list needs one common type, here int32_t, so batKind and batX are added on their
    // own below.
    for (int32_t value : {g.score, g.lives, g.level, g.levelBonus, g.framesSinceProgress,
                          g.gunFrameX, g.gunFrameY}) {
        print.AddValue(value);
    }
    print.AddValue(g.batKind);
    print.AddValue(g.batX);
    // Slots are added whether active or not, so what a lost ball leaves in its slot counts too.
    for (const Ball& b : g.balls) {
        print.AddValue(b.active);
        print.AddValue(b.kind);
        for (float value : {b.x, b.y, b.vx, b.vy}) print.AddValue(value);
    }
    // The whole table goes in as raw bytes, so a field added to Brick enters the print without an
    // edit here.
    print.Add(g.bricks, sizeof g.bricks);
    for (const Fruit& f : g.fruits) {
        print.AddValue(f.active);
        print.AddValue(f.x);
        print.AddValue(f.y);
    }
    for (const PowerUpItem& item : g.powerUps) {
        print.AddValue(item.active);
        print.AddValue(item.y);
    }
    for (const Shot& shot : g.shots) {
        print.AddValue(shot.active);
        print.AddValue(shot.y);
    }
    return print.Value();
}
