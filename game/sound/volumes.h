// The music and effect volume steps and their file "prefvol.raw": effects, then music,
// an int32 each, no header. A file of the wrong size counts as missing; a save
// replaces the old file whole.
#pragma once

#include <cstdint>

// Volume steps 0..9; the sound system gets them times 10.
extern int32_t musicVolume;
extern int32_t effectsVolume;

// Music 8 and effects 5 when the file is missing; out-of-range steps are brought back
// into 0..9. Passes them to the sound.
void LoadVolumes();
void SaveVolumes();
