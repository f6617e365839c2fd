// The pictures of a replay: the sign over a game played back from its recording, in
// the demonstration caption's place and manner, and the marks beside the high-score
// rows that have a recording, plain and lit.
#include "tools/datagen/pic_style.h"

namespace pic {
namespace {

// A play triangle in a round wooden token, centred on (cx, cy).
void Mark(cairo_t* cr, double cx, double cy, uint32_t face, uint32_t arrow) {
    Ellipse(cr, cx, cy, 10, 10);
    Outline(cr, face, 1.2);
    Ellipse(cr, cx - 2, cy - 3, 5, 3);
    SetHex(cr, 0xFFFFFF, 0.35);
    cairo_fill(cr);
    cairo_move_to(cr, cx - 3.5, cy - 5.5);
    cairo_line_to(cr, cx + 6, cy);
    cairo_line_to(cr, cx - 3.5, cy + 5.5);
    cairo_close_path(cr);
    Outline(cr, arrow, 1.0);
}

}  // namespace

void GenerateReplayPictures(Output& out) {
    Canvas c(178, 83);
    cairo_t* cr = c.cr();
    // The sign, (0, 0)-(178, 61): a board on a post, as the demonstration's.
    cairo_rectangle(cr, 84, 50, 10, 11);
    FillVertical(cr, 50, 61, kWoodDark, Shade(kWoodDark, 0.7));
    WoodBoard(cr, 6, 2, 166, 50, kWood, 1808, 10);
    Text(cr, "REPLAY", 89, 29, 24, Align::Centre, kGold, kInk, 4, true, true);
    TextFit(cr, "Space: faster   Esc: back", 89, 45, 11.5, 150, kCream, kInk, 2.5);
    // The row marks, 22 x 22 each from (0, 61): plain, then lit.
    Mark(cr, 11, 72, kWood, kCream);
    Mark(cr, 33, 72, kGold, 0xE0501A);
    out.Bmp("data/sprites/replay.bmp", c.Keyed());
}

}  // namespace pic
