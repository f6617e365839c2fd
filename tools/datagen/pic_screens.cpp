// The game-over screen and its animation frames, the end picture and the
// animated cursor.
#include <cmath>
#include <string>

#include "tools/datagen/pic_style.h"

namespace pic {
namespace {

// The animated part of the game-over screen: go1..go6 are crops of this
// rectangle from six variants of the background.
constexpr int kGoX = 223, kGoY = 288, kGoW = 354, kGoH = 200;

// frame 0 is the background; 1..6 the animation pictures. Each frame is a
// self-contained moment (rain, a sob, a blink) so any order looks right.
Image GameOver(int frame) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    DrawSeascape(cr, 0, 0, 800, 600, 6);
    // A grey wash over the cheerful scene.
    cairo_rectangle(cr, 0, 0, 800, 600);
    SetHex(cr, 0x304050, 0.35);
    cairo_fill(cr);
    WoodBoard(cr, 170, 60, 460, 120, kWoodDark, 6001, 22);
    CarvedInset(cr, 190, 78, 420, 84, 14, kWoodDark);
    TextFit(cr, "GAME OVER", 400, 140, 56, 390, 0xFF7A4A, kInk, 5, true);
    Text(cr, "Click to continue", 400, 575, 16, Align::Centre, kCream, kInk, 3, true);

    Rng rng(6100 + static_cast<uint32_t>(frame) * 31);
    const double cx = 400, groundY = 470;
    // A small raft on the sand with the sad monkey on it.
    Ellipse(cr, cx, groundY + 6, 120, 10);
    SetHex(cr, 0x000000, 0.2);
    cairo_fill(cr);
    for (int i = 0; i < 7; ++i) {
        RoundedRect(cr, cx - 105 + i * 30, groundY - 16, 28, 18, 6);
        FillVertical(cr, groundY - 16, groundY + 2, 0xC08A50, 0x7A4A22);
    }
    MonkeyPose p;
    p.smile = -1;
    p.eyesOpen = frame == 3 ? 0.1 : 0.6;
    p.tilt = (frame % 3 - 1) * 0.08;
    p.tears = frame == 0 ? 0.3 : std::fmod(frame * 0.37, 1.0);
    p.armLeft = 0.2 + 0.1 * (frame % 2);
    p.armRight = 0.2;
    p.legLeft = 1.2;
    p.legRight = 1.2;
    p.tail = frame * 0.9;
    DrawMonkey(cr, cx, groundY - 52, 26, p);
    // A rain cloud above; the drops fall in a new place every frame.
    for (int i = 0; i < 6; ++i) {
        Ellipse(cr, cx - 70 + i * 28, kGoY + 28 + (i % 2) * 6, 30, 20);
    }
    SetHex(cr, 0x8A96A4);
    cairo_fill(cr);
    for (int i = 0; i < 6; ++i) Ellipse(cr, cx - 70 + i * 28, kGoY + 42 + (i % 2) * 6, 26, 10);
    SetHex(cr, 0x6A7684);
    cairo_fill(cr);
    if (frame > 0) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int d = 0; d < 26; ++d) {
            double x = rng.Uniform(cx - 90, cx + 90), y = rng.Uniform(kGoY + 62, groundY - 20);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x - 2, y + 9);
            SetHex(cr, 0x9ADCFF);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
    return c.Opaque();
}

void FireworkBurst(cairo_t* cr, double x, double y, double r, uint32_t colour) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8;
        cairo_move_to(cr, x + r * 0.3 * std::cos(a), y + r * 0.3 * std::sin(a));
        cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    SetHex(cr, colour);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8 + 0.2;
        Ellipse(cr, x + r * 1.15 * std::cos(a), y + r * 1.15 * std::sin(a), 2.5, 2.5);
    }
    SetHex(cr, 0xFFFFFF);
    cairo_fill(cr);
}

Image EndPicture() {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    DrawSeascape(cr, 0, 0, 800, 600, 3);
    FireworkBurst(cr, 130, 90, 50, 0xFF5A7A);
    FireworkBurst(cr, 680, 110, 60, 0xFFE040);
    FireworkBurst(cr, 560, 60, 35, 0x60E0FF);
    WoodBoard(cr, 120, 170, 560, 130, kWoodDark, 7001, 24);
    CarvedInset(cr, 140, 188, 520, 94, 16, kWoodDark);
    TextFit(cr, "CONGRATULATIONS!", 400, 252, 46, 480, kGold, kInk, 5, true);
    Text(cr, "Every island is free of crates!", 400, 345, 26, Align::Centre, kCream, kInk, 4, true);
    // A treasure chest and the monkey dancing with a banana.
    RoundedRect(cr, 470, 430, 120, 70, 8);
    FillVertical(cr, 430, 500, 0xB07A40, 0x6A4020);
    RoundedRect(cr, 465, 405, 130, 34, 12);
    FillVertical(cr, 405, 439, 0xC88A48, 0x8A5A2E);
    for (double bx : {490.0, 560.0}) {
        cairo_rectangle(cr, bx, 405, 10, 95);
        FillVertical(cr, 405, 500, 0xF2D060, 0xA87A20);
    }
    for (int g = 0; g < 9; ++g) {
        Ellipse(cr, 485 + g * 11, 402 - (g % 3) * 4, 7, 5);
        SetHex(cr, g % 2 ? 0xFFE040 : 0xFFC020);
        cairo_fill_preserve(cr);
        SetHex(cr, 0x8A6400);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    MonkeyPose p;
    p.armLeft = 2.5;
    p.armRight = 2.3;
    p.holdsBanana = true;
    p.mouthOpen = true;
    p.legLeft = 0.4;
    p.legRight = -0.2;
    DrawMonkey(cr, 300, 450, 34, p);
    Text(cr, "Click to continue", 400, 580, 16, Align::Centre, kCream, kInk, 3, true);
    return c.Opaque();
}

// The cursor: five 21 x 34 frames, the pointer's tip on each frame's top-left
// pixel. Frame 1 rests; frames 2 to 5 are a brief twinkle along the pointer.
void Cursor(Output& out) {
    Canvas c(105, 34);
    cairo_t* cr = c.cr();
    for (int k = 0; k < 5; ++k) {
        cairo_save(cr);
        cairo_rectangle(cr, 21 * k, 0, 21, 34);
        cairo_clip(cr);
        cairo_translate(cr, 21 * k, 0);
        // Starts a little outside the cell so the tip pixel is fully covered.
        cairo_move_to(cr, -0.6, -0.6);
        cairo_line_to(cr, -0.6, 25);
        cairo_line_to(cr, 5.5, 19.5);
        cairo_line_to(cr, 9.5, 29.5);
        cairo_line_to(cr, 14, 27.5);
        cairo_line_to(cr, 10, 18);
        cairo_line_to(cr, 17.5, 18);
        cairo_close_path(cr);
        cairo_path_t* arrow = cairo_copy_path(cr);
        FillVertical(cr, 0, 30, 0xFFF0A0, 0xE09A20);
        cairo_append_path(cr, arrow);
        SetHex(cr, kInk);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        cairo_path_destroy(arrow);
        // The left edge lies on the cell's edge, where the stroke is cut off: give it
        // its outline, or the pointer melts into a light background there.
        cairo_rectangle(cr, 0, 0, 1.2, 24.5);
        SetHex(cr, kInk);
        cairo_fill(cr);
        if (k > 0) {
            double t = (k - 1) / 3.0;
            double sx = 3 + 9 * t, sy = 6 + 12 * t, r = 3.5 + 1.5 * std::sin(t * M_PI);
            cairo_new_path(cr);
            for (int i = 0; i < 8; ++i) {
                double rr = (i % 2) ? r * 0.35 : r, a = i * M_PI / 4;
                cairo_line_to(cr, sx + rr * std::cos(a), sy + rr * std::sin(a));
            }
            cairo_close_path(cr);
            SetHex(cr, 0xFFFFFF);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    out.Bmp("data/general/curseur.bmp", c.Keyed());
}

}  // namespace

void GenerateScreenPictures(Output& out) {
    out.Bmp("data/go/gameover.bmp", GameOver(0));
    for (int i = 1; i <= 6; ++i) {
        out.Bmp("data/go/go" + std::to_string(i) + ".bmp",
                Crop(GameOver(i), kGoX, kGoY, kGoW, kGoH));
    }
    out.Jpeg("data/general/ENGLISH/end.jpg", EndPicture(), 92);
    Cursor(out);
}

}  // namespace pic
