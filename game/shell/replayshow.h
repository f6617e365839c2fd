// One recording watched on its own, as "tazzlewick --replay FILE" and the runner's
// --replay show it: the game window without the menu, then the program ends.
#pragma once

#include <string>

#include "game/screens/gamerecording.h"
#include "game/screens/recordingfile.h"

// What became of it.
struct ReplayShowing {
    std::string refusal;  // why the file cannot replay here; empty when it could
    bool played = false;  // the replay ran (to its end or until stopped)
    ReplayOutcome outcome;
};

// In the game window: the sprite sheet, the level count and the volumes as the menu
// has them, then the recording played back.
bool ShowReplay(const Recording& recording, ReplayOutcome* outcome);
