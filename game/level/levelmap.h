// The level map file: one 13052-byte little-endian record, read whole, never written
// by the game. The in-memory record has exactly the file's layout.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/play/brick.h"

static_assert(std::endian::native == std::endian::little,
              "map records are copied byte for byte from little-endian files");

constexpr int kMapNameSize = 260;
constexpr size_t kMapFileSize = 13052;
// A map file larger than this, or an empty one, is no map: it is refused unread.
constexpr long kMaxMapFileSize = 64 * 1024;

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
