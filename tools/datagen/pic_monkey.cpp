// The monkey: the corner monkey (singeA.bmp) and the panel monkey's happy and
// sad loops (win.bmp, lose.bmp).
#include <cmath>

#include "tools/datagen/pic_style.h"

namespace pic {
namespace {

// Angle 0 hangs straight down and positive angles swing towards larger x, because the end point
// uses sin for x and cos for y with y growing downwards. Half pi is level to the right and pi
// points straight up.
void Limb(cairo_t* cr, double x0, double y0, double angle, double len, double width, double handR,
          uint32_t handColour, double lw) {
    double x1 = x0 + std::sin(angle) * len, y1 = y0 + std::cos(angle) * len;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    // The line is stroked twice, since a stroke uses up its path: first in ink, wider by 2 * lw,
    // then in fur. What stays visible of the ink is a rim lw wide on each side.
    SetHex(cr, kInk);
    cairo_set_line_width(cr, width + 2 * lw);
    cairo_stroke(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    SetHex(cr, kFur);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    Ellipse(cr, x1, y1, handR, handR * 0.9);
    Outline(cr, handColour, lw);
}

// Draws a crescent around its own origin, with s as half its length. The outer curve bends down to
// 0.6 * s and the return curve only to 0.25 * s, which gives the thickness in the middle and the
// pointed ends.
void Banana(cairo_t* cr, double x, double y, double s, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, -s, -s * 0.2);
    cairo_curve_to(cr, -s * 0.5, s * 0.6, s * 0.5, s * 0.6, s, -s * 0.3);
    cairo_curve_to(cr, s * 0.4, s * 0.25, -s * 0.4, s * 0.25, -s, -s * 0.2);
    cairo_close_path(cr);
    SetHex(cr, kGold);
    cairo_fill_preserve(cr);
    SetHex(cr, 0x8A6400);
    cairo_set_line_width(cr, std::max(0.8, s * 0.12));
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

// All head measures are multiples of s, the head's radius, around a local origin at (cx, cy), so
// the tilt turns the face about its centre. Painting runs from back to front: the ears come before
// the head, which hides their inner halves.
void DrawMonkeyHead(cairo_t* cr, double cx, double cy, double s, const MonkeyPose& p) {
    // The outline thins with the head but stops at 0.9, so small monkeys keep a visible edge: s 12
    // gives 1.08, while s 8.5 would give 0.765 and gets 0.9.
    const double lw = std::max(0.9, s * 0.09);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, p.tilt);
    // Ears.
    for (int side = -1; side <= 1; side += 2) {
        Ellipse(cr, side * 0.98 * s, -0.05 * s, 0.36 * s, 0.34 * s);
        Outline(cr, kFur, lw);
        Ellipse(cr, side * 0.98 * s, -0.05 * s, 0.2 * s, 0.19 * s);
        SetHex(cr, kFurFace);
        cairo_fill(cr);
    }
    // Head and the light face mask.
    Ellipse(cr, 0, 0, s, s * 0.95);
    // The inner circle sits up and to the left, which puts the highlight there. The gradient is
    // set in head coordinates, so it tilts along with the face.
    cairo_pattern_t* g = cairo_pattern_create_radial(-0.3 * s, -0.4 * s, 0.1 * s, 0, 0, s);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.68, 0.45, 0.24);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.47, 0.29, 0.13);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetHex(cr, kInk);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    // The two eye patches and the muzzle gather in one path and are filled together, so they merge
    // into a single mask without inner edges.
    Ellipse(cr, -0.33 * s, -0.12 * s, 0.36 * s, 0.4 * s);
    Ellipse(cr, 0.33 * s, -0.12 * s, 0.36 * s, 0.4 * s);
    Ellipse(cr, 0, 0.38 * s, 0.58 * s, 0.42 * s);
    SetHex(cr, kFurFace);
    cairo_fill(cr);
    // Eyes.
    for (int side = -1; side <= 1; side += 2) {
        double ex = side * 0.3 * s, ey = -0.15 * s;
        // At 0.15 or below the eye becomes a single lid line instead of a squashed ellipse. The
        // blink frames rely on this by passing 0.1. Above it, eyesOpen scales only the heights of
        // the white and the pupil.
        if (p.eyesOpen > 0.15) {
            Ellipse(cr, ex, ey, 0.16 * s, 0.2 * s * p.eyesOpen);
            Outline(cr, 0xFFFFFF, lw * 0.6);
            Ellipse(cr, ex + side * 0.02 * s, ey + 0.03 * s, 0.09 * s, 0.11 * s * p.eyesOpen);
            SetHex(cr, 0x1A0E06);
            cairo_fill(cr);
            Ellipse(cr, ex - 0.03 * s, ey - 0.03 * s, 0.03 * s, 0.03 * s);
            SetHex(cr, 0xFFFFFF);
            cairo_fill(cr);
        } else {
            cairo_move_to(cr, ex - 0.15 * s, ey);
            // The lid arches upwards for a positive smile and sags for zero or a negative one.
            cairo_curve_to(cr, ex - 0.05 * s, ey + 0.1 * s * (p.smile > 0 ? -1 : 1), ex + 0.05 * s,
                           ey + 0.1 * s * (p.smile > 0 ? -1 : 1), ex + 0.15 * s, ey);
            SetHex(cr, kInk);
            cairo_set_line_width(cr, lw);
            cairo_stroke(cr);
        }
        // Brows: round arches when cheerful, slanted up in the middle when sad.
        SetHex(cr, 0x4A2A12);
        cairo_set_line_width(cr, lw * 0.9);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        if (p.smile >= 0) {
            // An arc is joined to an existing current point by a straight line, so the path has to
            // be empty here. With y downwards, the angles from -0.8 pi to -0.2 pi run over the top
            // of the circle.
            cairo_new_path(cr);
            cairo_arc(cr, ex, ey + 0.02 * s, 0.3 * s, -M_PI * 0.8, -M_PI * 0.2);
        } else {
            cairo_move_to(cr, side * 0.12 * s, -0.5 * s);
            cairo_line_to(cr, side * 0.45 * s, -0.36 * s);
        }
        cairo_stroke(cr);
    }
    // Nose and mouth.
    for (int side = -1; side <= 1; side += 2) {
        Ellipse(cr, side * 0.07 * s, 0.2 * s, 0.04 * s, 0.03 * s);
        SetHex(cr, kInk);
        cairo_fill(cr);
    }
    double mw = 0.3 * s, my = 0.45 * s;
    // In the open mouth the corners stay put and smile moves only the lower curve: positive values
    // drop it, negative ones lift it above the corners, and 0 closes the shape to a line.
    if (p.mouthOpen) {
        cairo_move_to(cr, -mw, my);
        cairo_curve_to(cr, -mw * 0.5, my + p.smile * 0.35 * s, mw * 0.5, my + p.smile * 0.35 * s,
                       mw, my);
        cairo_close_path(cr);
        Outline(cr, 0x7A1E1E, lw * 0.8);
    } else {
        // Here the corners move against the middle, so a smile lifts them while the centre drops,
        // and a negative value turns both round.
        cairo_move_to(cr, -mw, my - p.smile * 0.05 * s);
        cairo_curve_to(cr, -mw * 0.4, my + p.smile * 0.2 * s, mw * 0.4, my + p.smile * 0.2 * s, mw,
                       my - p.smile * 0.05 * s);
        SetHex(cr, kInk);
        cairo_set_line_width(cr, lw);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // Tears.
    if (p.tears > 0) {
        for (int side = -1; side <= 1; side += 2) {
            double tx = side * 0.36 * s, ty = 0.08 * s + p.tears * 0.45 * s;
            cairo_move_to(cr, tx, ty - 0.16 * s);
            cairo_curve_to(cr, tx + 0.1 * s, ty, tx + 0.08 * s, ty + 0.1 * s, tx, ty + 0.1 * s);
            cairo_curve_to(cr, tx - 0.08 * s, ty + 0.1 * s, tx - 0.1 * s, ty, tx, ty - 0.16 * s);
            SetHex(cr, 0x6FD0FF);
            cairo_fill_preserve(cr);
            SetHex(cr, 0x1E6FA8);
            cairo_set_line_width(cr, lw * 0.5);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
}

// (cx, cy) is the middle of the body and s the head's radius, so the figure reaches well above cy.
// With straight legs the soles lie about 1.53 * s below it. The save and restore keep line caps,
// widths and colours from leaking to the caller.
void DrawMonkey(cairo_t* cr, double cx, double cy, double s, const MonkeyPose& p) {
    const double lw = std::max(0.9, s * 0.09);
    cairo_save(cr);
    // Tail behind the body.
    cairo_move_to(cr, cx + 0.5 * s, cy + 0.55 * s);
    // The root is fixed at the body and the sway grows towards the tip, up to 0.5 * s either way.
    // Only the sine of p.tail counts, so a loop must advance it by whole turns to close.
    cairo_curve_to(cr, cx + 1.6 * s, cy + 0.7 * s + std::sin(p.tail) * 0.3 * s,
                   cx + 1.7 * s + std::sin(p.tail) * 0.4 * s, cy - 0.6 * s,
                   cx + 1.2 * s + std::sin(p.tail) * 0.5 * s, cy - 0.8 * s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetHex(cr, kInk);
    cairo_set_line_width(cr, 0.28 * s + 2 * lw);
    cairo_stroke_preserve(cr);
    SetHex(cr, kFur);
    cairo_set_line_width(cr, 0.28 * s);
    cairo_stroke(cr);
    // Legs.
    Limb(cr, cx - 0.38 * s, cy + 0.55 * s, p.legLeft, 0.75 * s, 0.34 * s, 0.26 * s, kFurFace, lw);
    // The right leg's angle is negated: equal values give mirrored legs, with positive ones
    // turning the feet towards each other, and opposite values swing both legs the same way.
    Limb(cr, cx + 0.38 * s, cy + 0.55 * s, -p.legRight, 0.75 * s, 0.34 * s, 0.26 * s, kFurFace, lw);
    // Body with its light belly.
    Ellipse(cr, cx, cy, 0.72 * s, 0.85 * s);
    Outline(cr, kFur, lw);
    Ellipse(cr, cx, cy + 0.12 * s, 0.45 * s, 0.6 * s);
    SetHex(cr, kFurFace);
    cairo_fill(cr);
    // Arms.
    // A raised arm passes beside the head, so it is drawn over it.
    const double armL = p.armLeft, armR = p.armRight;
    // The arms are wrapped in lambdas so that each can be painted either before or after the head.
    // Positive angles lift both arms outwards, hence the minus sign on this side.
    auto left = [&] {
        Limb(cr, cx - 0.55 * s, cy - 0.45 * s, -armL, 1.05 * s, 0.3 * s, 0.24 * s, kFurFace, lw);
    };
    auto right = [&] {
        Limb(cr, cx + 0.55 * s, cy - 0.45 * s, armR, 1.05 * s, 0.3 * s, 0.24 * s, kFurFace, lw);
        if (p.holdsBanana) {
            // Repeats the end point that Limb computes, so the shoulder offset and the length 1.05
            // * s must stay equal to those in the call above, or the banana leaves the hand.
            double hx = cx + 0.55 * s + std::sin(armR) * 1.05 * s;
            double hy = cy - 0.45 * s + std::cos(armR) * 1.05 * s;
            Banana(cr, hx, hy - 0.2 * s, 0.5 * s, armR - 0.6);
        }
    };
    // The limit is just past level (half pi is about 1.57). At 2.4 the hand ends near 1.26 * s
    // sideways and 1.22 * s above the centre, right on the ear, so it has to be painted after the
    // head.
    const bool leftUp = armL > 1.6, rightUp = armR > 1.6;
    if (!leftUp) left();
    if (!rightUp) right();
    DrawMonkeyHead(cr, cx, cy - 1.38 * s, s, p);
    if (leftUp) left();
    if (rightUp) right();
    cairo_restore(cr);
}

namespace {

// Corner monkey: a walk cycle of 25 frames driven by the bat, so frame 24
// must flow into frame 0.
void CornerMonkey(Output& out) {
    Canvas c(500, 400);
    for (int e = 0; e < 25; ++e) {
        // Dividing by 25 rather than 24 makes the step from the last frame back to the first as
        // large as the others, without showing the same pose twice.
        double ph = 2 * M_PI * e / 25.0;
        cairo_t* cr = c.cr();
        cairo_save(cr);
        // Cells are 80 rows apart but only 75 are drawn, so 5 rows stay empty below each. Frame 12
        // starts at (200, 160). The clip keeps tails and hands out of neighbouring cells.
        cairo_rectangle(cr, 100 * (e % 5), 80 * (e / 5), 100, 75);
        cairo_clip(cr);
        cairo_translate(cr, 100 * (e % 5), 80 * (e / 5));
        // A coconut drum it walks around and a little tuft of sand.
        Ellipse(cr, 50, 72, 40, 3.5);
        SetHex(cr, 0xC9A15A);
        cairo_fill(cr);
        MonkeyPose p;
        p.legLeft = 0.45 * std::sin(ph);
        p.legRight = -0.45 * std::sin(ph);
        p.armLeft = 0.35 - 0.5 * std::sin(ph);
        p.armRight = 0.35 + 0.5 * std::sin(ph);
        p.tail = ph;
        p.tilt = 0.08 * std::sin(ph);
        p.smile = 0.8;
        p.eyesOpen = (e == 12) ? 0.1 : 1.0;  // a blink once per loop
        p.mouthOpen = e >= 5 && e <= 8;
        double bob = 1.8 * std::fabs(std::sin(ph));
        DrawMonkey(cr, 46, 53 - bob, 12, p);
        cairo_restore(cr);
    }
    out.Bmp("data/sprites/singeA.bmp", c.Keyed());
}

// Panel monkey, happy: two hops and a cheer per 54-step loop, centred on
// screen x 91 with its feet on y 170 like the sad one.
void HappyMonkey(Output& out) {
    Canvas c(462, 675);
    for (int k = 0; k < 54; ++k) {
        double ph = 2 * M_PI * k / 54.0;
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_rectangle(cr, 77 * (k % 6), 75 * (k / 6), 77, 75);
        cairo_clip(cr);
        cairo_translate(cr, 77 * (k % 6), 75 * (k / 6));
        // The absolute value turns the double-speed sine into four rises per loop, with the
        // landings at k 0, 13.5, 27 and 40.5.
        double hop = 6 * std::fabs(std::sin(ph * 2));
        MonkeyPose p;
        // Both arms stay between 2.0 and 2.8, above DrawMonkey's limit for raised arms, so they
        // never jump behind the head during the loop.
        p.armLeft = 2.4 + 0.4 * std::sin(ph * 2);
        p.armRight = 2.4 + 0.4 * std::sin(ph * 2 + 0.8);
        p.legLeft = 0.25 * std::sin(ph * 2);
        p.legRight = 0.25 * std::sin(ph * 2);
        p.smile = 1.0;
        p.mouthOpen = true;
        p.tilt = 0.15 * std::sin(ph);
        p.tail = ph * 2;
        p.holdsBanana = true;
        p.eyesOpen = (k % 27 == 20) ? 0.1 : 1.0;
        DrawMonkey(cr, 37, 55 - hop, 10.5, p);
        cairo_restore(cr);
    }
    out.Bmp("data/sprites/win.bmp", c.Keyed());
}

// Panel monkey, sad: head low, slow sway and tears, one loop of 54 steps.
void SadMonkey(Output& out) {
    // Six columns of 78 by nine rows of 69 hold the 54 steps. The cell size differs from the happy
    // sheet's, so the two layouts cannot be swapped.
    Canvas c(468, 621);
    for (int k = 0; k < 54; ++k) {
        double ph = 2 * M_PI * k / 54.0;
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_rectangle(cr, 78 * (k % 6), 69 * (k / 6), 78, 69);
        cairo_clip(cr);
        cairo_translate(cr, 78 * (k % 6), 69 * (k / 6));
        MonkeyPose p;
        p.armLeft = 0.15 + 0.1 * std::sin(ph);
        p.armRight = 0.15 - 0.1 * std::sin(ph);
        p.legLeft = 0.5;
        p.legRight = 0.5;
        p.smile = -0.9;
        p.eyesOpen = 0.55;
        p.tilt = 0.12 * std::sin(ph);
        p.tail = 0.3 * std::sin(ph);
        // Three falls per loop: k 9 gives 0.5, halfway down, and k 0, 18 and 36 give 0, a frame
        // without tears between one drop and the next.
        p.tears = std::fmod(k / 18.0, 1.0);
        DrawMonkey(cr, 40, 50 + 0.8 * std::sin(ph * 2), 10.5, p);
        cairo_restore(cr);
    }
    out.Bmp("data/sprites/lose.bmp", c.Keyed());
}

}  // namespace

// Each sheet has its own canvas and shares no state with the others, so the order of the calls is
// free.
void GenerateMonkeyPictures(Output& out) {
    CornerMonkey(out);
    HappyMonkey(out);
    SadMonkey(out);
}

}  // namespace pic
