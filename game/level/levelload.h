// Game pictures and level loading: the sprites of a game, the level graphics, the
// map file, and the panel that slides shut and open over a change of level.
#pragma once

#include <cstdint>

#include "game/level/levelmap.h"

// The current map file as read; before any map: zeros, island "island1.bmp",
// brick sheet "briks1.bmp", grass "herbe.bmp".
extern LevelRecord levelRecord;

// Monkey, ball, evil ball, explosion and panel. False at the first load that
// yields no picture object.
bool LoadGameSprites();
// Win, lose, plain bat, the four bat sheets and the gun-shot sheet, with their
// cell sizes. False at the first load that yields no picture object.
bool LoadBatSprites();
// Deletes every game sprite except the panel.
void FreeGameSprites();
// Deletes the panel (the game loop does, once a game has ended).
void FreePanel();

// Closes the panel over a still of the last frame, loads the level and opens it
// over the new playfield (31 + 31 frames). False only when no island can be had.
bool LoadLevel(int32_t level);
// Reads the map file that key "L<level>" of section LEVELS names.
bool LoadLevelMap(int32_t level);
// Reads one map file (full path) into levelRecord and the working bricks, loads
// the brick sheets and starts the level's music. False when it cannot be opened.
bool ReadMapFile(const char* path);
// The island named by levelRecord (or the beach) and the grass overlay.
bool LoadIsland();
// The five brick sheets, once per level.
bool LoadBrickSheets();
void FreeBrickSheets();
// Brick sheets, grass overlay and island.
void FreeLevelGraphics();

// Both halves of the panel: the upper with its top at y = offset, the lower with
// its top at 300 - offset. -300 is fully open, 0 closed.
void DrawPanel(int32_t offset);
// Closes the panel over a still of the last frame: offsets fromOffset, +10, ... 0, one
// flipped frame each; afterFlip (when given) runs after every flip.
void ClosePanelOverStill(int32_t fromOffset, void (*afterFlip)(void* context) = nullptr,
                         void* context = nullptr);
