// Where each glyph of the HUD digit strip lies in the sprite sheet: the strip starts
// at x 155 and covers rows 189 to 201; each glyph spans x1 to x2 (right past it) of
// the strip. DrawNumber cuts glyphs from these boxes and the generator draws into them.
#pragma once

#include <cstdint>

struct DigitGlyph {
    char character;
    int32_t x1;
    int32_t x2;
};

// The digits 0 to 9 in order, then the colon (never drawn).
constexpr DigitGlyph kDigitStrip[11] = {
    {'0', 92, 105}, {'1', 1, 8},   {'2', 8, 16},  {'3', 16, 27}, {'4', 27, 37},   {'5', 38, 47},
    {'6', 47, 57},  {'7', 58, 68}, {'8', 68, 81}, {'9', 81, 92}, {':', 106, 112},
};
constexpr int32_t kStripX = 155;
constexpr int32_t kStripTop = 189;
constexpr int32_t kStripBottom = 202;
