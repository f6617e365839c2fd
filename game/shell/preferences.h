// The small preference files of the program directory: volumes, the highest level
// reached and the two start-up choices. Raw little-endian values without a header.
// A file of the wrong size counts as missing; every save replaces the old file whole
// (written to a temporary file first, then renamed over it).
#pragma once

#include <cstdint>

// Volume steps 0..9; the sound system gets them times 10.
extern int32_t musicVolume;
extern int32_t effectsVolume;

// "prefvol.raw" (effects, then music, int32 each); music 8 and effects 5 when
// missing; out-of-range steps are brought back into 0..9. Passes them to the sound.
void LoadVolumes();
void SaveVolumes();

// "al.raw" into unlockedLevel; 1 when missing or below 1.
void LoadUnlockedLevel();
// Writes level to "al.raw" when it is above unlockedLevel, which stays unchanged
// until the menu reads the file again.
void SaveUnlockedLevel(int32_t level);
// Writes 1 to "al.raw" (the options screen's Reset).
void ResetUnlockedLevel();

// 1 = windowed, set by the welcome dialog and stored in "data/fullscreen.stt".
extern uint8_t windowedFlag;

// "data/fullscreen.stt" into windowedFlag and "data/gamepad.stt" into gamepadFlag,
// one byte each, where they exist.
void LoadStartupChoices();
void SaveStartupChoices();
