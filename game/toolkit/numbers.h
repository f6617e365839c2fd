// Decimal numbers drawn from the digit strip of the sprite sheet.
#pragma once

#include <cstdint>

// Draws value right-aligned so that its last glyph ends at rightX; proportional
// glyphs, keyed. A minus sign shows as the glyph of 0.
void DrawNumber(int32_t value, int32_t rightX, int32_t topY);
