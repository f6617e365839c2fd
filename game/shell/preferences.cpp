#include "game/shell/preferences.h"

#include <string>

#include "engine/ksystem.h"
#include "game/level/levelprogress.h"
#include "game/sound/music.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/rawfile.h"

uint8_t windowedFlag = 1;
int32_t musicVolume = 8;
int32_t effectsVolume = 5;

namespace {

constexpr int32_t kDefaultMusicVolume = 8;
constexpr int32_t kDefaultEffectsVolume = 5;

int32_t ClampStep(int32_t step) {
    return step < 0 ? 0 : (step > 9 ? 9 : step);
}

// ResolveAppPath hands out one shared buffer; keep a copy of each path.
std::string AppPath(const char* name) {
    return ResolveAppPath(name);
}

void WriteUnlockedLevel(int32_t level) {
    WriteRawFile(AppPath("al.raw").c_str(), &level, sizeof level);
}

}  // namespace

void LoadVolumes() {
    int32_t stored[2];  // effects first, then music
    if (ReadRawFile(AppPath("prefvol.raw").c_str(), stored, sizeof stored)) {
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
    WriteRawFile(AppPath("prefvol.raw").c_str(), stored, sizeof stored);
}

void LoadUnlockedLevel() {
    int32_t level = 0;
    // A level below 1 would leave the selector at 0; treat it like a missing file.
    if (ReadRawFile(AppPath("al.raw").c_str(), &level, sizeof level) && level >= 1) {
        unlockedLevel = level;
    } else {
        unlockedLevel = 1;
    }
}

void SaveUnlockedLevel(int32_t level) {
    if (level > unlockedLevel) WriteUnlockedLevel(level);
}

void ResetUnlockedLevel() {
    WriteUnlockedLevel(1);
}

void LoadStartupChoices() {
    uint8_t value = 0;
    if (ReadRawFile(AppPath("data/fullscreen.stt").c_str(), &value, 1)) windowedFlag = value;
    if (ReadRawFile(AppPath("data/gamepad.stt").c_str(), &value, 1)) gamepadFlag = value;
}

void SaveStartupChoices() {
    WriteRawFile(AppPath("data/fullscreen.stt").c_str(), &windowedFlag, 1);
    WriteRawFile(AppPath("data/gamepad.stt").c_str(), &gamepadFlag, 1);
}
