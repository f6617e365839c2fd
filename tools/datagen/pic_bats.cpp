// The bats (batteS/M/L.bmp, gunbat.bmp), the crabs that carry them
// (batteur.bmp), the gun firing (gunshoot.bmp), the balls and the explosion.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/datagen/pic_style.h"

namespace pic {
namespace {

constexpr int kBatCellHeight = 32;
constexpr double kBatThickness = 13;

// How a hit bends the bat at frame f: a dip travelling out from the hit point
// and dying away. Returns the vertical offset at position u (0..1 along the bat).
double Bend(int f, double u) {
    int first, last;
    double centre;
    if (f >= 55) {
        first = 55, last = 64, centre = 0.5;
    } else if (f >= 45) {
        first = 45, last = 54, centre = 0.2;
    } else if (f >= 36) {
        first = 36, last = 44, centre = 0.8;
    } else {
        return 0;
    }
    double t = static_cast<double>(f - first) / (last - first);
    double amp = 3.2 * std::exp(-3.0 * t) * std::cos(t * 3 * M_PI);
    double d = (u - centre) / 0.35;
    return amp * std::exp(-d * d);
}

// A wooden plank bat with rope-bound ends, its top at y, from x0 to x1.
// mountX >= 0 puts the cannon's mount there.
void Plank(cairo_t* cr, double x0, double x1, double y, int f, uint32_t stripe, double mountX) {
    const double len = x1 - x0, th = kBatThickness;
    const int steps = 24;
    auto top = [&](int i) {
        double u = static_cast<double>(i) / steps;
        return std::pair<double, double>(x0 + u * len, y + Bend(f, u));
    };
    cairo_new_path(cr);
    for (int i = 0; i <= steps; ++i) {
        auto [px, py] = top(i);
        double r = (i == 0 || i == steps) ? 3 : 0;
        cairo_line_to(cr, px, py + r);
    }
    for (int i = steps; i >= 0; --i) {
        auto [px, py] = top(i);
        cairo_line_to(cr, px, py + th - ((i == 0 || i == steps) ? 3 : 0));
    }
    cairo_close_path(cr);
    cairo_path_t* body = cairo_copy_path(cr);
    FillVertical(cr, y - 3, y + th + 3, 0xE8B070, 0x8A5228);
    // Grain and a painted stripe.
    cairo_save(cr);
    cairo_append_path(cr, body);
    cairo_clip(cr);
    for (int g = 0; g < 3; ++g) {
        cairo_new_path(cr);
        for (int i = 0; i <= steps; ++i) {
            auto [px, py] = top(i);
            cairo_line_to(cr, px, py + 3 + g * 3.5 + 0.6 * std::sin(i * 0.9 + g));
        }
        SetHex(cr, 0x6A3A18, 0.35);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    for (int i = 0; i <= steps; ++i) {
        auto [px, py] = top(i);
        cairo_line_to(cr, px, py + th * 0.55);
    }
    SetHex(cr, stripe);
    cairo_set_line_width(cr, 2.6);
    cairo_stroke(cr);
    // Shine along the top edge; while idle a glint slides along the bat.
    cairo_new_path(cr);
    for (int i = 0; i <= steps; ++i) {
        auto [px, py] = top(i);
        cairo_line_to(cr, px, py + 2);
    }
    SetHex(cr, 0xFFE8C0, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (f <= 35) {
        double gx = x0 - 10 + (len + 20) * (f / 35.0);
        Ellipse(cr, gx, y + 3, 5, 2);
        SetHex(cr, 0xFFFFFF, 0.75);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, body);
    SetHex(cr, kInk);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
    cairo_path_destroy(body);
    // Rope bindings near both ends.
    for (int end = 0; end < 2; ++end) {
        int i = end ? steps - 2 : 2;
        auto [px, py] = top(i);
        double bx = end ? px - 3 : px - 2;
        cairo_rectangle(cr, bx, py - 0.5, 5, th + 1);
        SetHex(cr, 0xD8B878);
        cairo_fill_preserve(cr);
        SetHex(cr, 0x6A4A20);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
        for (int k = 1; k < 4; ++k) {
            cairo_move_to(cr, bx, py - 0.5 + k * (th + 1) / 4);
            cairo_line_to(cr, bx + 5, py - 0.5 + k * (th + 1) / 4 - 1.5);
        }
        cairo_stroke(cr);
    }
    if (mountX >= 0) {
        RoundedRect(cr, mountX - 8, y + 1, 16, th - 2, 3);
        FillVertical(cr, y, y + th, 0xA8B0B8, 0x505860);
        SetHex(cr, 0x202428);
        cairo_set_line_width(cr, 1);
        RoundedRect(cr, mountX - 8, y + 1, 16, th - 2, 3);
        cairo_stroke(cr);
    }
}

// The shot leaves with its 9 x 8 sprite's top-left at x 19 of a firing cell, so
// the muzzle is centred on the sprite's middle column, not on its left edge. The
// resting gun bat, drawn 8 px further left, carries the barrel at the same spot.
constexpr double kGunMuzzleX = 19 + 4.5;

// The cannon barrel, its muzzle centred on mx with its top at topY.
void Barrel(cairo_t* cr, double mx, double topY, double baseY, bool flash) {
    RoundedRect(cr, mx - 3.5, topY, 7, baseY - topY, 2);
    cairo_pattern_t* g = cairo_pattern_create_linear(mx - 3.5, 0, mx + 3.5, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.3, 0.32, 0.35);
    cairo_pattern_add_color_stop_rgb(g, 0.4, 0.85, 0.88, 0.9);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.25, 0.27, 0.3);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetHex(cr, 0x181A1C);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, mx - 4.5, topY, 9, 3);
    SetHex(cr, 0x404448);
    cairo_fill(cr);
    if (flash) {
        cairo_new_path(cr);
        // Thirteen points, so that the flash is symmetric about the muzzle.
        for (int i = 0; i <= 12; ++i) {
            double r = (i % 2) ? 4 : 9, a = -M_PI / 2 + (i - 6) * 0.45;
            cairo_line_to(cr, mx + r * std::cos(a) * 0.9, topY - 1 + r * std::sin(a));
        }
        cairo_close_path(cr);
        SetHex(cr, 0xFFD040);
        cairo_fill_preserve(cr);
        SetHex(cr, 0xFF7020);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

// A bat sheet: 5 columns by 13 rows of w x 32 cells. The bat's top sits at
// cell y topInCell so that every bat shows its top at screen y 473.
Image BatSheet(int w, double topInCell, uint32_t stripe, bool gun) {
    Canvas c(5 * w, 13 * kBatCellHeight);
    cairo_t* cr = c.cr();
    for (int f = 0; f < 65; ++f) {
        cairo_save(cr);
        cairo_rectangle(cr, (f % 5) * w, (f / 5) * kBatCellHeight, w, kBatCellHeight);
        cairo_clip(cr);
        cairo_translate(cr, (f % 5) * w, (f / 5) * kBatCellHeight);
        if (gun) Barrel(cr, kGunMuzzleX + 8, 0.5, topInCell + 4, false);
        Plank(cr, 1, w - 1, topInCell, f, stripe, gun ? kGunMuzzleX + 8 : -1);
        cairo_restore(cr);
    }
    return c.Keyed();
}

// A crab, legs scuttling with phase, squashed by squash (0..1).
void Crab(cairo_t* cr, double cx, double cy, double phase, double squash, bool clawsUp) {
    const uint32_t shell = 0xE8503A;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int side = -1; side <= 1; side += 2) {
        for (int l = 0; l < 3; ++l) {
            double a = 0.35 + l * 0.35 + 0.25 * std::sin(phase + l * 2 + (side > 0 ? M_PI : 0));
            double kx = cx + side * (5 + l * 1.5), ky = cy + 2;
            double fx = kx + side * 5 * std::cos(a), fy = ky + 6 * std::sin(a) * (1 - 0.4 * squash);
            cairo_move_to(cr, kx, ky);
            cairo_line_to(cr, kx + side * 3, ky - 2);
            cairo_line_to(cr, fx, fy);
            SetHex(cr, kInk);
            cairo_set_line_width(cr, 2.6);
            cairo_stroke_preserve(cr);
            SetHex(cr, Shade(shell, 0.85));
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
        }
        // Claw.
        double clawY = clawsUp ? cy - 9 : cy - 3;
        cairo_move_to(cr, cx + side * 6, cy - 1);
        cairo_line_to(cr, cx + side * 10, clawY + 2);
        SetHex(cr, kInk);
        cairo_set_line_width(cr, 2.6);
        cairo_stroke_preserve(cr);
        SetHex(cr, shell);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
        Ellipse(cr, cx + side * 10.5, clawY, 3, 2.4);
        Outline(cr, shell, 0.9);
    }
    Ellipse(cr, cx, cy, 8, 5.5 * (1 - 0.25 * squash));
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - 2, cy - 3, 1, cx, cy, 8);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.55, 0.4);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.75, 0.2, 0.12);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetHex(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        Ellipse(cr, cx + side * 2.5, cy - 5.5 * (1 - 0.25 * squash) - 1, 1.6, 1.8);
        Outline(cr, 0xFFFFFF, 0.7);
        Ellipse(cr, cx + side * 2.5, cy - 5.5 * (1 - 0.25 * squash) - 1, 0.7, 0.8);
        cairo_fill(cr);
    }
}

// How hard a hit squashes the crabs at frame f (0 while idle).
double Squash(int f) {
    if (f <= 35) return 0;
    int first = f >= 55 ? 55 : f >= 45 ? 45 : 36;
    double t = (f - first) / 9.0;
    return std::max(0.0, std::cos(t * M_PI / 2)) * (1 - t * 0.3);
}

// The two crabs under every bat; drawn at (bat x, 465), under the bat sheet.
void Carriers(Output& out) {
    Canvas c(923, 400);
    cairo_t* cr = c.cr();
    for (int f = 0; f < 65; ++f) {
        cairo_save(cr);
        cairo_rectangle(cr, 71 * (f % 13), 80 * (f / 13), 71, 80);
        cairo_clip(cr);
        cairo_translate(cr, 71 * (f % 13), 80 * (f / 13));
        double phase = 2 * M_PI * f / 12.0;
        double sq = Squash(f);
        // The plank's underside is at y 21 here (screen 486); the crabs hold it up.
        Crab(cr, 17, 27 + 2 * sq, phase, sq, sq > 0.3);
        Crab(cr, 53, 27 + 2 * sq, phase + M_PI, sq, sq > 0.3);
        cairo_restore(cr);
    }
    out.Bmp("data/sprites/batteur.bmp", c.Keyed());
}

// The gun firing: 7 x 4 cells of 64 x 88 drawn at (bat x + 8, 416). Each cell
// shows the whole gun bat; the muzzle reaches y 33 when the shot leaves.
void GunShoot(Output& out) {
    const int fw = 64, fh = 88;
    Canvas c(7 * fw, 4 * fh);
    cairo_t* cr = c.cr();
    const double rest = 49, ready = 34;  // barrel tops
    for (int k = 0; k < 28; ++k) {
        double topY;
        bool flash = k == 8 || k == 9;
        if (k < 8)
            topY = rest + (ready - rest) * (k / 7.0);
        else if (k <= 9)
            topY = ready + 3;  // recoil
        else if (k <= 18)
            topY = ready + 3 * (1 - (k - 9) / 9.0);
        else
            topY = ready + (rest - ready) * ((k - 18) / 9.0);
        cairo_save(cr);
        cairo_rectangle(cr, fw * (k % 7), fh * (k / 7), fw, fh);
        cairo_clip(cr);
        cairo_translate(cr, fw * (k % 7), fh * (k / 7));
        Crab(cr, 9, 76, k * 0.6, 0, false);
        Crab(cr, 45, 76, k * 0.6 + M_PI, 0, false);
        Barrel(cr, kGunMuzzleX, topY, 62, flash);
        Plank(cr, 0.5, 56, 57, 0, 0x707880, kGunMuzzleX);
        cairo_restore(cr);
    }
    out.Bmp("data/sprites/gunshoot.bmp", c.Keyed());
}

// The ball: a beach ball rolling through 8 frames.
void Ball(Output& out) {
    Canvas c(160, 20);
    cairo_t* cr = c.cr();
    const uint32_t colours[] = {0xE8342A, 0xFFFFFF, 0x2A7AE8, 0xFFD020, 0xFFFFFF, 0x30B040};
    for (int k = 0; k < 8; ++k) {
        cairo_save(cr);
        cairo_rectangle(cr, k * 20, 0, 20, 20);
        cairo_clip(cr);
        cairo_translate(cr, k * 20 + 10, 10);
        Ellipse(cr, 0, 0, 9.3, 9.3);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        double spin = k * 2 * M_PI / 8;  // a full turn per loop
        for (int s = 0; s < 6; ++s) {
            cairo_new_path(cr);
            cairo_move_to(cr, 0, 0);
            cairo_arc(cr, 0, 0, 10, spin + s * M_PI / 3, spin + (s + 1) * M_PI / 3);
            cairo_close_path(cr);
            SetHex(cr, colours[s]);
            cairo_fill(cr);
        }
        cairo_pattern_t* g = cairo_pattern_create_radial(-3, -3, 1, 0, 0, 10);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0.35);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
        Ellipse(cr, 0, 0, 9.3, 9.3);
        SetHex(cr, kInk);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
        Ellipse(cr, 0, 0, 2, 2);
        SetHex(cr, 0xFFFFFF);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    out.Bmp("data/sprites/balle.bmp", c.Keyed());
}

// The evil ball: a grumpy purple sea urchin, spines turning over 8 frames.
void EvilBall(Output& out) {
    Canvas c(216, 26);
    cairo_t* cr = c.cr();
    for (int k = 0; k < 8; ++k) {
        cairo_save(cr);
        cairo_rectangle(cr, k * 27, 0, 27, 26);
        cairo_clip(cr);
        cairo_translate(cr, k * 27 + 13.5, 13);
        double spin = k * (2 * M_PI / 14) / 8;
        cairo_new_path(cr);
        for (int i = 0; i < 28; ++i) {
            double r = (i % 2) ? 8.5 : 12.6;
            double a = spin + i * M_PI / 14;
            cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
        }
        cairo_close_path(cr);
        SetHex(cr, 0x5A2A8A);
        cairo_fill_preserve(cr);
        SetHex(cr, 0x1E0A30);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        Ellipse(cr, 0, 0, 8.6, 8.4);
        cairo_pattern_t* g = cairo_pattern_create_radial(-3, -3, 1, 0, 0, 9);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.78, 0.45, 0.95);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.35, 0.12, 0.55);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // Angry eyes and a scowl.
        for (int side = -1; side <= 1; side += 2) {
            Ellipse(cr, side * 3.2, -1, 2.2, 2.4);
            SetHex(cr, 0xFFF060);
            cairo_fill(cr);
            Ellipse(cr, side * 3.0, -0.6, 1, 1.2);
            SetHex(cr, 0x1A0A10);
            cairo_fill(cr);
            cairo_move_to(cr, side * 5.5, -4.5);
            cairo_line_to(cr, side * 1.2, -2.8);
            cairo_set_line_width(cr, 1.3);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, -3, 4.5);
        cairo_curve_to(cr, -1, 2.8, 1, 2.8, 3, 4.5);
        SetHex(cr, 0x1A0A10);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    out.Bmp("data/sprites/evilball.bmp", c.Keyed());
}

// The crate bursting: six frames of 64 x 48 (2 columns x 3 rows): a flash,
// then splinters and dust flying apart and shrinking away.
void Explosion(Output& out) {
    const int fw = 64, fh = 48;
    Canvas c(2 * fw, 3 * fh);
    cairo_t* cr = c.cr();
    for (int k = 0; k < 6; ++k) {
        double t = k / 5.0;
        cairo_save(cr);
        cairo_rectangle(cr, fw * (k % 2), fh * (k / 2), fw, fh);
        cairo_clip(cr);
        cairo_translate(cr, fw * (k % 2) + fw / 2.0, fh * (k / 2) + fh / 2.0);
        Rng rng(77);
        // Dust puffs.
        for (int p = 0; p < 9; ++p) {
            double a = rng.Uniform(0, 2 * M_PI), d = rng.Uniform(4, 12) * (0.5 + 1.5 * t);
            double r = rng.Uniform(5, 8) * (1.0 - 0.75 * t);
            Ellipse(cr, d * std::cos(a) * 1.3, d * std::sin(a), r, r * 0.85);
            SetHex(cr, Mix(0xFFF0C0, 0xC8A878, t));
            cairo_fill(cr);
        }
        if (k < 2) {  // the flash
            cairo_new_path(cr);
            for (int i = 0; i < 16; ++i) {
                double r = (i % 2) ? 6 + 4 * k : 13 + 6 * k, a = i * M_PI / 8;
                cairo_line_to(cr, r * std::cos(a) * 1.3, r * std::sin(a));
            }
            cairo_close_path(cr);
            SetHex(cr, 0xFFE050);
            cairo_fill_preserve(cr);
            SetHex(cr, 0xFF8A20);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        // Splinters flying outwards and turning.
        for (int s = 0; s < 10; ++s) {
            double a = rng.Uniform(0, 2 * M_PI), v = rng.Uniform(10, 22);
            double d = 4 + v * t * 1.2;
            double x = d * std::cos(a) * 1.25, y = d * std::sin(a) + 10 * t * t;
            if (std::fabs(x) > fw / 2.0 - 4 || std::fabs(y) > fh / 2.0 - 4) continue;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a + t * rng.Uniform(2, 6));
            cairo_rectangle(cr, -4, -1.3, 8, 2.6);
            Outline(cr, (s % 2) ? 0xC88A48 : 0x8A5A2E, 0.7);
            cairo_restore(cr);
        }
        cairo_restore(cr);
    }
    out.Bmp("data/sprites/explosion.bmp", c.Keyed());
}

}  // namespace

void GenerateBatPictures(Output& out) {
    // Widths: the medium bat is 64; small and large keep the same centre with
    // their draw offsets of +3 and -5.
    out.Bmp("data/sprites/batteS.bmp", BatSheet(58, 8, 0x3A78C8, false));
    out.Bmp("data/sprites/batteM.bmp", BatSheet(64, 9, 0x4BA63A, false));
    out.Bmp("data/sprites/batteL.bmp", BatSheet(74, 10, 0xD0402F, false));
    out.Bmp("data/sprites/gunbat.bmp", BatSheet(64, 9, 0x707880, true));
    Carriers(out);
    GunShoot(out);
    Ball(out);
    EvilBall(out);
    Explosion(out);
}

}  // namespace pic
