// Where each character of the high-score font lies in its pictures
// ("policeoff.bmp" and "policeon.bmp" share the layout): the drawing code cuts
// glyphs from these boxes and the generator draws each glyph into its box.
#pragma once

#include <cstdint>

struct FontGlyph {
    char character;
    int32_t x1, y1, x2, y2;  // the box: left and top inside, right and bottom past it
};

// Only letters and space can be typed; digits and punctuation are for scores. The
// digits are as wide as the 16 pixels a score advances by per digit, so that a score
// shows its digits evenly spaced.
constexpr FontGlyph kFontGlyphs[40] = {
    {'A', 9, 8, 21, 28},     {'B', 28, 8, 40, 28},    {'C', 48, 8, 58, 28},
    {'D', 65, 8, 77, 28},    {'E', 85, 8, 95, 28},    {'F', 102, 8, 113, 28},
    {'G', 120, 8, 131, 28},  {'H', 139, 8, 150, 28},  {'I', 157, 8, 168, 28},
    {'J', 174, 8, 180, 28},  {'K', 188, 8, 200, 28},  {'L', 207, 8, 216, 28},
    {'M', 223, 8, 238, 28},  {'N', 245, 8, 256, 28},  {'O', 264, 8, 278, 28},
    {'P', 9, 38, 22, 56},    {'Q', 27, 38, 43, 56},   {'R', 51, 38, 62, 56},
    {'S', 71, 38, 84, 56},   {'T', 91, 38, 102, 56},  {'U', 109, 38, 120, 56},
    {'V', 128, 38, 140, 56}, {'W', 147, 38, 161, 56}, {'X', 168, 38, 180, 56},
    {'Y', 187, 38, 198, 56}, {'Z', 204, 38, 216, 56}, {' ', 223, 38, 233, 56},
    {'0', 152, 69, 168, 88}, {'1', 8, 69, 24, 88},    {'2', 24, 69, 40, 88},
    {'3', 40, 69, 56, 88},   {'4', 56, 69, 72, 88},   {'5', 72, 69, 88, 88},
    {'6', 88, 69, 104, 88},  {'7', 104, 69, 120, 88}, {'8', 120, 69, 136, 88},
    {'9', 136, 69, 152, 88}, {',', 204, 69, 209, 88}, {'.', 217, 69, 223, 88},
    {'@', 228, 69, 237, 88},
};
constexpr int32_t kFontSpaceGlyph = 26;
static_assert(kFontGlyphs[kFontSpaceGlyph].character == ' ');
