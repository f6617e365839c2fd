// What the fuzzers that play share: the pictures play measures, at the game's sizes but
// without pixels, and a level's bricks and physics set up as level loading sets them.
#pragma once

#include "game/level/levelmap.h"

namespace fuzz {

// Once: the back buffer and the sized pictures (the balls, the explosion, the bats, the
// gun shot). Drawing clips against a back buffer of the screen's size.
void InstallPlayPictures();
// A fresh game state: the demonstration's, when attract.
void FreshGameState(bool attract);
// The map's bricks (validated and raised) and physics, and the playfield reset for its
// first ball, as loading a level does.
void PlayLevelMap(const LevelRecord& record);

}  // namespace fuzz
