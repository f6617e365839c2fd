/*
 * Keeps the two volume steps in globals and in the player's file. Loading sets both and passes
 * them to the sound system; saving writes them as they stand.
 */
#include "game/sound/volumes.h"

#include "game/sound/music.h"
#include "game/toolkit/gamefiles.h"

int32_t musicVolume = 8;
int32_t effectsVolume = 5;

namespace {

constexpr int32_t kDefaultMusicVolume = 8;
constexpr int32_t kDefaultEffectsVolume = 5;

int32_t ClampStep(int32_t step) {
    return step < 0 ? 0 : (step > 9 ? 9 : step);
}

}  // namespace

void LoadVolumes() {
    int32_t stored[2];  // effects first, then music
    if (ReadPlayerFile("prefvol.raw", stored, sizeof stored)) {
        // The file's numbers are unchecked until here: a stored 12 becomes 9 and reaches the sound
        // as 90.
        effectsVolume = ClampStep(stored[0]);
        musicVolume = ClampStep(stored[1]);
    } else {
        musicVolume = kDefaultMusicVolume;
        effectsVolume = kDefaultEffectsVolume;
    }
    SetGameVolumes(musicVolume * 10, effectsVolume * 10);
}

void SaveVolumes() {
    const int32_t stored[2] = {effectsVolume, musicVolume};
    WritePlayerFile("prefvol.raw", stored, sizeof stored);
}
