// The level source format: a readable text file that compiles into one map record,
// and the printer that turns a map record back into such a text. The level compiler
// (tazzle-levelc) and the game's level editor both read and write levels through it,
// so that the two accept the same files and say the same about the others.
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
// code of game/level/brickcatalog.h or '.' for an empty cell. "item C,R" and
// "strength C,R" (column and row counted from 1) change one brick of the grid;
// "strength CODE" changes every brick of that code that has no strength line of its own.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "game/level/levelmap.h"

namespace levelsource {

// Where the grid's cells sit on the screen: 15 columns of 40 x 20 from x 178, the
// playfield being x 170-786, and rows from y 40 down to y 399 at the most.
constexpr int kGridColumns = 15;
constexpr int kGridRows = 18;
constexpr int kGridLeft = 178;
constexpr int kGridTop = 40;

// The highest power-up kind and the most hits a brick may be given.
constexpr int kLastKind = 23;
constexpr int kMaxStrength = 999;

// What a source may cost. A real level is a few kilobytes of at most a few hundred
// short lines; anything far beyond is refused before it is read or parsed.
constexpr size_t kMaxSourceBytes = 64 * 1024;
constexpr int kMaxSourceLines = 2000;
constexpr size_t kMaxLineLength = 1024;

// The power-up kinds that have a name in a source, in the order of their numbers.
// Kinds 0, 9, 11, 12 and 17-19 release nothing; they keep their numbers.
struct PowerUpName {
    int kind;
    const char* name;
};
constexpr PowerUpName kPowerUpNames[] = {
    {1, "antigravity"}, {2, "slow"},     {3, "life"},    {4, "demolition"}, {5, "smallbat"},
    {6, "mediumbat"},   {7, "largebat"}, {8, "gunbat"},  {10, "extraball"}, {13, "fast"},
    {14, "evilball"},   {15, "magnet"},  {16, "freeze"}, {20, "shrink"},    {21, "grow"},
    {22, "descent"},    {23, "random"},
};

// The power-up kind named name ("magnet", "life", ...) or written as a number 0-23;
// -1 when the text is neither.
int PowerUpKindFromName(const std::string& name);
// The name the printer writes for kind, or the kind's number when it has none.
std::string PowerUpKindName(int kind);

// One cell of a level's grid: a type of the brick catalogue (-1: empty), the power-up
// kind it holds (-1: none) and the hits it takes, every strength line applied.
struct SourceCell {
    int type = -1;
    int item = -1;
    int strength = 0;
    bool operator==(const SourceCell&) const = default;
};
using SourceRow = std::array<SourceCell, kGridColumns>;

// A level as its source says it: what the compiler turns into a map record and what
// the printer writes out.
struct LevelSource {
    std::string name;
    std::string island;
    std::string music;
    float gravity = 0;
    float maxBallSpeed = 0;
    float ballSpeedStep = 0;
    std::vector<SourceRow> rows;  // top first, at most kGridRows
    bool operator==(const LevelSource&) const = default;
};

// Reads source text with every check of the compiler. On failure returns false with
// error set to "<fileName>:<line>: <what is wrong>" (or "<fileName>: ..." for a text
// too large to be a level).
bool ParseLevelSource(const std::string& text, const std::string& fileName, LevelSource* source,
                      std::string* error);
// The map record of a source that ParseLevelSource gave (all 13052 bytes defined).
LevelRecord RecordFromSource(const LevelSource& source);
// Both: source text into record.
bool CompileLevelSource(const std::string& text, const std::string& fileName, LevelRecord* record,
                        std::string* error);

// The level a map record holds, named levelName. Fails, with error set, when the
// record holds something the format cannot say (a brick off the grid, a picture
// rectangle of no brick type, a name with a path in it).
bool SourceFromRecord(const LevelRecord& record, const std::string& levelName, LevelSource* source,
                      std::string* error);
// The source text of a level: the header, the grid down to its last brick and the
// item and strength lines. A name that is blank or holds a line break prints as
// "untitled".
std::string FormatLevelSource(const LevelSource& source);
// Both: record as source text.
bool PrintLevelSource(const LevelRecord& record, const std::string& levelName, std::string* text,
                      std::string* error);

// Reads a level source file of at most kMaxSourceBytes; false, with error naming the
// path, for anything that is not a regular file within that size.
bool ReadLevelSourceFile(const std::string& path, std::string* text, std::string* error);

}  // namespace levelsource
