#include "game/play/carryover.h"

#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/toolkit/fingerprint.h"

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
    const KGraphic* measured[] = {ballPicture,  evilBallPicture, explosionPicture, batSheets[0],
                                  batSheets[1], batSheets[2],    batSheets[3],     gunShotSheet};
    Fingerprint print;
    for (const KGraphic* picture : measured) {
        print.AddValue(PictureWidth(picture));
        print.AddValue(PictureHeight(picture));
    }
    return print.Value();
}
