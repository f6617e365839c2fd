// The menu screens: main menu, options and high scores, with their lit
// buttons (crops of a lit rendering, so their edges match), the volume bar
// and the two high-score fonts.
#include <cmath>
#include <string>

#include "game/toolkit/fontglyphs.h"
#include "tools/datagen/pic_style.h"

namespace pic {

void WoodButton(cairo_t* cr, double x, double y, double w, double h, const std::string& caption,
                double size, bool lit) {
    if (lit) {
        RoundedRect(cr, x - 2, y - 2, w + 4, h + 4, h / 2.5 + 2);
        SetHex(cr, kGold);
        cairo_fill(cr);
    }
    WoodBoard(cr, x, y, w, h, lit ? Shade(kWood, 1.22) : kWood, 900 + static_cast<uint32_t>(x),
              h / 2.5);
    TextFit(cr, caption, x + w / 2, y + h / 2 + size * 0.36, size, w - 14, lit ? kGold : kCream,
            kInk, lit ? 4 : 3, true);
}

void ArrowButton(cairo_t* cr, int x, int y, int w, int h, int dx, int dy, bool lit) {
    double cx = x + w / 2.0, cy = y + h / 2.0;
    double rad = std::min(w, h) / 2.0 - 1;
    Ellipse(cr, cx, cy, rad, rad);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - rad / 3, cy - rad / 3, 1, cx, cy, rad);
    uint32_t a = lit ? 0xFFE070 : Shade(kWood, 1.3), b = lit ? 0xD08A10 : kWoodDark;
    cairo_pattern_add_color_stop_rgb(g, 0, ((a >> 16) & 255) / 255.0, ((a >> 8) & 255) / 255.0,
                                     (a & 255) / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, ((b >> 16) & 255) / 255.0, ((b >> 8) & 255) / 255.0,
                                     (b & 255) / 255.0);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetHex(cr, kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    double s = rad * 0.55;
    // The base of the arrow runs across its direction.
    const int px = dy != 0 ? 1 : 0, py = dx != 0 ? 1 : 0;
    cairo_move_to(cr, cx + dx * s, cy + dy * s);
    cairo_line_to(cr, cx - dx * s * 0.7 - px * s, cy - dy * s * 0.7 - py * s);
    cairo_line_to(cr, cx - dx * s * 0.7 + px * s, cy - dy * s * 0.7 + py * s);
    cairo_close_path(cr);
    Outline(cr, lit ? 0xFFFFFF : kCream, 1.2);
}

void MenuBackdrop(cairo_t* cr, int variant, double bx, double by, double bw, double bh,
                  const std::string& title, bool palm) {
    DrawSeascape(cr, 0, 0, 800, 600, variant);
    if (palm) PalmTree(cr, 680, 560, 250, -0.4, kLeaf, 0x9A6A3A, 55);
    // Posts and the board.
    for (double px : {bx + 30, bx + bw - 44}) {
        cairo_rectangle(cr, px, by + bh - 20, 14, 600 - by - bh + 20);
        FillVertical(cr, by + bh, 600, kWoodDark, Shade(kWoodDark, 0.6));
    }
    RoundedRect(cr, bx + 6, by + 8, bw, bh, 24);
    SetHex(cr, 0x000000, 0.25);
    cairo_fill(cr);
    WoodBoard(cr, bx, by, bw, bh, kWood, 4000 + variant, 24);
    RoundedRect(cr, bx + 10, by + 10, bw - 20, bh - 20, 16);
    SetHex(cr, kWoodDark, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (!title.empty()) {
        WoodBoard(cr, 400 - 170, by - 36, 340, 72, kWoodDark, 4100 + variant, 20);
        TextFit(cr, title, 400, by + 16, 44, 300, kGold, kInk, 5, true);
    }
}

namespace {

struct Rect {
    int x, y, w, h;
};

// Flat colour of the high-score table and of both font sheets: glyphs are
// blitted with their background, which must match the table exactly, so it is a
// colour the screen holds as it is (dithered, the two patterns would not line up).
constexpr uint32_t kScrollColour = 0xF7E7BD;

// ---- main menu ----

const Rect kPlay{343, 196, 105, 48};
const Rect kOptions{332, 378, 136, 46};
const Rect kQuit{332, 459, 146, 55};
const Rect kLevelDown{348, 306, 41, 31};
const Rect kLevelUp{427, 306, 31, 31};
// Shown beside the level selector only while a kept game waits, so not in the backdrop.
const Rect kContinue{462, 302, 90, 38};

Image MainMenu(bool lit, bool withContinue = false) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    MenuBackdrop(cr, 5, 240, 120, 320, 420, "TAZZLEWICK", true);
    WoodButton(cr, kPlay.x + 3, kPlay.y + 6, kPlay.w - 6, kPlay.h - 8, "PLAY", 26, lit);
    WoodButton(cr, kOptions.x + 12, kOptions.y + 3, kOptions.w - 16, kOptions.h - 6, "OPTIONS", 22,
               lit);
    WoodButton(cr, kQuit.x + 12, kQuit.y + 6, kQuit.w - 16, kQuit.h - 10, "QUIT", 24, lit);
    // The level selector: caption, the two arrows and a sunk field for the number
    // (right-aligned on x 424, rows 313 to 328).
    Text(cr, "LEVEL", 403, 296, 18, Align::Centre, kCream, kInk, 3, true, true);
    CarvedInset(cr, 390, 309, 36, 24, 5, kWood);
    ArrowButton(cr, kLevelDown.x + 10, kLevelDown.y, kLevelDown.w - 10, kLevelDown.h, -1, 0, lit);
    ArrowButton(cr, kLevelUp.x, kLevelUp.y, kLevelUp.w, kLevelUp.h, 1, 0, lit);
    if (withContinue) {
        WoodButton(cr, kContinue.x + 4, kContinue.y + 5, kContinue.w - 8, kContinue.h - 10,
                   "CONTINUE", 15, lit);
    }
    // The monkey waves from the left of the board, a palm on the right.
    MonkeyPose p;
    p.armRight = 2.6;
    p.mouthOpen = true;
    DrawMonkey(cr, 150, 470, 34, p);
    Text(cr, "Space: high scores    E: level editor", 400, 552, 14, Align::Centre, kCream, kInk, 3,
         true);
    return c.Opaque();
}

// ---- options ----

const Rect kBack{350, 484, 91, 42};
const Rect kReset{479, 366, 142, 25};
const Rect kMusicDown{484, 166, 21, 23};
const Rect kMusicUp{621, 166, 20, 25};
const Rect kFxDown{483, 227, 22, 25};
const Rect kFxUp{622, 228, 19, 24};
constexpr int kBarHeight = 36;

Image Options(bool lit) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    MenuBackdrop(cr, 7, 150, 110, 540, 440, "OPTIONS");
    Text(cr, "MUSIC", 468, 186, 24, Align::Right, kCream, kInk, 3.5, true, true);
    Text(cr, "EFFECTS", 468, 248, 24, Align::Right, kCream, kInk, 3.5, true, true);
    // Troughs for the bars at (518, 159) and (518, 221), 94 wide.
    for (int y : {159, 221}) CarvedInset(cr, 515, y - 2, 100, kBarHeight + 4, 8, kWood);
    ArrowButton(cr, kMusicDown.x, kMusicDown.y, kMusicDown.w, kMusicDown.h, -1, 0, lit);
    ArrowButton(cr, kMusicUp.x, kMusicUp.y, kMusicUp.w, kMusicUp.h, 1, 0, lit);
    ArrowButton(cr, kFxDown.x, kFxDown.y, kFxDown.w, kFxDown.h, -1, 0, lit);
    ArrowButton(cr, kFxUp.x, kFxUp.y, kFxUp.w, kFxUp.h, 1, 0, lit);
    TickRows(cr);
    Text(cr, "Hold to clear the table and the levels", 550, 412, 11, Align::Centre, kCream, kInk,
         2.5, false);
    WoodButton(cr, kReset.x + 3, kReset.y + 3, kReset.w - 6, kReset.h - 6, "RESET SCORES", 14, lit);
    WoodButton(cr, kBack.x + 5, kBack.y + 5, kBack.w - 10, kBack.h - 10, "BACK", 21, lit);
    Text(cr, "H: high scores", 400, 462, 14, Align::Centre, kCream, kInk, 3, true);
    DrawMonkey(cr, 260, 330, 30, MonkeyPose{});
    return c.Opaque();
}

// The volume bar: a glossy green-to-orange gauge, read from the left at any width.
void ProgressBar(Output& out) {
    Canvas c(94, kBarHeight);
    cairo_t* cr = c.cr();
    RoundedRect(cr, 0, 4, 94, kBarHeight - 8, 6);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 94, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.25, 0.75, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 0.55, 1.0, 0.85, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.45, 0.15);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    RoundedRect(cr, 3, 7, 88, 8, 4);
    SetHex(cr, 0xFFFFFF, 0.45);
    cairo_fill(cr);
    // Notches at the widths a volume step can show.
    for (int x : {10, 20, 30, 40, 50, 64, 74, 84}) {
        cairo_rectangle(cr, x - 1, 6, 1, kBarHeight - 12);
        SetHex(cr, 0x000000, 0.3);
        cairo_fill(cr);
    }
    out.Bmp("data/sprites/progress.bmp", c.Keyed());
}

// ---- high scores ----

const Rect kBackHs{293, 495, 88, 46};

Image HighScores() {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    MenuBackdrop(cr, 1, 60, 110, 690, 460, "HIGH SCORES");
    // A parchment sheet whose inner area is the fonts' flat colour, under
    // the header (455, 207)-(700, 227) and the table (475, 267)-(718, 535).
    RoundedRect(cr, 430, 180, 310, 372, 14);
    SetHex(cr, Shade(kScrollColour, 0.8));
    cairo_fill(cr);
    cairo_rectangle(cr, 440, 190, 290, 352);
    SetHex(cr, kScrollColour);
    cairo_fill(cr);
    cairo_move_to(cr, 450, 248);
    cairo_line_to(cr, 720, 248);
    SetHex(cr, Shade(kScrollColour, 0.75));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    MonkeyPose p;
    p.holdsBanana = true;
    p.armRight = 2.2;
    p.mouthOpen = true;
    DrawMonkey(cr, 250, 330, 40, p);
    WoodButton(cr, kBackHs.x + 3, kBackHs.y + 4, kBackHs.w - 6, kBackHs.h - 8, "BACK", 22, false);
    return c.Opaque();
}

Image BackHighScoresLit() {
    // The lit button over the same board, cropped at its draw rectangle.
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    cairo_surface_t* bg = ToSurface(HighScores());
    cairo_set_source_surface(cr, bg, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(bg);
    WoodButton(cr, kBackHs.x + 3, kBackHs.y + 4, kBackHs.w - 6, kBackHs.h - 8, "BACK", 22, true);
    return Crop(c.Opaque(), kBackHs.x, kBackHs.y, kBackHs.w, kBackHs.h);
}

// A font sheet: every glyph drawn to the full height of its box and as wide
// as the box allows (narrow letters are not stretched into blobs, digits not at
// all), centred, with one background column on the right so proportional text
// stays apart.
void FontSheet(Output& out, const std::string& rel, uint32_t ink, uint32_t edge) {
    Canvas c(280, 90);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 280, 90);
    SetHex(cr, kScrollColour);
    cairo_fill(cr);
    for (const FontGlyph& g : kFontGlyphs) {
        const char text[2] = {g.character, '\0'};
        const double w = g.x2 - g.x1 - 1, h = g.y2 - g.y1;
        if (g.character == ' ') continue;
        cairo_save(cr);
        cairo_rectangle(cr, g.x1, g.y1, g.x2 - g.x1, h);
        cairo_clip(cr);
        if (g.character == ',' || g.character == '.') {
            // Punctuation sits on the baseline at its natural size.
            TextInBox(cr, text, g.x1 + (w - 4) / 2, g.y2 - (g.character == ',' ? 7 : 4), 4,
                      g.character == ',' ? 7 : 4, ink, edge, 1.0, true);
        } else {
            cairo_select_font_face(cr, "DejaVu Serif", CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, 100);
            cairo_text_extents_t e;
            cairo_text_extents(cr, text, &e);
            // Digits keep their own shape, centred in boxes of the score's fixed
            // advance, so that a score reads evenly spaced.
            const bool digit = g.character >= '0' && g.character <= '9';
            const double natural = e.width * (h / e.height);
            const double gw = std::min(w, natural * (digit ? 1.0 : 1.5));
            TextInBox(cr, text, g.x1 + (w - gw) / 2, g.y1, gw, h, ink, edge, 1.0, true);
        }
        cairo_restore(cr);
    }
    out.Bmp(rel, c.Opaque());
}

}  // namespace

void GenerateMenuPictures(Output& out) {
    const std::string menu = "data/general/ENGLISH/menu/";
    const Image mainOff = MainMenu(false);
    const Image mainOn = MainMenu(true);
    out.Bmp(menu + "menuplayoff.bmp", mainOff);
    out.Bmp(menu + "playon.bmp", Crop(mainOn, kPlay.x, kPlay.y, kPlay.w, kPlay.h));
    out.Bmp(menu + "optionson.bmp", Crop(mainOn, kOptions.x, kOptions.y, kOptions.w, kOptions.h));
    out.Bmp(menu + "quiton.bmp", Crop(mainOn, kQuit.x, kQuit.y, kQuit.w, kQuit.h));
    out.Bmp("data/sprites/lefton.bmp",
            Crop(mainOn, kLevelDown.x, kLevelDown.y, kLevelDown.w, kLevelDown.h));
    out.Bmp("data/sprites/righton.bmp",
            Crop(mainOn, kLevelUp.x, kLevelUp.y, kLevelUp.w, kLevelUp.h));
    out.Bmp(menu + "continueoff.bmp",
            Crop(MainMenu(false, true), kContinue.x, kContinue.y, kContinue.w, kContinue.h));
    out.Bmp(menu + "continueon.bmp",
            Crop(MainMenu(true, true), kContinue.x, kContinue.y, kContinue.w, kContinue.h));

    const Image optOff = Options(false);
    const Image optOn = Options(true);
    out.Bmp(menu + "optionsoff.bmp", optOff);
    out.Bmp(menu + "backon.bmp", Crop(optOn, kBack.x, kBack.y, kBack.w, kBack.h));
    out.Bmp(menu + "resetscore.bmp", Crop(optOn, kReset.x, kReset.y, kReset.w, kReset.h));
    out.Bmp("data/sprites/vlefton.bmp",
            Crop(optOn, kMusicDown.x, kMusicDown.y, kMusicDown.w, kMusicDown.h));
    out.Bmp("data/sprites/vrighton.bmp",
            Crop(optOn, kMusicUp.x, kMusicUp.y, kMusicUp.w, kMusicUp.h));
    out.Bmp("data/sprites/sleft.bmp", Crop(optOn, kFxDown.x, kFxDown.y, kFxDown.w, kFxDown.h));
    out.Bmp("data/sprites/sright.bmp", Crop(optOn, kFxUp.x, kFxUp.y, kFxUp.w, kFxUp.h));
    ProgressBar(out);

    out.Bmp(menu + "highscores.bmp", HighScores());
    out.Bmp(menu + "backhson.bmp", BackHighScoresLit());
    FontSheet(out, "data/sprites/policeoff.bmp", 0x5A3418, 0x2A1408);
    FontSheet(out, "data/sprites/policeon.bmp", 0xE0501A, 0x8A2A08);
}

}  // namespace pic
