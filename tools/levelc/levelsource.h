// The level source format: a readable text file that compiles into one map record,
// and the printer that turns a map record back into such a text.
//
//   # comment lines start with '#'
//   name = Palm Beach
//   island = island1.bmp
//   music = level1.ogg
//   gravity = 0.03
//   maxspeed = 5.5
//   speedstep = 0.4
//   grid:
//   ...............
//   .rrrrrrrrrrrrr.
//   item 4,2 = largebat
//   strength r = 2
//   strength 8,2 = 3
//
// The grid has 15 cells per row and at most kGridRows rows; each character is a brick
// code of tools/common/brick_catalog.h or '.' for an empty cell. "item C,R" and
// "strength C,R" (column and row counted from 1) change one brick of the grid;
// "strength CODE" changes every brick of that code that has no strength line of its own.
#pragma once

#include <cstdint>
#include <string>

#include "game/level/levelmap.h"

namespace levelsource {

// Where the grid's cells sit on the screen: 15 columns of 40 x 20 from x 178, the
// playfield being x 170-786, and rows from y 40 down to y 399 at the most.
constexpr int kGridColumns = 15;
constexpr int kGridRows = 18;
constexpr int kGridLeft = 178;
constexpr int kGridTop = 40;

// The power-up kind named name ("magnet", "life", ...) or written as a number 0-23;
// -1 when the text is neither.
int PowerUpKindFromName(const std::string& name);
// The name the printer writes for kind, or the kind's number when it has none.
std::string PowerUpKindName(int kind);

// Compiles source text into record (all 13052 bytes defined). On failure returns
// false with error set to "<fileName>:<line>: <what is wrong>".
bool CompileLevelSource(const std::string& text, const std::string& fileName, LevelRecord* record,
                        std::string* error);

// Writes record as source text with the given level name. Fails, with error set,
// when the record holds something the format cannot say (a brick off the grid,
// a picture rectangle of no brick type, a name with a path in it).
bool PrintLevelSource(const LevelRecord& record, const std::string& levelName, std::string* text,
                      std::string* error);

// Whole-file helpers; errors name the path.
bool ReadTextFile(const std::string& path, std::string* text, std::string* error);
bool ReadMapFile(const std::string& path, LevelRecord* record, std::string* error);
bool WriteMapFile(const std::string& path, const LevelRecord& record, std::string* error);

}  // namespace levelsource
