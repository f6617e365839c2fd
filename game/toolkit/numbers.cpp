/*
 * Draws a number from its last character to its first, stepping left by each glyph's width before
 * the blit, so the text needs no measuring beforehand.
 */
#include "game/toolkit/numbers.h"

#include <cstdio>

#include "engine/kgraphic.h"
#include "game/toolkit/digitglyphs.h"
#include "game/toolkit/spritesheet.h"

namespace {

const DigitGlyph& GlyphOf(char c) {
    for (const DigitGlyph& glyph : kDigitStrip) {
        if (glyph.character == c) return glyph;
    }
    return kDigitStrip[0];
}

}  // namespace

void DrawNumber(int32_t value, int32_t rightX, int32_t topY) {
    // The longest value, -2147483648, takes 11 characters and the terminator, so it fits.
    char text[16];
    const int length = std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    for (int i = length - 1; i >= 0; --i) {
        const DigitGlyph& glyph = GlyphOf(text[i]);
        rightX -= glyph.x2 - glyph.x1;
        if (spriteSheet != nullptr) {
            spriteSheet->BlitTransparent(glyph.x1 + kStripX, kStripTop, glyph.x2 + kStripX,
                                         kStripBottom, rightX, topY);
        }
    }
}
