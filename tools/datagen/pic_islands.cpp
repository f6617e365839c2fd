// The island backdrops of play (island1..8.bmp, beach.bmp) with the carved
// score panel, the transition panel (bpanel.bmp) and the grass (herbe.bmp).
#include <cmath>
#include <string>

#include "tools/datagen/pic_style.h"

namespace pic {
namespace {

// One look of the seascape, with colours as 0xRRGGBB and positions in the 800 x 600 scene that
// DrawSeascape scales. MoodFor fills it by position, so the order of the fields must match its
// lists.
struct Mood {
    uint32_t skyTop, skyHorizon, seaFar, seaNear, sun, islandGreen, sand;
    // The horizon is the y where the sea begins; the islands, the boats and the upper limit of the
    // sparkles are all placed from it.
    double sunX, sunY, horizon;
};

// Eight times of day and weathers, all sunny and bright enough for crates to
// stand out against the sky.
Mood MoodFor(int v) {
    // The remainder chooses just the colours, the sun and the horizon. The scene's features test
    // the variant itself, so 10 would take the mood of 1 without its hut or sailboat. The beach's
    // 0 lands in the default.
    switch (v % 9) {
        case 1:
            return {0x3FA9F5, 0xBDEBFF, 0x16A4C4, 0x52DCE0, 0xFFF3A0,
                    0x3DAA3A, 0xF4DB9C, 650,      90,       300};
        case 2:
            return {0x5AB8F0, 0xFFE0B8, 0x1595B8, 0x4AD0D8, 0xFFD070,
                    0x4BB04A, 0xF6D590, 260,      120,      290};
        case 3:
            return {0x2E8FE0, 0xA8E4FF, 0x0F8FB8, 0x3FD0D0, 0xFFFFC0,
                    0x2F9A3A, 0xEED49A, 460,      70,       310};
        case 4:
            return {0xF08A5A, 0xFFD99A, 0x2C8CB0, 0x5AC8C8, 0xFFF0A0,
                    0x4A9A3A, 0xF2C890, 560,      220,      300};
        case 5:
            return {0x48B0E8, 0xD8F4FF, 0x18B0B8, 0x6AE8D8, 0xFFFFD0,
                    0x5AC04A, 0xFAE6B0, 330,      80,       280};
        case 6:
            return {0x7A6AD8, 0xFFB0A0, 0x2A7AB0, 0x4AB8C8, 0xFFE090,
                    0x3A8A4A, 0xE8C890, 700,      200,      305};
        case 7:
            return {0x38A0F0, 0xC8F0FF, 0x0E9AC0, 0x48E0E0, 0xFFF8B0,
                    0x38A848, 0xF0DCA0, 220,      60,       320};
        case 8:
            return {0x50C0E8, 0xFFF0C8, 0x14A8B8, 0x58E0C8, 0xFFE888,
                    0x46B03C, 0xF6DEA4, 600,      140,      295};
        default:
            return {0x49B4F2, 0xCFF2FF, 0x12A8C8, 0x5ADFE0, 0xFFF6B0,
                    0x40AC3C, 0xF4DA9C, 500,      100,      300};
    }
}

// The offsets and radii of the puffs are in units of s, so a cloud reaches from x - 1.5 s to x +
// 3.35 s; with s 20 that is 30 to the left and 67 to the right.
void Cloud(cairo_t* cr, double x, double y, double s) {
    const double puffs[][3] = {{0, 0, 1},        {0.9, -0.35, 1.1}, {1.9, 0, 0.95},
                               {1.0, 0.25, 1.0}, {-0.8, 0.2, 0.7},  {2.7, 0.25, 0.65}};
    // The puffs are gathered into one path and filled once; filled one by one, the slightly clear
    // white would show denser where they overlap.
    for (const auto& p : puffs) Ellipse(cr, x + p[0] * s, y + p[1] * s, p[2] * s, p[2] * s * 0.8);
    SetHex(cr, 0xFFFFFF, 0.92);
    cairo_fill(cr);
    Ellipse(cr, x + 1.0 * s, y + 0.55 * s, 2.2 * s, 0.35 * s);
    SetHex(cr, 0xDDEEF8, 0.6);
    cairo_fill(cr);
}

// The point (x, y) is the middle of the hull's top edge: the hull goes 6 s down and the mast 26 s
// up. The sail colour is for the larger right sail, the left one being white.
void Sailboat(cairo_t* cr, double x, double y, double s, uint32_t sail) {
    cairo_move_to(cr, x - 14 * s, y);
    cairo_line_to(cr, x + 14 * s, y);
    cairo_line_to(cr, x + 10 * s, y + 6 * s);
    cairo_line_to(cr, x - 10 * s, y + 6 * s);
    cairo_close_path(cr);
    SetHex(cr, 0x8A4A22);
    cairo_fill(cr);
    cairo_rectangle(cr, x - 0.8 * s, y - 26 * s, 1.6 * s, 26 * s);
    SetHex(cr, 0x5A3A1E);
    cairo_fill(cr);
    cairo_move_to(cr, x + 1.5 * s, y - 25 * s);
    cairo_curve_to(cr, x + 14 * s, y - 16 * s, x + 14 * s, y - 8 * s, x + 12 * s, y - 2 * s);
    cairo_line_to(cr, x + 1.5 * s, y - 2 * s);
    cairo_close_path(cr);
    SetHex(cr, sail);
    cairo_fill(cr);
    cairo_move_to(cr, x - 1.5 * s, y - 20 * s);
    cairo_line_to(cr, x - 10 * s, y - 3 * s);
    cairo_line_to(cr, x - 1.5 * s, y - 3 * s);
    cairo_close_path(cr);
    SetHex(cr, 0xFFFFFF);
    cairo_fill(cr);
}

// The tower stands 6 above base, and the lamp room and roof add 20 over h, so the tip is at base -
// h - 26. MainIsland's call with h 70 and base hz + 14 puts it 82 above the horizon.
void Lighthouse(cairo_t* cr, double x, double base, double h) {
    // Rocks, then a striped tower with a lamp room.
    for (int i = 0; i < 5; ++i) {
        Ellipse(cr, x - 30 + i * 15, base - 4 + (i % 2) * 3, 16, 10);
        SetHex(cr, Mix(0x7A7A80, 0x9A9088, i / 4.0));
        cairo_fill(cr);
    }
    const double w0 = 13, w1 = 8;
    for (int band = 0; band < 5; ++band) {
        // Each band is a slice of one taper from half-width 13 to 8, and neighbours share an edge,
        // so no gap shows. With h 70 the lowest goes from 13 to 12 over 14 units.
        double t0 = band / 5.0, t1 = (band + 1) / 5.0;
        double y0 = base - 6 - h * t0, y1 = base - 6 - h * t1;
        double a0 = w0 + (w1 - w0) * t0, a1 = w0 + (w1 - w0) * t1;
        cairo_move_to(cr, x - a0, y0);
        cairo_line_to(cr, x + a0, y0);
        cairo_line_to(cr, x + a1, y1);
        cairo_line_to(cr, x - a1, y1);
        cairo_close_path(cr);
        SetHex(cr, band % 2 ? 0xFFFFFF : 0xE0402F);
        cairo_fill(cr);
    }
    double top = base - 6 - h;
    cairo_rectangle(cr, x - 7, top - 10, 14, 10);
    SetHex(cr, 0xFFE98A);
    cairo_fill(cr);
    cairo_move_to(cr, x - 10, top - 10);
    cairo_line_to(cr, x, top - 20);
    cairo_line_to(cr, x + 10, top - 10);
    cairo_close_path(cr);
    SetHex(cr, 0xB0302A);
    cairo_fill(cr);
    // The beam starts as a point in the lamp room and opens to 26 units high at 70 to the left.
    cairo_move_to(cr, x, top - 5);
    cairo_line_to(cr, x - 70, top - 18);
    cairo_line_to(cr, x - 70, top + 8);
    cairo_close_path(cr);
    SetHex(cr, 0xFFF4B0, 0.35);
    cairo_fill(cr);
}

// A single outline runs up the outer side, over the crown 72 above base and back along the inner
// curve. The opening lies outside the path, so the sea already painted shows through it.
void RockArch(cairo_t* cr, double x, double base) {
    cairo_move_to(cr, x - 50, base + 4);
    cairo_curve_to(cr, x - 52, base - 40, x - 30, base - 70, x, base - 72);
    cairo_curve_to(cr, x + 32, base - 70, x + 52, base - 40, x + 48, base + 4);
    cairo_line_to(cr, x + 26, base + 4);
    cairo_curve_to(cr, x + 24, base - 30, x - 22, base - 32, x - 26, base + 4);
    cairo_close_path(cr);
    FillVertical(cr, base - 72, base + 4, 0xB8A890, 0x7A6A58);
    cairo_move_to(cr, x - 36, base - 60);
    cairo_curve_to(cr, x - 10, base - 82, x + 20, base - 80, x + 38, base - 58);
    SetHex(cr, 0x4AA83A);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

// The lowest gull is 120 above the horizon, so hz must stay well over 160 for the range to hold;
// the smallest horizon, 280, gives y 40 to 160.
void Gulls(cairo_t* cr, Rng& rng, double hz) {
    for (int i = 0; i < 4; ++i) {
        double x = rng.Uniform(200, 760), y = rng.Uniform(40, hz - 120), s = rng.Uniform(4, 7);
        cairo_move_to(cr, x - s, y);
        cairo_curve_to(cr, x - s * 0.5, y - s * 0.6, x - s * 0.2, y - s * 0.4, x, y);
        cairo_curve_to(cr, x + s * 0.2, y - s * 0.4, x + s * 0.5, y - s * 0.6, x + s, y);
        SetHex(cr, 0x3A4A5A);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
}

// The body is the sliver between two arcs that meet at the tail, (x - 18 s, y), with the nose
// slightly higher on the right.
void Dolphin(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x - 18 * s, y);
    cairo_curve_to(cr, x - 10 * s, y - 16 * s, x + 10 * s, y - 16 * s, x + 18 * s, y - 2 * s);
    cairo_curve_to(cr, x + 10 * s, y - 9 * s, x - 8 * s, y - 9 * s, x - 18 * s, y);
    cairo_close_path(cr);
    SetHex(cr, 0x5A7A9A);
    cairo_fill(cr);
    cairo_move_to(cr, x - 2 * s, y - 11 * s);
    cairo_line_to(cr, x + 2 * s, y - 17 * s);
    cairo_line_to(cr, x + 4 * s, y - 11 * s);
    cairo_close_path(cr);
    // Filling clears the path but keeps the colour, so the fin takes the body's.
    cairo_fill(cr);
}

// The main island of the view: its shape depends on the variant.
void MainIsland(cairo_t* cr, const Mood& m, int v, Rng& rng) {
    const double hz = m.horizon;
    // Odd variants sit to the right and even ones in the middle, with 3 and 6 moved further right.
    double cx = (v % 2) ? 560 : 400;
    if (v == 3 || v == 6) cx = 640;
    // Runs from 180 for variants 0, 4 and 8 to 255 for 3 and 7; nearly all that follows is placed
    // as a share of it.
    double width = 180 + 25 * (v % 4);
    // Sand ring.
    Ellipse(cr, cx, hz + 12, width * 0.62, 14);
    SetHex(cr, m.sand);
    cairo_fill(cr);
    // Hill or volcano or twin peaks.
    cairo_new_path(cr);
    // Every branch below starts from this left foot and must end at the right one, (cx + width *
    // 0.55, hz + 10), so that closing the path gives a level base.
    cairo_move_to(cr, cx - width * 0.55, hz + 10);
    if (v == 2) {  // volcano with a plume
        // The crater is a flat edge 32 wide at hz - 110; the glowing ellipse drawn later lies over
        // it.
        cairo_curve_to(cr, cx - width * 0.3, hz - 20, cx - 30, hz - 95, cx - 16, hz - 110);
        cairo_line_to(cr, cx + 16, hz - 110);
        cairo_curve_to(cr, cx + 30, hz - 95, cx + width * 0.3, hz - 20, cx + width * 0.55, hz + 10);
    } else if (v == 4 || v == 8) {  // twin peaks
        cairo_curve_to(cr, cx - width * 0.4, hz - 60, cx - width * 0.25, hz - 95, cx - width * 0.15,
                       hz - 90);
        cairo_curve_to(cr, cx - 10, hz - 50, cx + 10, hz - 55, cx + width * 0.15, hz - 70);
        cairo_curve_to(cr, cx + width * 0.3, hz - 80, cx + width * 0.45, hz - 30, cx + width * 0.55,
                       hz + 10);
    } else if (v == 5) {  // low atoll
        cairo_curve_to(cr, cx - width * 0.3, hz - 12, cx + width * 0.3, hz - 12, cx + width * 0.55,
                       hz + 10);
    } else {
        // Of variants 0 to 8, those that come here have v % 3 of 0 or 1, so the left shoulder is
        // pulled towards hz - 50 or hz - 60.
        cairo_curve_to(cr, cx - width * 0.35, hz - 50 - 10 * (v % 3), cx + width * 0.1, hz - 80,
                       cx + width * 0.25, hz - 60);
        cairo_curve_to(cr, cx + width * 0.4, hz - 40, cx + width * 0.5, hz - 5, cx + width * 0.55,
                       hz + 10);
    }
    cairo_close_path(cr);
    // The gradient spans the volcano's full height for every shape, so the low atoll shows just
    // the dark end of it.
    FillVertical(cr, hz - 110, hz + 10, Shade(m.islandGreen, 1.15), Shade(m.islandGreen, 0.7));
    if (v == 2) {
        Ellipse(cr, cx, hz - 112, 16, 4);
        SetHex(cr, 0xE85A2A);
        cairo_fill(cr);
        // Each puff is 14 further right and 14 higher than the last, larger and fainter, from 0.85
        // down to 0.45.
        for (int i = 0; i < 5; ++i) {
            Ellipse(cr, cx + 10 + i * 14, hz - 125 - i * 14, 9 + i * 3, 7 + i * 2);
            SetHex(cr, 0xF2F2F2, 0.85 - i * 0.1);
            cairo_fill(cr);
        }
    }
    // Stands off the left end of the sand, at x 497 for this variant, so the beam points over open
    // sea.
    if (v == 6) Lighthouse(cr, cx - width * 0.62, hz + 14, 70);
    if (v == 7) {  // a waterfall down the hill
        cairo_rectangle(cr, cx + 10, hz - 62, 9, 66);
        FillVertical(cr, hz - 62, hz + 4, 0xE8FBFF, 0x9EE6F5);
    }
    // Palms on the shore.
    int palms = 2 + v % 3;
    for (int i = 0; i < palms; ++i) {
        // Each palm gets an equal slot over 0.9 of the width and up to 10 of drift. For variant 1,
        // three slots of 61.5 put the middles at cx - 61.5, cx and cx + 61.5.
        double px = cx - width * 0.45 + (i + 0.5) * width * 0.9 / palms + rng.Uniform(-10, 10);
        // The last draw seeds the palm itself, so that the trees of one island differ.
        PalmTree(cr, px, hz + 10, rng.Uniform(45, 70), rng.Uniform(-0.5, 0.5),
                 Shade(m.islandGreen, 0.95), 0x9A6A3A, rng.Next());
    }
    if (v == 1 || v == 8) {  // a hut on stilts
        double hx = cx - width * 0.2;
        cairo_rectangle(cr, hx - 14, hz - 12, 28, 16);
        SetHex(cr, 0xB07A40);
        cairo_fill(cr);
        // The roof comes after the walls and covers their top 2 units.
        cairo_move_to(cr, hx - 20, hz - 10);
        cairo_line_to(cr, hx, hz - 30);
        cairo_line_to(cr, hx + 20, hz - 10);
        cairo_close_path(cr);
        SetHex(cr, 0xD8B060);
        cairo_fill(cr);
        cairo_rectangle(cr, hx - 4, hz - 6, 8, 10);
        SetHex(cr, 0x5A3A1E);
        cairo_fill(cr);
    }
}

void Sparkles(cairo_t* cr, double y0, double y1, Rng& rng, int count) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        double y = rng.Uniform(y0, y1);
        // Nearness, from 0 at y0 to 1 at y1: strokes grow from 4 to 18 long and from 0.8 to 2
        // thick towards the viewer. y1 must differ from y0 or this divides by zero.
        double t = (y - y0) / (y1 - y0);
        double x = rng.Uniform(0, 800), len = 4 + 14 * t;
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + len * 0.3, y - 1.5, x + len * 0.7, y + 1.5, x + len, y);
        SetHex(cr, 0xFFFFFF, 0.35 + 0.3 * rng.Uniform(0, 1));
        cairo_set_line_width(cr, 0.8 + 1.2 * t);
        cairo_stroke(cr);
    }
}

void Starfish(cairo_t* cr, double x, double y, double r, double a, uint32_t colour) {
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart alternate between the tip radius and 0.45 of it, which makes
        // five arms; the 0.7 on y flattens the star as if it lay on the sand.
        double rr = (i % 2) ? r * 0.45 : r;
        double ang = a + i * M_PI / 5;
        // With the path just emptied, cairo takes the first line as a move, so no start point is
        // needed.
        cairo_line_to(cr, x + rr * std::cos(ang), y + rr * std::sin(ang) * 0.7);
    }
    cairo_close_path(cr);
    SetHex(cr, colour);
    cairo_fill_preserve(cr);
    SetHex(cr, Shade(colour, 0.6));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

}  // namespace

void DrawSeascape(cairo_t* cr, double x, double y, double w, double h, int variant) {
    const Mood m = MoodFor(variant);
    // One generator feeds the whole scene, seeded by the variant. A draw added or removed anywhere
    // shifts everything random after it.
    Rng rng(1000 + variant);
    cairo_save(cr);
    // The clip is set in the caller's coordinates, then the 800 x 600 scene is moved and scaled
    // into it: a 400 x 300 target halves everything. The restore at the end undoes all three.
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / 800.0, h / 600.0);
    const double hz = m.horizon;
    // Sky and sun.
    cairo_rectangle(cr, 0, 0, 800, hz + 1);
    // The sky's rectangle goes one unit below the horizon, under the sea, so no seam opens between
    // them when the scene is scaled.
    FillVertical(cr, 0, hz, m.skyTop, m.skyHorizon);
    cairo_pattern_t* glow = cairo_pattern_create_radial(m.sunX, m.sunY, 10, m.sunX, m.sunY, 120);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.85, 0.8);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 0.85, 0);
    cairo_set_source(cr, glow);
    cairo_rectangle(cr, 0, 0, 800, hz);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    Ellipse(cr, m.sunX, m.sunY, 34, 34);
    SetHex(cr, m.sun);
    cairo_fill(cr);
    for (int i = 0; i < 5; ++i) {
        Cloud(cr, rng.Uniform(-20, 760), rng.Uniform(30, hz - 90), rng.Uniform(14, 26));
    }
    // Far islands on the horizon.
    for (int i = 0; i < 3; ++i) {
        double fx = rng.Uniform(0, 800), fw = rng.Uniform(40, 110);
        // Centred just below the horizon and drawn before the sea, which covers the lower half and
        // leaves a hump.
        Ellipse(cr, fx, hz + 2, fw, rng.Uniform(8, 20));
        SetHex(cr, Mix(m.skyHorizon, m.islandGreen, 0.35));
        cairo_fill(cr);
    }
    // Sea.
    cairo_rectangle(cr, 0, hz, 800, 600 - hz);
    // The near colour is reached at 560 though the sea is painted to 600; the beach hides the
    // lowest part.
    FillVertical(cr, hz, 560, m.seaFar, m.seaNear);
    // Comes after the sea, as the sand and the foot of the hill reach below the horizon.
    MainIsland(cr, m, variant, rng);
    // Something different out at sea or in the sky on each island.
    if (variant == 1 || variant == 4 || variant == 8) {
        Sailboat(cr, variant == 4 ? 300 : 260, hz + 40, 1.2, variant == 4 ? 0xF0A040 : 0xE8503A);
    }
    if (variant == 3) RockArch(cr, 300, hz + 30);
    if (variant == 5 || variant == 0) Gulls(cr, rng, hz);
    if (variant == 7) {
        Dolphin(cr, 280, hz + 60, 1.1);
        Dolphin(cr, 330, hz + 75, 0.8);
    }
    if (variant == 2 || variant == 6) Gulls(cr, rng, hz);
    // Drawn before the beach, which then covers the strokes that stray over the water's edge.
    Sparkles(cr, hz + 6, 470, rng, 90);
    // Beach in the foreground, with foam at the water's edge.
    cairo_new_path(cr);
    // Shifts the shore by up to 10 either way from one variant to the next: variant 1 gives about
    // 487.6.
    double by = 478 + 10 * std::sin(variant * 1.3);
    cairo_move_to(cr, 0, by + 12);
    cairo_curve_to(cr, 220, by - 14, 480, by + 22, 800, by - 4);
    cairo_line_to(cr, 800, 600);
    cairo_line_to(cr, 0, 600);
    cairo_close_path(cr);
    // The fill uses up the path, so a copy is kept for the foam and freed after its stroke.
    cairo_path_t* shore = cairo_copy_path(cr);
    FillVertical(cr, by - 14, 600, Shade(m.sand, 1.06), Shade(m.sand, 0.86));
    cairo_new_path(cr);
    cairo_append_path(cr, shore);
    SetHex(cr, 0xFFFFFF, 0.85);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_path_destroy(shore);
    // The shore's curve again, 8 lower, as a darker line in the sand.
    cairo_move_to(cr, 0, by + 20);
    cairo_curve_to(cr, 220, by - 6, 480, by + 30, 800, by + 4);
    SetHex(cr, Shade(m.sand, 0.8), 0.5);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Pebbles, shells and starfish.
    for (int i = 0; i < 40; ++i) {
        Ellipse(cr, rng.Uniform(0, 800), rng.Uniform(by + 25, 600), rng.Uniform(1, 2.5),
                rng.Uniform(0.8, 1.6));
        SetHex(cr, Shade(m.sand, rng.Uniform(0.65, 0.85)));
        cairo_fill(cr);
    }
    Starfish(cr, rng.Uniform(560, 760), rng.Uniform(548, 590), 8, rng.Uniform(0, 1), 0xF07050);
    Starfish(cr, rng.Uniform(300, 500), rng.Uniform(552, 592), 6, rng.Uniform(0, 1), 0xF0A040);
    cairo_restore(cr);
}

// The shading runs across the pole, so vertical must say which side is the long one.
void Bamboo(cairo_t* cr, double x, double y, double w, double h, bool vertical) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_pattern_t* p = vertical ? cairo_pattern_create_linear(x, 0, x + w, 0)
                                  : cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.5, 0.18);
    cairo_pattern_add_color_stop_rgb(p, 0.35, 0.93, 0.88, 0.5);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.5, 0.45, 0.15);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    double len = vertical ? h : w;
    // Joints start half a step in and repeat every 74; a 600 pole has 8, from 37 to 555.
    for (double t = 37; t < len; t += 74) {
        if (vertical)
            cairo_rectangle(cr, x, y + t, w, 3);
        else
            cairo_rectangle(cr, x + t, y, 3, h);
        SetHex(cr, 0x6A5A18);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

namespace {

// The carved panel left of the playfield: title, the panel monkey's window,
// and a sunk plaque under each label for the HUD digits (right-aligned on
// x 126, 16 px high).
void ScorePanel(cairo_t* cr, int variant) {
    // Nine colours to match the remainder below; the first and the last are the same.
    const uint32_t accent[] = {0x2FB3A8, 0xE8842A, 0xD0402F, 0x3A78C8, 0x4BA63A,
                               0xE070A8, 0xE8C233, 0x8A5AC8, 0x2FB3A8};
    const uint32_t acc = accent[variant % 9];
    WoodBoard(cr, 0, 0, 163, 600, kWood, 77 + variant, 0, false);
    Bamboo(cr, 160, 0, 10, 600, true);  // its right edge is the left wall, x 170
    // Title.
    WoodBoard(cr, 10, 10, 142, 60, kWoodDark, 5, 10);
    Text(cr, "TAZZLE", 81, 38, 20, Align::Centre, kGold, kInk, 3, true, true);
    Text(cr, "WICK", 81, 61, 20, Align::Centre, kGold, kInk, 3, true, true);
    // Window behind the panel monkey: sky and a palm leaf, framed.
    RoundedRect(cr, 40, 84, 102, 94, 10);
    SetHex(cr, kWoodDark);
    cairo_fill(cr);
    // The opening, x 45 to 137 and y 89 to 173, holds the 77 x 75 picture that PlayMockup draws at
    // (54, 98), and both end at y 173.
    RoundedRect(cr, 45, 89, 92, 84, 7);
    cairo_save(cr);
    // The path is kept for the sky's fill, while the clip holds the sand's ellipse inside the
    // frame. The restore lifts the clip, and the outline is then built again for the ink.
    cairo_clip_preserve(cr);
    FillVertical(cr, 89, 173, 0x6FC8F5, 0xD8F4FF);
    Ellipse(cr, 91, 184, 60, 16);
    SetHex(cr, 0xE8CC88);
    cairo_fill(cr);
    cairo_restore(cr);
    RoundedRect(cr, 45, 89, 92, 84, 7);
    SetHex(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const char* labels[] = {"SCORE", "LIVES", "BONUS", "LEVEL"};
    // The y of each number's top row. PlayMockup holds the same four values, so a plaque moved
    // here must be moved there too.
    const int tops[] = {213, 300, 389, 480};
    for (int i = 0; i < 4; ++i) {
        double t = tops[i];
        WoodBoard(cr, 14, t - 34, 134, 62, Shade(kWood, 1.08), 31 + i, 9);
        Text(cr, labels[i], 81, t - 9, 15, Align::Centre, kCream, kInk, 3, true, true);
        // The number's field: its 16 rows from t with 4 rows to spare above and below.
        CarvedInset(cr, 24, t - 4, 114, 24, 5, kWood);
        // A coloured bead either side of the label.
        for (int side = -1; side <= 1; side += 2) {
            Ellipse(cr, 81 + side * 56, t - 14, 3.5, 3.5);
            Outline(cr, acc, 1);
        }
    }
    // Ground under the corner monkey.
    cairo_rectangle(cr, 0, 520, 160, 80);
    FillVertical(cr, 520, 600, 0xE8C888, 0xC8A060);
}

Image IslandPicture(int variant) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    // The seascape fills the whole picture first, then the panel and the two poles cover its
    // sides, leaving x 170 to 786 for play.
    DrawSeascape(cr, 0, 0, 800, 600, variant);
    ScorePanel(cr, variant);
    Bamboo(cr, 786, 0, 14, 600, true);
    return c.Opaque();
}

// Two carved doors that slide in from the top and the bottom and meet at
// y 300; both halves are solid so the closed panel hides the whole screen.
void TransitionPanel(Output& out) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    for (int half = 0; half < 2; ++half) {
        double y0 = half * 300;
        for (int p = 0; p < 8; ++p) {
            // The tone cycles through 0.92, 0.97 and 1.02 so neighbouring planks stand apart, and
            // the seeds 200 to 215 give each of the sixteen its own grain.
            WoodBoard(cr, p * 100, y0, 100, 300, Shade(kWood, 0.92 + 0.05 * (p % 3)),
                      200 + p + half * 8, 0, false);
        }
        // Cross beams with iron studs.
        for (double by : {y0 + 30, y0 + 250}) {
            // The seed comes from the beam's height, so the beams at y 30, 250, 330 and 550 have
            // different grain.
            WoodBoard(cr, 0, by, 800, 26, kWoodDark, 300 + static_cast<uint32_t>(by), 3);
            for (int s = 0; s < 16; ++s) {
                Ellipse(cr, 25 + s * 50, by + 13, 4, 4);
                SetHex(cr, 0x6A6E72);
                cairo_fill_preserve(cr);
                SetHex(cr, 0x2A2A2A);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
        }
    }
    // The sign across the upper half and a leafy carving on the lower one.
    WoodBoard(cr, 180, 100, 440, 120, kWoodDark, 401, 18);
    CarvedInset(cr, 196, 114, 408, 92, 12, kWoodDark);
    TextFit(cr, "TAZZLEWICK", 400, 182, 56, 380, kGold, kInk, 5, true);
    DrawMonkeyHead(cr, 400, 430, 58, MonkeyPose{});
    // The edge where the halves meet: a rope.
    for (double ry : {296.0, 304.0}) {
        // Two ropes, y 292 to 300 and 300 to 308, so each half carries a whole one along its edge
        // when they part.
        cairo_rectangle(cr, 0, ry - 4, 800, 8);
        SetHex(cr, 0xC8A060);
        cairo_fill(cr);
        for (int k = 0; k < 100; ++k) {
            cairo_move_to(cr, k * 8, ry + 4);
            cairo_line_to(cr, k * 8 + 6, ry - 4);
        }
        SetHex(cr, 0x7A5A28);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    out.Bmp("data/levels/islands/bpanel.bmp", c.Opaque());
}

// Grass along the bottom edge; low enough that the lower strip (y 563-570)
// and the corner monkey mostly show between the blades.
void Grass(Output& out) {
    const int h = 44;  // drawn at y 556
    Canvas c(800, h);
    cairo_t* cr = c.cr();
    Rng rng(4242);
    // A solid strip under the blades, so no gap shows at the very bottom where they stand apart.
    cairo_rectangle(cr, 0, h - 6, 800, 6);
    SetHex(cr, 0x2E8A2A);
    cairo_fill(cr);
    for (double x = -4; x < 804; x += rng.Uniform(2.5, 5.5)) {
        // About one blade in nine right of x 110 is tall. The draw is made before x is tested, so
        // blades on the left use it up as well.
        bool tall = rng.Next() % 9 == 0 && (x > 110);
        double bh = tall ? rng.Uniform(24, 34) : rng.Uniform(6, 15);
        // PlayMockup puts that monkey's 100-wide picture at x 0, hence the limit; this height
        // replaces the one just drawn.
        if (x < 100) bh = rng.Uniform(4, 9);  // keep the corner monkey in view
        double lean = rng.Uniform(-5, 5);
        double bw = rng.Uniform(2, 3.6);
        cairo_move_to(cr, x - bw, h);
        // Two curves rise from the feet at x - bw and x + bw and meet at the tip, which lean
        // pushes sideways by up to 5.
        cairo_curve_to(cr, x - bw * 0.5, h - bh * 0.6, x + lean * 0.6, h - bh * 0.9, x + lean,
                       h - bh);
        cairo_curve_to(cr, x + lean * 0.5, h - bh * 0.8, x + bw * 0.5, h - bh * 0.4, x + bw, h);
        cairo_close_path(cr);
        SetHex(cr, Mix(0x2E9A2A, 0x8AD84A, rng.Uniform(0, 1)));
        cairo_fill(cr);
    }
    // A few flowers.
    for (int i = 0; i < 14; ++i) {
        double fx = rng.Uniform(120, 790), fy = h - rng.Uniform(4, 9);
        uint32_t col = (i % 3 == 0) ? 0xFF5A7A : (i % 3 == 1) ? 0xFFE040 : 0xFFFFFF;
        for (int p = 0; p < 5; ++p) {
            // 1.2566 is a fifth of a full turn in radians, so the five petals sit evenly around
            // the centre.
            Ellipse(cr, fx + 2.2 * std::cos(p * 1.2566), fy + 2.2 * std::sin(p * 1.2566), 1.6, 1.6);
        }
        SetHex(cr, col);
        cairo_fill(cr);
        Ellipse(cr, fx, fy, 1, 1);
        SetHex(cr, 0xE08A20);
        cairo_fill(cr);
    }
    // Keyed rather than opaque, so that the frame shows between the blades when the blue is
    // skipped.
    out.Bmp("data/levels/islands/herbe.bmp", c.Keyed());
}

}  // namespace

void GenerateIslandPictures(Output& out) {
    for (int i = 1; i <= 8; ++i) {
        out.Bmp("data/levels/islands/island" + std::to_string(i) + ".bmp", IslandPicture(i));
    }
    // Variant 0 takes the default mood, the plain hill and the gulls.
    out.Bmp("data/levels/islands/beach.bmp", IslandPicture(0));
    TransitionPanel(out);
    Grass(out);
}

}  // namespace pic
