#include "game/level/levelprogress.h"

#include "game/level/levelset.h"
#include "game/toolkit/gamefiles.h"

int32_t selectedLevel = 1;
int32_t levelCount = 0;
int32_t unlockedLevel = 1;

namespace {

void WriteUnlockedLevel(int32_t level) {
    WritePlayerFile("al.raw", &level, sizeof level);
}

}  // namespace

void LoadUnlockedLevel() {
    int32_t level = 0;
    // A level below 1 would leave the selector at 0; treat it like a missing file.
    if (ReadPlayerFile("al.raw", &level, sizeof level) && level >= 1) {
        unlockedLevel = level;
    } else {
        unlockedLevel = 1;
    }
}

void SaveUnlockedLevel(int32_t level) {
    // The player's own levels are no part of the game's progress.
    if (IsLevelSetPlaying()) return;
    if (level > unlockedLevel) WriteUnlockedLevel(level);
}

void ResetUnlockedLevel() {
    WriteUnlockedLevel(1);
}
