// The sprite sheet bigplanche.bmp: fruit, the scenery strip, HUD digits, the
// shot, power-up items and plates, shells and the demonstration caption.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/toolkit/digitglyphs.h"
#include "tools/datagen/pic_style.h"

namespace pic {
namespace {

// Runs draw(cr) with the origin at the centre of the cell (x, y, w, h) and
// clipped to it, so a sprite never spills into its neighbours.
template <typename F>
void InCell(cairo_t* cr, double x, double y, double w, double h, F draw) {
    // Save and restore confine the clip, the origin and any colour, line width or rotation that
    // draw sets to this one cell. The current path is not part of that saved state.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    draw(cr);
    cairo_restore(cr);
}

// ---- fruit ----

void Pineapple(cairo_t* cr, double angle) {
    cairo_rotate(cr, angle);
    // Crown of spiky leaves.
    for (int i = -2; i <= 2; ++i) {
        // A leaf is a triangle 5 wide at its base. The middle tip stands at y -20, the outer ones
        // at (-7.2, -15) and (7.2, -15). Leaves come before the body, whose top at -8.5 overlaps
        // their bases at -8.
        cairo_move_to(cr, i * 2.2 - 2.5, -8);
        cairo_line_to(cr, i * 3.6, -20 + std::abs(i) * 2.5);
        cairo_line_to(cr, i * 2.2 + 2.5, -8);
        cairo_close_path(cr);
        Outline(cr, i % 2 ? 0x3A9A32 : 0x58C040, 0.8);
    }
    Ellipse(cr, 0, 4, 9, 12.5);
    cairo_pattern_t* g = cairo_pattern_create_radial(-3, 0, 1, 0, 4, 13);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.85, 0.3);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.8, 0.5, 0.1);
    // The gradient is fixed in the rotated space current at this point, so the light side turns
    // with the fruit.
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetHex(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke_preserve(cr);
    // The preserved outline becomes the clip here, so the diagonals below can run past the body
    // and still end at its edge.
    cairo_clip(cr);
    for (int i = -4; i <= 4; ++i) {  // diamond pattern
        cairo_move_to(cr, -12, 4 + i * 4 - 12);
        cairo_line_to(cr, 12, 4 + i * 4 + 12);
        cairo_move_to(cr, 12, 4 + i * 4 - 12);
        cairo_line_to(cr, -12, 4 + i * 4 + 12);
    }
    SetHex(cr, 0x8A5A10, 0.8);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // This removes the cell's clip along with the body's, so it has to stay the last step:
    // anything drawn after it could spill into neighbouring frames. InCell's restore then returns
    // to the sheet's own clip.
    cairo_reset_clip(cr);
}

void BananaFruit(cairo_t* cr, double angle) {
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -11, -4);
    cairo_curve_to(cr, -7, 9, 7, 9, 11, -5);
    cairo_curve_to(cr, 6, 3, -6, 3, -11, -4);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -2, 0, 7);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.95, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.75, 0.1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetHex(cr, 0x6A4A00);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 10, -7, 2.5, 3);
    SetHex(cr, 0x5A3A10);
    cairo_fill(cr);
    Ellipse(cr, -11, -4, 1.2, 1.2);
    cairo_fill(cr);
}

void Coconut(cairo_t* cr, double angle) {
    cairo_rotate(cr, angle);
    Ellipse(cr, 0, 0, 13, 12.5);
    cairo_pattern_t* g = cairo_pattern_create_radial(-4, -4, 1, 0, 0, 13);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.7, 0.48, 0.28);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.35, 0.2, 0.08);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetHex(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int i = 0; i < 9; ++i) {  // fibres
        double a = i * 0.7;
        cairo_move_to(cr, 9 * std::cos(a), 9 * std::sin(a));
        cairo_line_to(cr, 12 * std::cos(a + 0.2), 12 * std::sin(a + 0.2));
    }
    SetHex(cr, 0xC89A60, 0.8);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {  // the three eyes show the spin
        // The eyes sit at -90, 30 and 150 degrees on a flattened ring centred at y -2: the first
        // at (0, -4.4), the others at (3.5, -0.8) and (-3.5, -0.8).
        double a = -M_PI / 2 + i * 2 * M_PI / 3;
        Ellipse(cr, 4 * std::cos(a), -2 + 4 * std::sin(a) * 0.6, 1.8, 1.6);
        SetHex(cr, 0x2A1408);
        cairo_fill(cr);
    }
}

void Mango(cairo_t* cr, double angle) {
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, -11);
    cairo_curve_to(cr, 10, -11, 12, 4, 4, 10);
    cairo_curve_to(cr, -3, 14, -11, 6, -10, -2);
    cairo_curve_to(cr, -9, -8, -5, -11, 0, -11);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(-10, -10, 10, 10);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.95, 0.25, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 1.0, 0.6, 0.15);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.6, 0.8, 0.2);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetHex(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    Ellipse(cr, -3, -5, 3, 2);
    SetHex(cr, 0xFFFFFF, 0.6);
    cairo_fill(cr);
    cairo_move_to(cr, 0, -11);
    cairo_curve_to(cr, 3, -14, 7, -14, 9, -12);
    cairo_curve_to(cr, 6, -10, 3, -10, 0, -11);
    Outline(cr, 0x3A9A32, 0.7);
}

template <typename F>
void FruitRegion(cairo_t* cr, int x0, int y0, int cols, int rows, int fw, int fh, F draw,
                 bool fullSpin) {
    // Frames run row by row, so in a 5 x 3 region frame 7 is column 2 of row 1, counting from 0.
    // There must be at least two, because t divides by frames - 1.
    const int frames = cols * rows;
    for (int k = 0; k < frames; ++k) {
        // Frames tumble as the fruit falls; the last frame, which it then
        // holds, is upright.
        double t = static_cast<double>(k) / (frames - 1);
        // A full spin ends at 2 pi, upright like frame 0. The other motion swings 0.55 radians
        // (about 31.5 degrees) either way, twice. The pineapple needs it: its crown reaches 20
        // units from the centre, and lying sideways it would be cut by a cell with only 15.5 to
        // each side.
        double angle = fullSpin ? 2 * M_PI * t : 0.55 * std::sin(2 * M_PI * t * 2);
        InCell(cr, x0 + (k % cols) * fw, y0 + (k / cols) * fh, fw, fh,
               [&](cairo_t* c) { draw(c, angle); });
    }
}

// ---- scenery strip: a rope of shells that tiles with period 87 ----

void Strip(cairo_t* cr) {
    cairo_save(cr);
    cairo_rectangle(cr, 156, 175, 87, 8);
    cairo_clip(cr);
    cairo_translate(cr, 156, 175);
    // Three copies side by side, with only the middle one inside the clip. Whatever crosses an
    // edge of the 87-wide tile is then also drawn coming in at the opposite edge, so repeated
    // tiles join up.
    for (int rep = -1; rep <= 1; ++rep) {
        double o = rep * 87.0;
        cairo_rectangle(cr, o, 3, 87, 2.5);
        SetHex(cr, 0xC89A58);
        cairo_fill(cr);
        // 29 strands 3 apart make exactly 87, so the slant pattern carries on unbroken across the
        // seam.
        for (int k = 0; k < 29; ++k) {
            cairo_move_to(cr, o + k * 3, 5.5);
            cairo_line_to(cr, o + k * 3 + 2.5, 3);
        }
        SetHex(cr, 0x7A5428);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        const uint32_t beads[] = {0xFF6A4A, 0xFFE050, 0x30C8C0};
        for (int b = 0; b < 3; ++b) {
            double bx = o + 14.5 + b * 29;
            Ellipse(cr, bx, 4, 4.2, 3.6);
            Outline(cr, beads[b], 0.8);
            Ellipse(cr, bx - 1.2, 2.8, 1.2, 0.9);
            SetHex(cr, 0xFFFFFF, 0.8);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// ---- HUD digits, each filling its box of the digit strip ----

// Every digit at one size and stroke: the tallest reaches from the strip's top row to
// its bottom row, and all are squeezed alike just enough for the widest to fit its box.
void Digits(cairo_t* cr) {
    constexpr double kEdge = 1.6;  // the ink outline
    const double top = kStripTop, height = kStripBottom - kStripTop;
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 100);
    double ascent = 0.0, descent = 0.0, squeeze = 1.0;
    for (const DigitGlyph& g : kDigitStrip) {
        if (g.character == ':') continue;
        const char s[2] = {g.character, '\0'};
        cairo_text_extents_t e;
        cairo_text_extents(cr, s, &e);
        // y_bearing is negative for ink above the baseline. A digit with y_bearing -74 and height
        // 75 reaches 74 up and 1 down. The maxima cover every digit, so one scale and one baseline
        // fit all.
        ascent = std::max(ascent, -e.y_bearing);
        descent = std::max(descent, e.y_bearing + e.height);
    }
    // Half the outline lies outside the glyph at top and bottom, so kEdge comes off the height. In
    // a strip 20 high, with ascent plus descent of 75, the scale would be 18.4 / 75, about 0.245.
    const double scale = (height - kEdge) / (ascent + descent);
    for (const DigitGlyph& g : kDigitStrip) {
        if (g.character == ':') continue;
        const char s[2] = {g.character, '\0'};
        cairo_text_extents_t e;
        cairo_text_extents(cr, s, &e);
        // This needs the final scale, hence a second pass. Starting from 1, squeeze can only
        // narrow: a box 14 wide leaves 10.8 after the outline and 0.8 of space on either side, so
        // a digit 15 wide after scaling gives 0.72.
        squeeze = std::min(squeeze, (g.x2 - g.x1 - kEdge - 1.6) / (e.width * scale));
    }
    for (const DigitGlyph& g : kDigitStrip) {
        const double x = kStripX + g.x1, w = g.x2 - g.x1;
        cairo_save(cr);
        cairo_rectangle(cr, x, top, w, height);
        cairo_clip(cr);
        if (g.character == ':') {
            for (double dy : {0.3, 0.7}) {
                Ellipse(cr, x + w / 2, top + height * dy, 1.8, 1.8);
                Outline(cr, kGold, 1);
            }
        } else {
            const char s[2] = {g.character, '\0'};
            cairo_text_extents_t e;
            cairo_text_extents(cr, s, &e);
            cairo_new_path(cr);
            // The squeeze applies only while the path is built. Restoring before the stroke keeps
            // the path but gives the pen its plain shape, so the outline is equally thick on all
            // sides.
            cairo_save(cr);
            // The baseline is the same for every digit: the tallest one's outline then starts at
            // the strip's top row and the deepest one's ends at its bottom row.
            cairo_translate(cr, x + w / 2, top + kEdge / 2 + ascent * scale);
            cairo_scale(cr, scale * squeeze, scale);
            // Centres the ink, not the advance width: with x_bearing 5 and width 50 the text
            // starts at -30.
            cairo_move_to(cr, -(e.x_bearing + e.width / 2), 0);
            cairo_text_path(cr, s);
            cairo_restore(cr);
            SetHex(cr, kInk);
            cairo_set_line_width(cr, kEdge);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // The fill comes after the stroke and covers its inner half, leaving 0.8 of ink around
            // the digit.
            cairo_stroke_preserve(cr);
            SetHex(cr, kGold);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

// ---- the shot: a glowing seed ----

void ShotSprite(cairo_t* cr) {
    InCell(cr, 163, 213, 9, 8, [](cairo_t* c) {
        Ellipse(c, 0, 0, 3.6, 3.8);
        Outline(c, 0xFF9A20, 0.9);
        Ellipse(c, -0.6, -0.8, 1.6, 1.8);
        SetHex(c, 0xFFF6B0);
        cairo_fill(c);
    });
}

// ---- power-up items: a coloured capsule with an icon per power-up ----

enum class Icon {
    // Nothing here uses the numeric values, so the order is free. A new entry needs a case in
    // DrawIcon and a row in the items table of GenerateSpriteSheet.
    Heart,
    Snail,
    Bolt,
    Bullet,
    Bomb,
    BatSmall,
    BatMedium,
    BatLarge,
    Shrink,
    Grow,
    Magnet,
    Snowflake,
    Descent,
    UpArrow
};

void Arrow(cairo_t* cr, double x, double y, double dx, double len) {
    // Horizontal arrow from x towards dx (+1 right, -1 left).
    cairo_move_to(cr, x, y);
    // Shaft and head use whatever source colour is set. The head runs from len - 2 to len + 2, so
    // with len 7 the tip is 9 from x.
    cairo_line_to(cr, x + dx * len, y);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, x + dx * (len + 2), y);
    cairo_line_to(cr, x + dx * (len - 2), y - 3);
    cairo_line_to(cr, x + dx * (len - 2), y + 3);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void DrawIcon(cairo_t* cr, Icon icon) {
    // Snowflake strokes with this white directly; the other icons set their own colours. The
    // origin is the capsule's centre, and line caps or widths changed here are undone by the
    // InCell around the call.
    SetHex(cr, 0xFFFFFF);
    switch (icon) {
        case Icon::Heart:
            cairo_move_to(cr, 0, 6);
            cairo_curve_to(cr, -9, -1, -5, -8, 0, -3);
            cairo_curve_to(cr, 5, -8, 9, -1, 0, 6);
            Outline(cr, 0xFFFFFF, 0.8);
            break;
        case Icon::Snail:
            // Body with two feelers, then the shell with its spiral.
            RoundedRect(cr, -9, 2.5, 17, 4, 2);
            Outline(cr, 0xFFF0C8, 0.8);
            cairo_move_to(cr, 6, 3);
            cairo_line_to(cr, 7, -3);
            cairo_move_to(cr, 7.5, 3);
            cairo_line_to(cr, 10, -2);
            SetHex(cr, 0xFFF0C8);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            Ellipse(cr, -1, -1.5, 6, 5.5);
            Outline(cr, 0xF0A040, 0.8);
            cairo_new_path(cr);
            // 41 points wind about 2.7 turns (40 x 0.42 = 16.8 radians) inwards from radius 4.6 to
            // 0.4. The first line_to only sets the start, as the path was just cleared.
            for (int i = 0; i <= 40; ++i) {
                double a = i * 0.42, r = 4.6 * (1 - i / 44.0);
                cairo_line_to(cr, -1 + r * std::cos(a), -1.5 + r * std::sin(a));
            }
            SetHex(cr, kInk);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
            break;
        case Icon::Bolt:
            cairo_move_to(cr, 2, -8);
            cairo_line_to(cr, -5, 1);
            cairo_line_to(cr, 0, 1);
            cairo_line_to(cr, -2, 8);
            cairo_line_to(cr, 5, -1);
            cairo_line_to(cr, 0, -1);
            cairo_close_path(cr);
            Outline(cr, 0xFFF070, 0.8);
            break;
        case Icon::Bullet:
            for (int i = -1; i <= 1; ++i) {
                cairo_move_to(cr, i * 6 - 2, 6);
                cairo_line_to(cr, i * 6 - 2, -2);
                cairo_curve_to(cr, i * 6 - 2, -6, i * 6 + 2, -6, i * 6 + 2, -2);
                cairo_line_to(cr, i * 6 + 2, 6);
                cairo_close_path(cr);
                Outline(cr, 0xF0C040, 0.7);
            }
            break;
        case Icon::Bomb:
            Ellipse(cr, -1, 1, 5.5, 5.5);
            Outline(cr, 0x303030, 0.8);
            cairo_move_to(cr, 3, -3);
            cairo_curve_to(cr, 5, -6, 7, -6, 8, -7);
            SetHex(cr, 0xE0C080);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            Ellipse(cr, 8.5, -7.5, 2, 2);
            SetHex(cr, 0xFFE040);
            cairo_fill(cr);
            break;
        case Icon::BatSmall:
        case Icon::BatMedium:
        case Icon::BatLarge: {
            double w = icon == Icon::BatSmall ? 8 : icon == Icon::BatMedium ? 14 : 22;
            RoundedRect(cr, -w / 2, -2.5, w, 5, 2.5);
            Outline(cr, 0xF0B060, 0.9);
            break;
        }
        case Icon::Shrink:
            RoundedRect(cr, -2, -3, 4, 6, 1);
            Outline(cr, 0xF0B060, 0.7);
            // Arrow paints with the current source, so white is set again after Outline. The tips
            // stop at x -4 and 4, 2 short of the block.
            SetHex(cr, 0xFFFFFF);
            Arrow(cr, -13, 0, 1, 7);
            Arrow(cr, 13, 0, -1, 7);
            break;
        case Icon::Grow:
            RoundedRect(cr, -4, -3, 8, 6, 1);
            Outline(cr, 0xF0B060, 0.7);
            SetHex(cr, 0xFFFFFF);
            Arrow(cr, -5, 0, -1, 6);
            Arrow(cr, 5, 0, 1, 6);
            break;
        case Icon::Magnet:
            // Butt caps end the legs flat at y 6, level with the grey pole tips. The 5.5 ink
            // stroke under the 3.5 white one leaves 1 unit of outline on each side.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            cairo_move_to(cr, -5, 6);
            cairo_line_to(cr, -5, -1);
            cairo_arc(cr, 0, -1, 5, M_PI, 2 * M_PI);
            cairo_line_to(cr, 5, 6);
            SetHex(cr, kInk);
            cairo_set_line_width(cr, 5.5);
            cairo_stroke_preserve(cr);
            SetHex(cr, 0xFFFFFF);
            cairo_set_line_width(cr, 3.5);
            cairo_stroke(cr);
            cairo_rectangle(cr, -6.7, 3, 3.4, 3);
            cairo_rectangle(cr, 3.3, 3, 3.4, 3);
            SetHex(cr, 0xB8C0C8);
            cairo_fill(cr);
            break;
        case Icon::Snowflake:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (int i = 0; i < 3; ++i) {
                double a = i * M_PI / 3;
                cairo_move_to(cr, -7 * std::cos(a), -7 * std::sin(a));
                cairo_line_to(cr, 7 * std::cos(a), 7 * std::sin(a));
            }
            cairo_set_line_width(cr, 1.8);
            cairo_stroke(cr);
            break;
        case Icon::Descent:
            RoundedRect(cr, -10, -6, 8, 5, 1);
            RoundedRect(cr, 2, -6, 8, 5, 1);
            Outline(cr, 0xD9A35B, 0.7);
            SetHex(cr, 0xFFFFFF);
            cairo_move_to(cr, 0, 7);
            cairo_line_to(cr, -4, 1);
            cairo_line_to(cr, 4, 1);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Icon::UpArrow:
            Ellipse(cr, 0, 4, 3.5, 3.5);
            Outline(cr, 0xFFFFFF, 0.7);
            SetHex(cr, 0xFFFFFF);
            cairo_move_to(cr, 0, -8);
            cairo_line_to(cr, -5, -2);
            cairo_line_to(cr, 5, -2);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
    }
}

void Item(cairo_t* cr, int x, int y, uint32_t colour, Icon icon) {
    PowerUpCapsule(cr, x, y, colour, [icon](cairo_t* c) { DrawIcon(c, icon); });
}

// ---- power-up plates: a wooden sign naming the power-up ----

void Plate(cairo_t* cr, int y, const std::string& caption, uint32_t accent) {
    cairo_save(cr);
    cairo_rectangle(cr, 362, y, 122, 28);
    cairo_clip(cr);
    WoodBoard(cr, 362.5, y + 0.5, 121, 27, kWood, 700 + static_cast<uint32_t>(y), 6);
    for (int side = 0; side < 2; ++side) {
        // The dots are centred 8 in from each end, at 370 and 476. That leaves 99 between them for
        // the 84 given to the caption, which is centred at 423.
        double bx = side ? 362 + 114 : 362 + 8;
        Ellipse(cr, bx, y + 14, 3.5, 3.5);
        Outline(cr, accent, 0.8);
    }
    // Narrower than the gap between the dots, so that the outline clears them.
    TextFit(cr, caption, 362 + 61, y + 19.5, 13, 84, kCream, kInk, 2.5, false);
    cairo_restore(cr);
}

// ---- shells: a brass case turning once over 72 frames ----

void Shells(cairo_t* cr) {
    for (int k = 0; k < 72; ++k) {
        InCell(cr, (k % 12) * 14, 258 + (k / 12) * 14, 14, 14, [&](cairo_t* c) {
            // Steps of 5 degrees. The last frame is at 355, not 360, so the cycle returns to frame
            // 0 without showing a pose twice. Frame 30 is column 6 of row 2, in the cell at (84,
            // 286).
            cairo_rotate(c, 2 * M_PI * k / 72.0);
            RoundedRect(c, -2.6, -5.5, 5.2, 11, 1);
            cairo_pattern_t* g = cairo_pattern_create_linear(-2.6, 0, 2.6, 0);
            cairo_pattern_add_color_stop_rgb(g, 0, 0.6, 0.4, 0.1);
            cairo_pattern_add_color_stop_rgb(g, 0.4, 1.0, 0.85, 0.4);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.55, 0.35, 0.08);
            cairo_set_source(c, g);
            cairo_fill_preserve(c);
            cairo_pattern_destroy(g);
            SetHex(c, 0x4A3008);
            cairo_set_line_width(c, 0.8);
            cairo_stroke(c);
            // The wider rim tells one end of the case from the other. Its corners are about 6.4
            // from the centre, within the 7 that a 14-pixel cell allows, so no angle clips them.
            cairo_rectangle(c, -3.2, 4, 6.4, 1.5);
            SetHex(c, 0x8A6418);
            cairo_fill(c);
        });
    }
}

void DemoCaption(cairo_t* cr) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 350, 178, 61);
    cairo_clip(cr);
    // A sign on a post. Escape is the one key the demonstration takes: it ends the
    // show and goes back to the menu.
    cairo_rectangle(cr, 84, 400, 10, 11);
    FillVertical(cr, 400, 411, kWoodDark, Shade(kWoodDark, 0.7));
    // Drawn after the post, so that the board, reaching down to y 402, covers its top at 400.
    // Board, post and both texts share the centre line x 89.
    WoodBoard(cr, 6, 352, 166, 50, kWood, 808, 10);
    Text(cr, "DEMO", 89, 379, 24, Align::Centre, kGold, kInk, 4, true, true);
    TextFit(cr, "Esc: back to the menu", 89, 395, 11.5, 150, kCream, kInk, 2.5);
    cairo_restore(cr);
}

}  // namespace

// Draws the capsule in the 36 x 21 cell whose top-left corner is (x, y), then calls icon last, so
// that it lies over the gloss, with the origin at the cell's centre.
void PowerUpCapsule(cairo_t* cr, int x, int y, uint32_t colour,
                    const std::function<void(cairo_t*)>& icon) {
    InCell(cr, x, y, 36, 21, [&](cairo_t* c) {
        RoundedRect(c, -17, -9.5, 34, 19, 9.5);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, -9.5, 0, 9.5);
        auto stop = [&](double o, uint32_t col) {
            cairo_pattern_add_color_stop_rgb(g, o, ((col >> 16) & 255) / 255.0,
                                             ((col >> 8) & 255) / 255.0, (col & 255) / 255.0);
        };
        stop(0, Shade(colour, 1.45));
        stop(0.45, colour);
        stop(1, Shade(colour, 0.6));
        cairo_set_source(c, g);
        cairo_fill_preserve(c);
        cairo_pattern_destroy(g);
        SetHex(c, kInk);
        cairo_set_line_width(c, 1.2);
        cairo_stroke(c);
        RoundedRect(c, -13, -8, 26, 4, 2);
        SetHex(c, 0xFFFFFF, 0.45);
        cairo_fill(c);
        icon(c);
    });
}

void GenerateSpriteSheet(Output& out) {
    // The size is set by the outermost sprites: the plates end at x 362 + 122 = 484 and the
    // caption at y 350 + 61 = 411. Anything placed further out would be lost.
    Canvas c(484, 411);
    cairo_t* cr = c.cr();
    FruitRegion(cr, 0, 0, 5, 3, 31, 45, Pineapple, false);
    FruitRegion(cr, 155, 0, 5, 3, 26, 29, BananaFruit, true);
    FruitRegion(cr, 0, 135, 5, 3, 31, 31, Coconut, true);
    FruitRegion(cr, 155, 87, 3, 3, 27, 28, Mango, true);
    Strip(cr);
    Digits(cr);
    ShotSprite(cr);

    struct ItemCell {
        int x, y;
        uint32_t colour;
        Icon icon;
    };
    // Items use two columns of 36 x 21 cells at x 290 and 326, so the right one ends at 362, where
    // the plates begin. Rows are 21 apart.
    const ItemCell items[] = {
        {290, 0, 0xE03A3A, Icon::Heart},       {290, 21, 0x3A78C8, Icon::Snail},
        {326, 21, 0xF08A20, Icon::Bolt},       {290, 42, 0x707880, Icon::Bullet},
        {290, 63, 0xE8B820, Icon::Bomb},       {290, 84, 0x3FA040, Icon::BatMedium},
        {326, 84, 0x8A4AC8, Icon::Shrink},     {326, 105, 0xD03040, Icon::Magnet},
        {326, 126, 0x30B8E8, Icon::Snowflake}, {290, 147, 0x3FA040, Icon::BatLarge},
        {326, 168, 0x8A5A2E, Icon::Descent},   {326, 189, 0x3FA040, Icon::BatSmall},
        {290, 210, 0x8A4AC8, Icon::Grow},      {290, 231, 0x20A8A0, Icon::UpArrow},
    };
    for (const ItemCell& it : items) Item(cr, it.x, it.y, it.colour, it.icon);

    struct PlateRow {
        int y;
        const char* caption;
        uint32_t accent;
    };
    // Each accent repeats the colour of the matching item above, so change them as a pair:
    // 0xF08A20 serves both Icon::Bolt and FASTER BALLS. The Bomb and Descent items have no plate.
    // Rows are 28 apart, the plate height.
    const PlateRow plates[] = {
        {0, "FASTER BALLS", 0xF08A20}, {28, "SLOWER BALLS", 0x3A78C8},
        {56, "MAGNET", 0xD03040},      {84, "ANTI-GRAVITY", 0x20A8A0},
        {112, "LARGE BAT", 0x3FA040},  {140, "MEDIUM BAT", 0x3FA040},
        {168, "SMALL BAT", 0x3FA040},  {196, "GUN BAT", 0x707880},
        {224, "GROW", 0x8A4AC8},       {252, "SHRINK", 0x8A4AC8},
        {280, "BAT FREEZE", 0x30B8E8}, {308, "EXTRA LIFE", 0xE03A3A},
    };
    for (const PlateRow& p : plates) Plate(cr, p.y, p.caption, p.accent);
    Shells(cr);
    DemoCaption(cr);
    out.Bmp("data/sprites/bigplanche.bmp", c.Keyed());
}

}  // namespace pic
