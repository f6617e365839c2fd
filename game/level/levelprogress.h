// Where the player stands in the level list: how many levels there are, the one the
// next game starts at and the highest reached so far.
#pragma once

#include <cstdint>

// Level the next game starts at; the menu's selector sets it, the game loop starts there.
extern int32_t selectedLevel;
// Number of playable levels (settings key levelcount of section DATA).
extern int32_t levelCount;
// Highest level reached so far ("al.raw"); 1 when the file is missing.
extern int32_t unlockedLevel;
