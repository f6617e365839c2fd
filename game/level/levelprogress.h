// Where the player stands in the level list: how many levels there are, the one the
// next game starts at and the highest reached so far, kept in "al.raw" (an int32, no
// header; a file of the wrong size counts as missing, a save replaces it whole).
#pragma once

#include <cstdint>

// Level the next game starts at; the menu's selector sets it, the game loop starts there.
extern int32_t selectedLevel;
// Number of playable levels (settings key levelcount of section DATA).
extern int32_t levelCount;
// Highest level reached so far ("al.raw"); 1 when the file is missing.
extern int32_t unlockedLevel;

// "al.raw" into unlockedLevel; 1 when missing or below 1.
void LoadUnlockedLevel();
// Writes level to "al.raw" when it is above unlockedLevel, which stays unchanged
// until the menu reads the file again; nothing while a level set plays.
void SaveUnlockedLevel(int32_t level);
// Writes 1 to "al.raw" (the options screen's Reset).
void ResetUnlockedLevel();
