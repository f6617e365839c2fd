// The brick record of the playfield's 200 slots, kept in play exactly as the level map
// file stores it (the rest of the map format is game/level/levelmap.h's).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kBrickCount = 200;

// 60 bytes; the map file holds kBrickCount of them after its header.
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
