/*
 * Keeps one vector of maps and a playing flag; LevelSetMap hands out a pointer into that vector,
 * which holds only until BeginLevelSet replaces the maps or EndLevelSet clears them.
 */
#include "game/level/levelset.h"

#include <utility>

namespace {

std::vector<LevelRecord> levelSet;
bool levelSetPlaying = false;

}  // namespace

void BeginLevelSet(std::vector<LevelRecord> maps) {
    levelSet = std::move(maps);
    levelSetPlaying = true;
}

void EndLevelSet() {
    levelSet.clear();
    levelSetPlaying = false;
}

bool IsLevelSetPlaying() {
    return levelSetPlaying;
}

const LevelRecord* LevelSetMap(int32_t level) {
    if (!levelSetPlaying || level < 1 || static_cast<size_t>(level) > levelSet.size()) {
        return nullptr;
    }
    return &levelSet[static_cast<size_t>(level) - 1];
}
