// Level loading: the map file and the level graphics, read while the panel is shut
// over a change of level.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/levelmap.h"

// The current map file as read; before any map: zeros, island "island1.bmp",
// brick sheet "briks1.bmp", grass "herbe.bmp".
extern LevelRecord levelRecord;

// What LoadLevel could make of a level.
enum class LevelLoad {
    Loaded,
    NoMap,     // no map for the level: none named, missing or refused; nothing changed
    NoIsland,  // neither the level's island nor the beach (or no grass overlay)
};

// Closes the panel over a still of the last frame, loads the level and opens it
// over the new playfield (31 + 31 frames). Without a map or an island the panel stays
// shut and the playfield is not reset.
LevelLoad LoadLevel(int32_t level);
// Reads the map file that key "L<level>" of section LEVELS names, or takes map
// <level> of the level set that plays.
bool LoadLevelMap(int32_t level);
// That map file's full path; empty when no key names one or its name would leave the
// maps' folder.
std::string LevelMapFile(int32_t level);
// The map level plays, as LoadLevelMap would take it, into map; false when it has none.
bool FindLevelMap(int32_t level, LevelRecord* map);
// Reads one map file (full path) as the game reads maps, into record; false, changing
// nothing, when it cannot be opened or is empty or larger than any map.
bool ReadMapRecord(const char* path, LevelRecord* record);
// Reads one map file (full path) into levelRecord and the working bricks, loads
// the brick sheets and starts the level's music. False, changing nothing, when it cannot
// be opened or is empty or larger than any map (kMaxMapFileSize).
bool ReadMapFile(const char* path);
// The same for a map held in memory.
void UseLevelRecord(const LevelRecord& record);
// The island named by levelRecord (or the beach) and the grass overlay.
bool LoadIsland();
// The five brick sheets, once per level.
bool LoadBrickSheets();
void FreeBrickSheets();
// Brick sheets, grass overlay and island.
void FreeLevelGraphics();
