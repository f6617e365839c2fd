// The pictures of the keys' and the pad's controls: the options' ticks, the pause sign
// and the name entry's hint, in the menus' carved-wood look.
#include "game/toolkit/controlspictures.h"
#include "tools/datagen/pic_style.h"

namespace pic {

namespace cp = controlspictures;

// A tick box of the options with its top-left at (x, y): a sunk square, a gold tick in
// it when ticked, and a gold rim around it when lit.
void TickBox(cairo_t* cr, double x, double y, bool ticked, bool lit) {
    const double s = cp::kTickSize;
    if (lit) {
        RoundedRect(cr, x - cp::kTickRim, y - cp::kTickRim, s + 2 * cp::kTickRim,
                    s + 2 * cp::kTickRim, 7);
        SetHex(cr, kGold);
        cairo_fill(cr);
    }
    RoundedRect(cr, x, y, s, s, 5);
    FillVertical(cr, y, y + s, Shade(kWoodDark, 0.7), Shade(kWood, 0.9));
    RoundedRect(cr, x + 0.75, y + 0.75, s - 1.5, s - 1.5, 4.5);
    SetHex(cr, kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (!ticked) return;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, x + s * 0.22, y + s * 0.52);
    cairo_line_to(cr, x + s * 0.42, y + s * 0.74);
    cairo_line_to(cr, x + s * 0.80, y + s * 0.24);
    SetHex(cr, kInk);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    SetHex(cr, lit ? 0xFFFFFF : kGold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The options' tick labels, drawn on the options board beside their empty boxes.
void TickRows(cairo_t* cr) {
    for (int i = 0; i < cp::kTickCount; ++i) {
        TickBox(cr, cp::kTickX, cp::kTickRowY[i], false, false);
        Text(cr, cp::kTickLabels[i], cp::kTickLabelX, cp::kTickRowY[i] + 16, 15, Align::Left,
             kCream, kInk, 3, true);
    }
}

namespace {

void Ticks(Output& out) {
    Canvas c(4 * cp::kTickFrame, cp::kTickFrame);
    cairo_t* cr = c.cr();
    for (int frame = 0; frame < 4; ++frame) {
        TickBox(cr, frame * cp::kTickFrame + cp::kTickRim, cp::kTickRim, frame % 2 == 1,
                frame >= 2);
    }
    out.Bmp(cp::kTickPicture, c.Keyed());
}

// A board with a title and lines under it, (0, top) to (w, top + h).
void Sign(cairo_t* cr, double top, double h, const char* title,
          std::initializer_list<const char*> lines, uint32_t seed) {
    const double w = cp::kSignWidth;
    RoundedRect(cr, 4, top + 6, w - 8, h - 8, 18);
    SetHex(cr, 0x000000, 0.35);
    cairo_fill(cr);
    WoodBoard(cr, 2, top + 2, w - 8, h - 8, kWood, seed, 18);
    RoundedRect(cr, 10, top + 10, w - 24, h - 24, 12);
    SetHex(cr, kWoodDark, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    TextFit(cr, title, w / 2 - 2, top + 52, 40, w - 60, kGold, kInk, 5, true);
    double y = top + 80;
    for (const char* line : lines) {
        TextFit(cr, line, w / 2 - 2, y, 15, w - 50, kCream, kInk, 3);
        y += 21;
    }
}

void PauseSigns(Output& out) {
    Canvas c(cp::kSignWidth, 2 * cp::kSignHeight + 24);
    cairo_t* cr = c.cr();
    Sign(cr, 0, cp::kSignHeight, "PAUSED", {"P to go on, Esc to end the game"}, 2101);
    Sign(cr, cp::kSignHeight, cp::kSignHeight + 24, "PAUSED",
         {"P to go on, Esc to end the game", "Pad: Start to go on, Back to end the game"}, 2102);
    out.Bmp(cp::kPausePicture, c.Keyed());
}

void NameHints(Output& out) {
    Canvas c(cp::kHintWidth, 2 * cp::kHintHeight);
    cairo_t* cr = c.cr();
    const double cx = cp::kHintWidth / 2.0;
    TextFit(cr, "Type your name", cx, 22, 18, cp::kHintWidth - 8, kCream, kInk, 3);
    TextFit(cr, "Return: done", cx, 46, 18, cp::kHintWidth - 8, kGold, kInk, 3);
    const double pad = cp::kHintHeight;
    TextFit(cr, "Return: done", cx, pad + 20, 16, cp::kHintWidth - 8, kGold, kInk, 3);
    TextFit(cr, "Pad: Up, Down: letter   A: next   Start: done", cx, pad + 44, 14,
            cp::kHintWidth - 8, kCream, kInk, 2.5);
    out.Bmp(cp::kHintPicture, c.Keyed());
}

}  // namespace

void GenerateControlPictures(Output& out) {
    Ticks(out);
    PauseSigns(out);
    NameHints(out);
}

}  // namespace pic
