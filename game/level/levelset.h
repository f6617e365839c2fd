// A set of levels played instead of the settings' level list: the player's own levels,
// played from the editor. While a set plays, level n is its map n and the game's
// progress ("al.raw") is left alone.
#pragma once

#include <cstdint>
#include <vector>

#include "game/level/levelmap.h"

// Plays these maps as levels 1, 2, ... until EndLevelSet.
void BeginLevelSet(std::vector<LevelRecord> maps);
void EndLevelSet();
bool IsLevelSetPlaying();
// Level n of the set playing; null outside the set or when none plays.
const LevelRecord* LevelSetMap(int32_t level);
