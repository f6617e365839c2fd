// The level editor's pictures (data/editor/): the board left of the playfield with the
// header's fields and the tool buttons, the tray with the palette, the faint grid, the
// selection ring, the power-ups the sprite sheet has no picture for, the editor font,
// and the open screen; every lit button a crop of a lit rendering, so its edges match.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/editor/editorlayout.h"
#include "game/level/brickcatalog.h"
#include "tools/datagen/pic_style.h"

namespace pic {
namespace {

namespace el = editorlayout;

constexpr uint32_t kParchment = el::kParchment;
constexpr uint32_t kGridDots = 0xF4FAFF;

std::string Path(const char* name) {
    return std::string(el::kFolder) + name;
}

// A field of parchment sunk into the wood; text goes on the parchment exactly.
void Field(cairo_t* cr, const el::Box& b, double dx = 0, double dy = 0) {
    CarvedInset(cr, b.x - dx - 3, b.y - dy - 3, b.w + 6, b.h + 6, 4, kWood);
    cairo_rectangle(cr, b.x - dx, b.y - dy, b.w, b.h);
    SetHex(cr, kParchment);
    cairo_fill(cr);
}

void Caption(cairo_t* cr, const char* text, double x, double y, Align align = Align::Left) {
    Text(cr, text, x, y, 11, align, kCream, kInk, 2.5, true);
}

// One button of the layout, drawn at its box less the picture's own origin (dx, dy).
void Button(cairo_t* cr, const el::ButtonSpot& spot, bool lit, double dx = 0, double dy = 0) {
    const el::Box& b = spot.box;
    const int x = b.x - static_cast<int>(dx);
    const int y = b.y - static_cast<int>(dy);
    switch (spot.look) {
        case el::Look::Board:
            WoodButton(cr, x + 3, y + 3, b.w - 6, b.h - 6, spot.caption, b.h * 0.5, lit);
            break;
        case el::Look::ArrowLeft:
            ArrowButton(cr, x, y, b.w, b.h, -1, 0, lit);
            break;
        case el::Look::ArrowRight:
            ArrowButton(cr, x, y, b.w, b.h, 1, 0, lit);
            break;
        case el::Look::ArrowUp:
            ArrowButton(cr, x, y, b.w, b.h, 0, -1, lit);
            break;
        case el::Look::ArrowDown:
            ArrowButton(cr, x, y, b.w, b.h, 0, 1, lit);
            break;
    }
}

// ---- the board: file, name, the header's five rows and the tool buttons ----

Image Board(bool lit) {
    Canvas c(el::kBoard.w, el::kBoard.h);
    cairo_t* cr = c.cr();
    WoodBoard(cr, 0, 0, 163, 600, kWood, 81, 0, false);
    Bamboo(cr, 160, 0, 10, 600, true);  // the playfield's left wall, as on the islands
    Text(cr, "LEVEL EDITOR", 82, 20, 15, Align::Centre, kGold, kInk, 3, true, true);
    Caption(cr, "FILE", el::kFileField.x, el::kFileLabelY);
    Field(cr, el::kFileField);
    Caption(cr, "NAME", el::kNameField.x, el::kNameLabelY);
    Field(cr, el::kNameField);
    for (int row = 0; row < el::kHeaderRows; ++row) {
        Caption(cr, el::kHeaderCaptions[row], 82, el::HeaderLabelY(row), Align::Centre);
        Field(cr, el::HeaderField(row));
    }
    Caption(cr, "SHIFT", 82, el::kShiftLabelY, Align::Centre);
    for (const el::ButtonSpot& spot : el::kButtons) Button(cr, spot, lit);
    return c.Opaque();
}

// ---- the tray: the palette, the status and message fields ----

Image Tray() {
    const double ox = el::kTray.x, oy = el::kTray.y;
    Canvas c(el::kTray.w, el::kTray.h);
    cairo_t* cr = c.cr();
    WoodBoard(cr, 0, 0, el::kTray.w, el::kTray.h, kWood, 83, 0);
    cairo_rectangle(cr, 0, 0, el::kTray.w, 3);
    SetHex(cr, kWoodDark);
    cairo_fill(cr);
    Caption(cr, "CRATES", el::BrickSlot(0).x + 2 - ox, el::kCratesLabelY - oy);
    Caption(cr, "POWER-UPS", el::kItemsLabelX - ox, el::kCratesLabelY - oy);
    // A dark tray under the palette, so that every crate and capsule stands out.
    const el::Box firstBrick = el::BrickSlot(0);
    const el::Box lastBrick = el::BrickSlot(bricks::kTypeCount - 1);
    CarvedInset(cr, firstBrick.x - ox - 2, firstBrick.y - oy - 2,
                lastBrick.x + lastBrick.w - firstBrick.x + 4,
                lastBrick.y + lastBrick.h - firstBrick.y + 4, 5, kWoodDark);
    const el::Box firstItem = el::ItemSlot(0);
    const el::Box lastItem = el::ItemSlot(3 * el::kItemColumns - 1);
    CarvedInset(cr, firstItem.x - ox - 2, firstItem.y - oy - 2,
                lastItem.x + lastItem.w - firstItem.x + 4,
                lastItem.y + lastItem.h - firstItem.y + 4, 5, kWoodDark);
    Field(cr, el::kStatusField, ox, oy);
    Field(cr, el::kMessageField, ox, oy);
    return c.Opaque();
}

// ---- the grid: a dotted line on every cell edge, light enough to stay faint ----

Image Grid() {
    Canvas c(el::kGrid.w, el::kGrid.h);
    cairo_t* cr = c.cr();
    SetHex(cr, kGridDots);
    for (int x = 0; x <= el::kGrid.w; x += 40) {
        for (int y = 0; y < el::kGrid.h; y += 4)
            cairo_rectangle(cr, std::min(x, el::kGrid.w - 1), y, 1, 1);
    }
    for (int y = 0; y <= el::kGrid.h; y += 20) {
        for (int x = 2; x < el::kGrid.w; x += 4)
            cairo_rectangle(cr, x, std::min(y, el::kGrid.h - 1), 1, 1);
    }
    cairo_fill(cr);
    return c.Keyed();
}

// ---- the selection ring and the list's row marker ----

Image Select() {
    Canvas c(92, 26);
    cairo_t* cr = c.cr();
    const double rings[][4] = {{0, 0, 44, 26}, {44, 0, 40, 25}};
    for (const auto& r : rings) {
        cairo_rectangle(cr, r[0] + 1, r[1] + 1, r[2] - 2, r[3] - 2);
        SetHex(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_rectangle(cr, r[0] + 2.5, r[1] + 2.5, r[2] - 5, r[3] - 5);
        SetHex(cr, kGold);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    const el::Box& m = el::kRowMarker;
    cairo_move_to(cr, m.x + 1, m.y + 3);
    cairo_line_to(cr, m.x + m.w - 1, m.y + m.h / 2.0);
    cairo_line_to(cr, m.x + 1, m.y + m.h - 3);
    cairo_close_path(cr);
    Outline(cr, 0xE0501A, 1);
    return c.Keyed();
}

// ---- the power-ups without an item picture of their own ----

void BallIcon(cairo_t* cr, uint32_t fill, bool evil) {
    Ellipse(cr, 0, 0, 6, 6);
    Outline(cr, fill, 0.9);
    if (evil) {
        // Two slanted eyes.
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * 1.2, -1.8);
            cairo_line_to(cr, side * 4, -2.8);
            cairo_line_to(cr, side * 3, -0.5);
            cairo_close_path(cr);
            SetHex(cr, 0xFFF070);
            cairo_fill(cr);
        }
    } else {
        Ellipse(cr, -2, -2, 1.8, 1.4);
        SetHex(cr, 0xFFFFFF);
        cairo_fill(cr);
    }
}

Image Items() {
    Canvas c(el::kItemWidth * el::kExtraItemCount, el::kItemHeight);
    cairo_t* cr = c.cr();
    const auto at = [](int item) { return item * el::kItemWidth; };
    PowerUpCapsule(cr, at(el::kExtraBall), 0, 0xE8A020,
                   [](cairo_t* k) { BallIcon(k, 0xF8F8F8, false); });
    PowerUpCapsule(cr, at(el::kEvilBall), 0, 0x602070,
                   [](cairo_t* k) { BallIcon(k, 0xC02030, true); });
    PowerUpCapsule(cr, at(el::kRandomKind), 0, 0x20A060, [](cairo_t* k) {
        Text(k, "?", 0, 6, 15, Align::Centre, 0xFFFFFF, kInk, 2.5, true);
    });
    PowerUpCapsule(cr, at(el::kNoItem), 0, 0xB8B0A0, [](cairo_t* k) {
        cairo_move_to(k, -5, -5);
        cairo_line_to(k, 5, 5);
        cairo_move_to(k, 5, -5);
        cairo_line_to(k, -5, 5);
        cairo_set_line_cap(k, CAIRO_LINE_CAP_ROUND);
        SetHex(k, kInk);
        cairo_set_line_width(k, 4);
        cairo_stroke_preserve(k);
        SetHex(k, 0xE03A3A);
        cairo_set_line_width(k, 2.2);
        cairo_stroke(k);
    });
    PowerUpCapsule(cr, at(el::kInertKind), 0, 0x808078, [](cairo_t* k) {
        Ellipse(k, 0, 0, 2.5, 2.5);
        Outline(k, 0xE0E0D8, 0.8);
    });
    return c.Keyed();
}

// ---- the editor font: a monospaced face, dark on parchment ----

Image Font() {
    const int count = el::kLastGlyph - el::kFirstGlyph + 1;
    const int rows = (count + el::kFontColumns - 1) / el::kFontColumns;
    Canvas c(el::kFontColumns * el::kGlyphWidth, rows * el::kGlyphHeight);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, c.width(), c.height());
    SetHex(cr, kParchment);
    cairo_fill(cr);
    cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13);
    SetHex(cr, kInk);
    for (int i = 0; i < count; ++i) {
        const char text[2] = {static_cast<char>(el::kFirstGlyph + i), '\0'};
        const double x = (i % el::kFontColumns) * el::kGlyphWidth;
        const double y = (i / el::kFontColumns) * el::kGlyphHeight;
        cairo_text_extents_t e;
        cairo_text_extents(cr, text, &e);
        cairo_move_to(cr, x + (el::kGlyphWidth - e.x_advance) / 2, y + 12);
        cairo_show_text(cr, text);
    }
    return c.Opaque();
}

// ---- the open screen: the list on parchment, its page arrows and Back ----

Image OpenScreen(bool lit) {
    Canvas c(800, 600);
    cairo_t* cr = c.cr();
    MenuBackdrop(cr, 3, 120, 80, 560, 500, "OPEN A LEVEL");
    Field(cr, el::kList);
    for (const el::ButtonSpot& spot : el::kOpenButtons) Button(cr, spot, lit);
    Text(cr, "The game's levels open as copies, saved in your levels folder", 400, 572, 11,
         Align::Centre, kCream, kInk, 2.5, false);
    return c.Opaque();
}

// Every button's lit picture: a crop of the lit rendering at the button's box.
template <size_t N>
void LitButtons(Output& out, const Image& lit, const el::ButtonSpot (&spots)[N], int ox, int oy) {
    for (const el::ButtonSpot& spot : spots) {
        const el::Box& b = spot.box;
        out.Bmp(Path(spot.picture), Crop(lit, b.x - ox, b.y - oy, b.w, b.h));
    }
}

}  // namespace

void GenerateEditorPictures(Output& out) {
    out.Bmp(Path(el::kBoardPicture), Board(false));
    LitButtons(out, Board(true), el::kButtons, el::kBoard.x, el::kBoard.y);
    out.Bmp(Path(el::kTrayPicture), Tray());
    out.Bmp(Path(el::kGridPicture), Grid());
    out.Bmp(Path(el::kSelectPicture), Select());
    out.Bmp(Path(el::kItemsPicture), Items());
    out.Bmp(Path(el::kFontPicture), Font());
    out.Bmp(Path(el::kOpenPicture), OpenScreen(false));
    LitButtons(out, OpenScreen(true), el::kOpenButtons, 0, 0);
}

}  // namespace pic
