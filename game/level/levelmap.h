// The level map file: one 13052-byte little-endian record, read whole, never written
// by the game. The in-memory record has exactly the file's layout.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

static_assert(std::endian::native == std::endian::little,
              "map records are copied byte for byte from little-endian files");

constexpr int kBrickCount = 200;
constexpr int kMapNameSize = 260;
constexpr size_t kMapFileSize = 13052;

// One brick slot, 60 bytes, as stored in the map file and kept in play.
struct Brick {
    int16_t unused0;
    int16_t sheetLeft;  // source rectangle in the brick sheets: left, right, top, bottom
    int16_t sheetRight;
    int16_t sheetTop;
    int16_t sheetBottom;
    int16_t unused10;
    float x;  // screen box, edges inclusive in collisions
    float y;
    float right;
    float bottom;
    uint8_t alive;    // standing (recomputed from present at load)
    uint8_t present;  // the slot holds a brick
    int16_t unused30;
    float halfWidth;  // x + halfWidth, y + halfHeight is the centre
    float halfHeight;
    float extent3;  // must not be negative; unused in play
    float extent4;
    int16_t item;        // power-up kind, -1 for none
    int16_t damage;      // hits taken; picks the brick sheet (above 4 uses the fifth)
    int16_t strength;    // hits needed; some values are special
    int16_t breakState;  // explosion step, 0 when none runs
    int16_t breakDx;     // current explosion frame in the explosion picture
    int16_t breakDy;
};
static_assert(sizeof(Brick) == 60);
static_assert(offsetof(Brick, x) == 12 && offsetof(Brick, alive) == 28 &&
              offsetof(Brick, halfWidth) == 32 && offsetof(Brick, item) == 48 &&
              offsetof(Brick, breakDy) == 58);

struct LevelRecord {
    float gravity;
    float maxBallSpeed;
    float ballSpeedStep;
    char islandName[kMapNameSize];
    char brickSheetName[kMapNameSize];  // not read by the game
    char musicName[kMapNameSize];
    char grassName[kMapNameSize];  // replaced by "herbe.bmp" on reading
    Brick bricks[kBrickCount];
};
static_assert(sizeof(LevelRecord) == kMapFileSize);
static_assert(offsetof(LevelRecord, islandName) == 12 &&
              offsetof(LevelRecord, brickSheetName) == 272 &&
              offsetof(LevelRecord, musicName) == 532 && offsetof(LevelRecord, grassName) == 792 &&
              offsetof(LevelRecord, bricks) == 1052);

// Copies a map image into record; bytes beyond size (a short file) read as zeros.
void DecodeLevelRecord(const void* data, size_t size, LevelRecord* record);

// One of the record's fixed-size names as text, bounded to its 260 bytes even when
// the field holds no NUL.
std::string MapName(const char (&field)[kMapNameSize]);

// Stores text into a fixed-size name, zero-filled; cut to 259 characters.
void SetMapName(char (&field)[kMapNameSize], const std::string& text);

// Drops (alive = present = 0) every alive, present brick outside the playfield
// bounds or with negative extents, in slot order.
void ValidateBricks(Brick* bricks, int count);
