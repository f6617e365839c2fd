// Where each glyph of the HUD digit strip lies in the sprite sheet: the strip starts
// at x 155 and covers rows 188 to 203; each glyph spans x1 to x2 (right past it) of
// the strip. DrawNumber cuts glyphs from these boxes and the generator draws into them.
#pragma once

#include <cstdint>

struct DigitGlyph {
    char character;
    int32_t x1;
    int32_t x2;
};

// The digits 0 to 9 in order, then the colon (never drawn). The digits share one
// width, so that a number keeps its length as it counts.
constexpr DigitGlyph kDigitStrip[11] = {
    {'0', 0, 12},  {'1', 12, 24}, {'2', 24, 36},  {'3', 36, 48},   {'4', 48, 60},   {'5', 60, 72},
    {'6', 72, 84}, {'7', 84, 96}, {'8', 96, 108}, {'9', 108, 120}, {':', 120, 126},
};
constexpr int32_t kStripX = 155;
constexpr int32_t kStripTop = 188;
constexpr int32_t kStripBottom = 204;
