/*
 * Draws whole numbers with digit pictures cut from the shared sprite sheet, working leftwards from
 * a given right edge.
 */
#include "game/shell/numbers.h"

#include <cstdio>

#include "engine/kgraphic.h"
#include "game/play/gamepictures.h"

namespace {

// Widths differ, so each glyph has its own extent: the 1 takes 7 pixels, the 8 takes 13.
struct DigitGlyph {
    char character;
    int32_t x1;
    int32_t x2;
};

// Extents within the strip, which starts at x 155 of the sprite sheet, rows 189-202.
constexpr DigitGlyph kDigitStrip[] = {
    {'0', 92, 105}, {'1', 1, 8},   {'2', 8, 16},  {'3', 16, 27}, {'4', 27, 37},   {'5', 38, 47},
    {'6', 47, 57},  {'7', 58, 68}, {'8', 68, 81}, {'9', 81, 92}, {':', 106, 112},
};
constexpr int32_t kStripX = 155;
constexpr int32_t kStripTop = 189;
constexpr int32_t kStripBottom = 202;

const DigitGlyph& GlyphOf(char c) {
    for (const DigitGlyph& glyph : kDigitStrip) {
        if (glyph.character == c) return glyph;
    }
    return kDigitStrip[0];
}

}  // namespace

void DrawNumber(int32_t value, int32_t rightX, int32_t topY) {
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    // Last digit first, since only the right edge is known: 42 at rightX 424 puts the 2, 8 wide,
    // at 416 and the 4, 10 wide, at 406.
    for (int i = length - 1; i >= 0; --i) {
        const DigitGlyph& glyph = GlyphOf(text[i]);
        rightX -= glyph.x2 - glyph.x1;
        if (spriteSheet != nullptr) {
            spriteSheet->BlitTransparent(glyph.x1 + kStripX, kStripTop, glyph.x2 + kStripX,
                                         kStripBottom, rightX, topY);
        }
    }
}
