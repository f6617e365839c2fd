// What one game leaves to the next: the parts of the play state that a new game does
// not set for itself (the bat where the last game left it, the counters that pace the
// animations and the level bonus, ...). A recording keeps them, so that its game
// replays the same whatever was played before it. A field added to GameState that a
// new game does not reset belongs here too.
#pragma once

#include <cstdint>

#include "game/play/drawframe.h"

struct PlayCarryOver {
    float batX = 400;
    float cornerMonkeyFrame = 0;
    float stripScroll = 0;
    // The physics before the first map of the game is read.
    float gravity = 0;
    float maxBallSpeed = 0;
    float ballSpeedStep = 0;
    bool panelMood = true;
    int32_t gunStep = 0;
    int16_t shotSlot = 0;
    int32_t descentTimer = 0;
    int32_t bonusFrameCounter = 0;
    int32_t demolitionFrameCounter = 0;
    int32_t batAnimFrameCounter = 0;
    int32_t gunFrameCounter = 0;
    PanelMonkeyFrame panelMonkey;
};

PlayCarryOver TakePlayCarryOver();
void GivePlayCarryOver(const PlayCarryOver& carry);

// The sizes of the pictures play measures (the balls, the explosion, the four bats and
// the gun shot), as one fingerprint: a game replays the same only on pictures of the
// same sizes.
uint64_t PlayPictureFingerprint();

// A fingerprint of the state of play (the random generator, the score, lives and level,
// the bat, the balls, the bricks, fruit, items and shots): a replay that ends with
// another one has played another game, whatever its score.
uint64_t PlayStateFingerprint();
