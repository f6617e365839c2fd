// The five brick sheets planche1..5.bmp: every crate of the catalogue, whole
// in the first sheet and more cracked and splintered in each next one.
#include <cmath>
#include <string>

#include "game/level/brickcatalog.h"
#include "tools/datagen/pic_style.h"

namespace pic {
namespace {

// The drawing functions below work in one brick's own coordinates, 0 to kW across and 0 to kH
// down, because GenerateBrickSheets moves the origin to the cell before it calls DrawBrick.
// Nothing here scales the context, so line widths and offsets are in the same units as the cell
// size.
constexpr double kW = bricks::kCellWidth;
constexpr double kH = bricks::kCellHeight;

// A dark disc with a small light spot shifted up and to the left, so the head looks lit from that
// side.
void Nail(cairo_t* cr, double x, double y) {
    Ellipse(cr, x, y, 1.3, 1.3);
    SetHex(cr, 0x4A4A4A);
    cairo_fill(cr);
    Ellipse(cr, x - 0.3, y - 0.3, 0.5, 0.5);
    SetHex(cr, 0xC8C8C8);
    cairo_fill(cr);
}

// Built like Nail, but both tones are derived from base, so a rivet matches the metal it sits on.
// The light spot lies wholly inside the dark disc and leaves a dark rim around it.
void Rivet(cairo_t* cr, double x, double y, uint32_t base) {
    Ellipse(cr, x, y, 1.6, 1.6);
    SetHex(cr, Shade(base, 0.55));
    cairo_fill(cr);
    Ellipse(cr, x - 0.4, y - 0.4, 0.8, 0.8);
    SetHex(cr, Shade(base, 1.5));
    cairo_fill(cr);
}

// Also the base layer of BandedCrate and StrongBox, which draw their ironwork over it. The painted
// flag softens the grain and adds the highlight strip; the boards, brace and nails are the same
// either way. Equal seeds give equal grain, which keeps a crate recognisable from sheet to sheet.
void Crate(cairo_t* cr, uint32_t tint, bool painted, uint32_t seed) {
    // Frame boards and two planks with a diagonal brace.
    const uint32_t board = tint;
    RoundedRect(cr, 0.5, 0.5, kW - 1, kH - 1, 2);
    FillVertical(cr, 0, kH, Shade(board, 1.15), Shade(board, 0.85));
    Rng rng(seed);
    for (int i = 0; i < 5; ++i) {
        // Each grain line starts and ends at the same height; the two control points move by at
        // most 1, so it bows slightly without leaving its board.
        double y = rng.Uniform(3, kH - 3);
        cairo_move_to(cr, 2, y);
        cairo_curve_to(cr, 12, y + rng.Uniform(-1, 1), 26, y + rng.Uniform(-1, 1), kW - 2, y);
        SetHex(cr, Shade(board, painted ? 0.85 : 0.7), 0.55);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, 3, kH / 2);
    cairo_line_to(cr, kW - 3, kH / 2);
    SetHex(cr, Shade(board, 0.55));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Frame.
    cairo_rectangle(cr, 1.5, 1.5, kW - 3, kH - 3);
    // Centred on 1.5 and 2.2 wide, the stroke covers 0.4 to 2.6 from the cell's edge, so it stays
    // inside the clip.
    SetHex(cr, Shade(board, 0.62));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    cairo_move_to(cr, 4, kH - 4);
    cairo_line_to(cr, kW - 4, 4);
    SetHex(cr, Shade(board, 0.7));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The brace's lit edge: the same diagonal 0.8 higher, thin enough to stay within the 3 wide
    // stroke beneath it.
    cairo_move_to(cr, 4, kH - 4.8);
    cairo_line_to(cr, kW - 4, 3.2);
    SetHex(cr, Shade(board, 1.2), 0.7);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    if (painted) {  // a bright top highlight on the paint
        cairo_rectangle(cr, 3, 2.5, kW - 6, 1.2);
        SetHex(cr, 0xFFFFFF, 0.45);
        cairo_fill(cr);
    }
    // The nails come last so that the frame and the brace do not cover them.
    Nail(cr, 3.2, 3.2);
    Nail(cr, kW - 3.2, 3.2);
    Nail(cr, 3.2, kH - 3.2);
    Nail(cr, kW - 3.2, kH - 3.2);
}

// Three canes stacked to fill the height, tied by two ropes. It uses no random numbers, so bricks
// of this look differ before damage by tint alone.
void BambooCrate(cairo_t* cr, uint32_t tint) {
    for (int row = 0; row < 3; ++row) {
        double y = 0.5 + row * (kH - 1) / 3.0, h = (kH - 1) / 3.0;
        // A corner radius of half the height turns the ends into full half circles.
        RoundedRect(cr, 0.5, y, kW - 1, h, h / 2);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
        // Splits a 0xRRGGBB colour into the 0 to 1 channels cairo expects. The cane needs three
        // stops, with the brightest at 0.3 of its height, where FillVertical is given just two
        // colours.
        auto stop = [&](double o, uint32_t c) {
            cairo_pattern_add_color_stop_rgb(p, o, ((c >> 16) & 255) / 255.0,
                                             ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
        };
        stop(0, Shade(tint, 0.75));
        stop(0.3, Shade(tint, 1.3));
        stop(1, Shade(tint, 0.6));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        // The context holds its own reference to the pattern, so this one can be released while
        // the pattern is still the source.
        cairo_pattern_destroy(p);
        SetHex(cr, Shade(tint, 0.45));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        // The joints shift from row to row so that they do not line up: x 13 and 27 in the top
        // cane, 16 and 25 in the middle, 19 and 23 in the bottom one.
        for (double jx : {13.0 + row * 3, 27.0 - row * 2}) {
            cairo_rectangle(cr, jx, y + 0.5, 1.5, h - 1);
            SetHex(cr, Shade(tint, 0.5));
            cairo_fill(cr);
        }
    }
    // Rope ties.
    for (double rx : {5.0, kW - 7.0}) {
        cairo_rectangle(cr, rx, 0.5, 3, kH - 1);
        SetHex(cr, 0xC8A060);
        cairo_fill(cr);
        // The strands rise 1.5 across the rope and repeat every 3.2 down it. All six are gathered
        // in one path and stroked together after the loop.
        for (int k = 0; k < 6; ++k) {
            cairo_move_to(cr, rx, 2 + k * 3.2);
            cairo_line_to(cr, rx + 3, 0.5 + k * 3.2);
        }
        SetHex(cr, 0x7A5A28);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    }
}

void BandedCrate(cairo_t* cr, uint32_t tint, uint32_t seed, bool heavy) {
    Crate(cr, tint, false, seed);
    // Left edges of two bands 4 wide: one covers 9 to 13, the other kW - 13 to kW - 9, its mirror
    // image. The rivets at bx + 2 sit on the centre line.
    const double bands[] = {9, kW - 13};
    for (double bx : bands) {
        cairo_rectangle(cr, bx, 0.5, 4, kH - 1);
        FillVertical(cr, 0, kH, 0x9AA0A8, 0x4A5058);
        Rivet(cr, bx + 2, 4, 0x8A9098);
        Rivet(cr, bx + 2, kH - 4, 0x8A9098);
    }
    if (heavy) {  // heavier boxes get a horizontal band and a lock too
        cairo_rectangle(cr, 0.5, kH / 2 - 2, kW - 1, 4);
        FillVertical(cr, kH / 2 - 2, kH / 2 + 2, 0x9AA0A8, 0x4A5058);
        // The lock is drawn after the horizontal band, whose middle it covers; it is centred on
        // the cell, 7 wide and 9 high.
        RoundedRect(cr, kW / 2 - 3.5, kH / 2 - 4.5, 7, 9, 1.5);
        FillVertical(cr, kH / 2 - 4.5, kH / 2 + 4.5, 0xF2D060, 0xA87A20);
        Ellipse(cr, kW / 2, kH / 2 - 0.5, 1, 1);
        SetHex(cr, 0x3A2A10);
        cairo_fill(cr);
    }
}

// The strongbox is not needed to finish a level, so it must not pass for the heavy
// banded crate at a glance: an iron-framed chest with corner plates and a padlock.
void StrongBox(cairo_t* cr, uint32_t tint, uint32_t seed) {
    Crate(cr, tint, false, seed);
    const uint32_t iron = 0x6A7078;
    // The dark stroke is 4 wide around a line at 2, so it covers 0 to 4 and hides the crate's own
    // frame. The lighter stroke on the same line covers 1.4 to 2.6, leaving a dark edge on both
    // sides.
    cairo_rectangle(cr, 2, 2, kW - 4, kH - 4);
    SetHex(cr, Shade(iron, 0.55));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_rectangle(cr, 2, 2, kW - 4, kH - 4);
    SetHex(cr, Shade(iron, 1.25));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    for (int corner = 0; corner < 4; ++corner) {
        // The low bit of corner picks right over left and the next bit bottom over top, so 0 to 3
        // are top left, top right, bottom left and bottom right. The signs sx and sy point into
        // the cell, which lets one triangle serve all four.
        const double cx = corner % 2 ? kW - 0.5 : 0.5, cy = corner / 2 ? kH - 0.5 : 0.5;
        const double sx = corner % 2 ? -1 : 1, sy = corner / 2 ? -1 : 1;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + sx * 9, cy);
        cairo_line_to(cr, cx, cy + sy * 9);
        cairo_close_path(cr);
        // The gradient spans the whole cell, not the plate, so the upper plates come out lighter
        // than the lower ones.
        FillVertical(cr, 0, kH, Shade(iron, 1.4), Shade(iron, 0.7));
        Rivet(cr, cx + sx * 2.8, cy + sy * 2.8, iron);
    }
    // Padlock: the shackle above a brass body with a keyhole.
    cairo_new_sub_path(cr);
    // With y pointing down, the angles from pi to 2 pi run over the top, from the left end to the
    // right. The body drawn next covers the open ends.
    cairo_arc(cr, kW / 2, kH / 2 - 2, 3.2, M_PI, 2 * M_PI);
    SetHex(cr, 0x3A3A40);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    RoundedRect(cr, kW / 2 - 5, kH / 2 - 2, 10, 8, 1.5);
    FillVertical(cr, kH / 2 - 2, kH / 2 + 6, 0xF6D868, 0x9A6A18);
    RoundedRect(cr, kW / 2 - 5, kH / 2 - 2, 10, 8, 1.5);
    SetHex(cr, 0x4A3008);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // The round hole and the slot below it form one path, filled once as a single keyhole.
    Ellipse(cr, kW / 2, kH / 2 + 1, 1.2, 1.2);
    cairo_rectangle(cr, kW / 2 - 0.5, kH / 2 + 1, 1, 3);
    SetHex(cr, 0x2A1A05);
    cairo_fill(cr);
}

void MetalCrate(cairo_t* cr, uint32_t tint, bool riveted) {
    RoundedRect(cr, 0.5, 0.5, kW - 1, kH - 1, 2);
    // The gradient runs diagonally. The quick rise from 1.0 to 1.25 between stops 0.45 and 0.55
    // reads as a band of reflected light.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, kW * 0.6, kH * 1.2);
    auto stop = [&](double o, uint32_t c) {
        cairo_pattern_add_color_stop_rgb(p, o, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                                         (c & 255) / 255.0);
    };
    stop(0, Shade(tint, 1.35));
    stop(0.45, Shade(tint, 1.0));
    stop(0.55, Shade(tint, 1.25));
    stop(1, Shade(tint, 0.7));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetHex(cr, Shade(tint, 0.4));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Raised inner plate with an embossed cross.
    cairo_rectangle(cr, 4.5, 4.5, kW - 9, kH - 9);
    SetHex(cr, Shade(tint, 0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_move_to(cr, 5, 5);
    cairo_line_to(cr, kW - 5, kH - 5);
    cairo_move_to(cr, kW - 5, 5);
    cairo_line_to(cr, 5, kH - 5);
    SetHex(cr, Shade(tint, 0.75));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    Rivet(cr, 2.8, 2.8, tint);
    Rivet(cr, kW - 2.8, 2.8, tint);
    Rivet(cr, 2.8, kH - 2.8, tint);
    Rivet(cr, kW - 2.8, kH - 2.8, tint);
    if (riveted) {
        // Stopping short of kW - 6 keeps the row clear of the corner rivet: with radius 1.6, a
        // rivet centred there would reach kW - 4.4, exactly where the one at kW - 2.8 begins.
        for (double rx = 9; rx < kW - 6; rx += 7.3) {
            Rivet(cr, rx, 2.8, tint);
            Rivet(cr, rx, kH - 2.8, tint);
        }
    }
}

void StoneBlock(cairo_t* cr, uint32_t tint) {
    RoundedRect(cr, 0.5, 0.5, kW - 1, kH - 1, 3);
    FillVertical(cr, 0, kH, Shade(tint, 1.2), Shade(tint, 0.75));
    // A fixed seed, unlike the crates' seed by type, so stone blocks differ by tint alone.
    Rng rng(99);
    for (int i = 0; i < 14; ++i) {
        Ellipse(cr, rng.Uniform(3, kW - 3), rng.Uniform(3, kH - 3), rng.Uniform(0.5, 1.5),
                rng.Uniform(0.5, 1.2));
        SetHex(cr, Shade(tint, rng.Uniform(0.6, 1.3)), 0.6);
        cairo_fill(cr);
    }
    // A carved tiki face: eyes, nose, grin.
    SetHex(cr, Shade(tint, 0.45));
    // The eyes mirror each other, at 10 to 17 and kW - 17 to kW - 10. The dark source colour set
    // above stays in force for the nose and mouth too.
    RoundedRect(cr, 10, 5, 7, 4, 1.5);
    RoundedRect(cr, kW - 17, 5, 7, 4, 1.5);
    cairo_fill(cr);
    cairo_rectangle(cr, kW / 2 - 1.5, 6, 3, 6);
    cairo_fill(cr);
    RoundedRect(cr, 11, 13, kW - 22, 4, 2);
    cairo_fill(cr);
    SetHex(cr, Shade(tint, 1.35));
    // Five teeth, the first starting at 12.5 and the last ending at 27.3, collected in one path
    // for the single fill below.
    for (int t = 0; t < 5; ++t) cairo_rectangle(cr, 12.5 + t * 3.4, 13.5, 1.2, 3);
    cairo_fill(cr);
    RoundedRect(cr, 0.5, 0.5, kW - 1, kH - 1, 3);
    SetHex(cr, Shade(tint, 0.4));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// Damage: cracks and splinters accumulate, then corners break away.
void Damage(cairo_t* cr, int damage, bool metal, uint32_t tint, uint32_t seed) {
    // The first sheet passes 0 and gets the brick untouched.
    if (damage <= 0) return;
    // Derived from the brick's seed but a different sequence from the grain: type 0 has seed 500
    // and starts this one at 3503. The damage level is left out on purpose, since earlier marks
    // must come back on later sheets.
    Rng rng(seed * 7 + 3);
    // Two marks per level: 2, 4, 6 and 8 for damage 1 to 4. The loop below ends at 8, so a higher
    // level would add no more.
    const int cracks = damage * 2;
    for (int i = 0; i < 8; ++i) {
        double x = rng.Uniform(5, kW - 5), y = rng.Uniform(3, kH - 3);
        double ang = rng.Uniform(0, 2 * M_PI);
        int segs = rng.Int(3, 5);
        double len = rng.Uniform(2.5, 4.5);
        double dents[3] = {rng.Uniform(3, kW - 3), rng.Uniform(3, kH - 3), rng.Uniform(2, 4)};
        double rust[2] = {rng.Uniform(4, kW - 4), rng.Uniform(4, kH - 4)};
        // This test must stay below the draws above. Every mark takes its numbers whether shown or
        // not, and the marks before it draw the same amount at each level, so mark 0 on the second
        // sheet returns in the same place on the third.
        if (i >= cracks) continue;
        if (metal) {
            // A dent with a scratch.
            Ellipse(cr, dents[0], dents[1], dents[2], dents[2] * 0.7);
            // The shadow fades to nothing at the rim and is strongest a little up and to the left
            // of the centre, which makes the dent look hollow.
            cairo_pattern_t* g = cairo_pattern_create_radial(dents[0] - 1, dents[1] - 1, 0.5,
                                                             dents[0], dents[1], dents[2]);
            cairo_pattern_add_color_stop_rgba(g, 0, 0.1, 0.1, 0.12, 0.55);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.1, 0.12, 0);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + std::cos(ang) * len * 2.5, y + std::sin(ang) * len * 1.2);
            SetHex(cr, 0xF0F4F8, 0.8);
            cairo_set_line_width(cr, 0.7);
            cairo_stroke(cr);
            // Even marks only, so three spots at damage 3 and four at damage 4.
            if (damage >= 3 && i % 2 == 0) {  // rust spots on a battered box
                Ellipse(cr, rust[0], rust[1], 1.8, 1.3);
                SetHex(cr, 0xA0522D, 0.7);
                cairo_fill(cr);
            }
            continue;
        }
        cairo_move_to(cr, x, y);
        // The crack is a random walk: each step turns by at most 0.9 radians from the last, and
        // vertical travel is flattened to 0.7. It may run past the brick's edge, where the
        // caller's clip cuts it off.
        for (int s = 0; s < segs; ++s) {
            ang += rng.Uniform(-0.9, 0.9);
            x += std::cos(ang) * len;
            y += std::sin(ang) * len * 0.7;
            cairo_line_to(cr, x, y);
        }
        SetHex(cr, 0x24140A);
        // Old cracks widen as new ones appear, from 0.95 at damage 1 to 1.7 at damage 4.
        cairo_set_line_width(cr, 0.7 + 0.25 * damage);
        cairo_stroke(cr);
        // Splinter highlights beside the crack.
        cairo_move_to(cr, x + 1, y - 1);
        // Here x, y and ang hold the values of the last step, so the splinter starts beside the
        // crack's end and follows its final direction.
        cairo_line_to(cr, x + 1 + std::cos(ang) * 3, y - 1 + std::sin(ang) * 2);
        SetHex(cr, Shade(tint, 1.5), 0.9);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    if (damage >= 3) {
        // Knocked-off corners: cut to transparent so the splintered edge shows.
        cairo_save(cr);
        // CLEAR erases the pixels under the path whatever the source colour. The surrounding save
        // and restore bring back the normal operator for later drawing.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        // Metal loses one corner at damage 3 and two at 4; the other looks lose two and then
        // three.
        int corners = metal ? damage - 2 : damage - 1;
        // Opposite corners go first: top left, bottom right, top right, bottom left.
        const double cx[] = {0, kW, kW, 0}, cy[] = {0, kH, 0, kH};
        for (int k = 0; k < corners && k < 4; ++k) {
            double sx = cx[k] == 0 ? 1 : -1, sy = cy[k] == 0 ? 1 : -1;
            double a = rng.Uniform(4, 7), b = rng.Uniform(3, 5);
            cairo_move_to(cr, cx[k], cy[k]);
            cairo_line_to(cr, cx[k] + sx * a, cy[k]);
            cairo_line_to(cr, cx[k] + sx * a * 0.5, cy[k] + sy * b * 0.4);
            cairo_line_to(cr, cx[k] + sx * a * 0.3, cy[k] + sy * b * 0.8);
            cairo_line_to(cr, cx[k], cy[k] + sy * b);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    if (damage >= 4 && !metal) {
        // A darker, weathered look on the last sheet.
        cairo_save(cr);
        // ATOP tints only what is already painted, so the corners cut above stay transparent. The
        // default operator would lay a faint brown over them.
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_rectangle(cr, 0, 0, kW, kH);
        SetHex(cr, 0x2A1A0A, 0.18);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void DrawBrick(cairo_t* cr, int type, int damage) {
    // The type indexes the table unchecked, so it must lie between 0 and kTypeCount - 1.
    const bricks::BrickType& t = bricks::kTypes[type];
    // One seed per type, the same on all sheets, keeps a brick's grain and cracks in place as it
    // wears.
    const uint32_t seed = 500 + static_cast<uint32_t>(type);
    // Unbreakable blocks never take damage, so they look the same in every sheet.
    if (t.strength >= 999) damage = 0;
    switch (t.look) {
        case bricks::Look::Wood:
            Crate(cr, t.colour, false, seed);
            break;
        case bricks::Look::Painted:
            Crate(cr, t.colour, true, seed);
            break;
        case bricks::Look::Bamboo:
            BambooCrate(cr, t.colour);
            break;
        case bricks::Look::Banded:
            // Strength splits the banded look three ways: below 60 a plain banded crate, from 60
            // to below 100 the heavy one with a lock, from 100 the strongbox.
            if (t.strength >= 100)
                StrongBox(cr, t.colour, seed);
            else
                BandedCrate(cr, t.colour, seed, t.strength >= 60);
            break;
        case bricks::Look::Metal:
            MetalCrate(cr, t.colour, t.strength >= 950);
            break;
        case bricks::Look::Stone:
            StoneBlock(cr, t.colour);
            break;
    }
    // Damage goes on last, over the finished brick, so that cracks cross the bands and cut corners
    // remove every layer.
    Damage(cr, damage, t.look == bricks::Look::Metal, t.colour, seed);
}

}  // namespace

// The sheet index is the damage level, so planche1 holds damage 0 and planche5 damage 4. A type
// occupies the same cell in all five.
void GenerateBrickSheets(Output& out) {
    for (int sheet = 0; sheet < 5; ++sheet) {
        Canvas c(bricks::kSheetWidth, bricks::kSheetHeight);
        for (int type = 0; type < bricks::kTypeCount; ++type) {
            // Each brick on its own group so that cut corners clear only its cell.
            cairo_t* cr = c.cr();
            // A clip can only shrink, so without the save and restore the second brick would be
            // clipped to the first one's cell and vanish. They also undo the translation.
            cairo_save(cr);
            cairo_rectangle(cr, bricks::CellLeft(type), bricks::CellTop(type), kW, kH);
            cairo_clip(cr);
            // Moved after clipping, because the clip rectangle is given in sheet coordinates.
            cairo_translate(cr, bricks::CellLeft(type), bricks::CellTop(type));
            DrawBrick(cr, type, sheet);
            cairo_restore(cr);
        }
        out.Bmp("data/levels/bricks/planche" + std::to_string(sheet + 1) + ".bmp", c.Keyed());
    }
}

}  // namespace pic
