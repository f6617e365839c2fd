/*
 * Loads the bitmaps and buttons of the level editor into an EditorPictures and draws from them.
 * LoadEditorPictures must fill the struct before the drawing helpers can show anything, and
 * FreeEditorPictures gives the pictures back. Text goes through DrawEditorText, with DrawFieldText
 * working out position and room for it. Capsules go through DrawItemPart, which picks between the
 * game's shared sprite sheet and the editor's own strip, so a full capsule and a badge come from
 * the same source.
 */
#include "game/editor/editorpictures.h"

#include "engine/kgraphic.h"
#include "game/level/brickcatalog.h"
#include "game/play/powerups.h"
#include "game/toolkit/pictures.h"
#include "game/toolkit/spritesheet.h"

namespace editor {
namespace {

namespace el = editorlayout;

KGraphic* LoadEditorPicture(const char* name) {
    const std::string path = std::string(el::kFolder) + name;
    return LoadGamePicture(path.c_str());
}

// Fills count buttons from the matching spots, so both arrays need at least count elements. It
// stops at the first missing picture, leaving the later buttons untouched.
bool LoadButtons(MenuButton* buttons, const el::ButtonSpot* spots, int count) {
    for (int i = 0; i < count; ++i) {
        const el::Box& b = spots[i].box;
        buttons[i].picture = LoadEditorPicture(spots[i].picture);
        if (buttons[i].picture == nullptr) return false;
        // The last two arguments are the last pixel inside the box, hence the - 1: a box at x 10
        // with width 30 ends at 39.
        SetButtonArea(buttons[i], b.x, b.y, b.x, b.y, b.x + b.w - 1, b.y + b.h - 1);
    }
    return true;
}

// Which of the editor's own capsules stands for kind.
int ExtraItemOf(int kind) {
    // The result is a column in the editor's items picture, which DrawItemPart multiplies by the
    // capsule width. Kinds without a case of their own share kInertKind.
    switch (kind) {
        case -1:
            return el::kNoItem;
        case 10:
            return el::kExtraBall;
        case 14:
            return el::kEvilBall;
        case 23:
            return el::kRandomKind;
        default:
            return el::kInertKind;
    }
}

// Draws the part (x1, y1)-(x2, y2) of kind's capsule at (x, y).
void DrawItemPart(const EditorPictures& p, int kind, int x1, int y1, int x2, int y2, int x, int y) {
    int16_t sx = 0;
    int16_t sy = 0;
    // The part's corners are relative to the capsule, so the sprite's own position in the sheet is
    // added to them. Kind -1 skips the lookup and goes straight to the editor's strip.
    if (kind >= 0 && PowerUpItemSprite(static_cast<int16_t>(kind), &sx, &sy)) {
        if (spriteSheet != nullptr) {
            spriteSheet->BlitTransparent(sx + x1, sy + y1, sx + x2, sy + y2, x, y);
        }
        // A kind that has a game sprite never falls back to the editor's strip: without a sprite
        // sheet nothing is drawn.
        return;
    }
    const int ox = ExtraItemOf(kind) * el::kItemWidth;
    if (p.items != nullptr) p.items->BlitTransparent(ox + x1, y1, ox + x2, y2, x, y);
}

}  // namespace

bool LoadEditorPictures(EditorPictures* p) {
    // Loading again over a filled struct would leak the earlier pictures, so they go first. The
    // pointers must therefore be null or valid on entry. After a failure, the pictures already
    // loaded stay in p until the next load or FreeEditorPictures.
    FreeEditorPictures(p);
    struct Load {
        KGraphic** picture;
        const char* name;
    };
    const Load loads[] = {
        {&p->board, el::kBoardPicture},     {&p->tray, el::kTrayPicture},
        {&p->grid, el::kGridPicture},       {&p->select, el::kSelectPicture},
        {&p->items, el::kItemsPicture},     {&p->font, el::kFontPicture},
        {&p->openScreen, el::kOpenPicture},
    };
    for (const Load& load : loads) {
        if ((*load.picture = LoadEditorPicture(load.name)) == nullptr) return false;
    }
    if ((p->bricks = LoadGamePicture("data/levels/bricks/planche1.bmp")) == nullptr) return false;
    return LoadButtons(p->buttons, el::kButtons, el::kButtonCount) &&
           LoadButtons(p->openButtons, el::kOpenButtons, el::kOpenButtonCount);
}

void FreeEditorPictures(EditorPictures* p) {
    // The list holds the addresses of the members, so DeletePicture works on the struct's own
    // pointers and not on copies. A picture added to the struct must be added here as well as to
    // the loads.
    for (KGraphic** picture : {&p->board, &p->tray, &p->grid, &p->select, &p->items, &p->font,
                               &p->openScreen, &p->bricks}) {
        DeletePicture(*picture);
    }
    for (MenuButton& button : p->buttons) DeletePicture(button.picture);
    for (MenuButton& button : p->openButtons) DeletePicture(button.picture);
}

void DrawEditorText(const EditorPictures& p, const std::string& text, int x, int y,
                    size_t maxChars) {
    if (p.font == nullptr) return;
    const bool cut = text.size() > maxChars;
    // The two dots count towards maxChars: 14 characters with room for 10 show 8 and then "..".
    // With room for 1 a single dot is drawn, with room for 0 nothing. A text of exactly maxChars
    // is not cut.
    const size_t shown = cut ? (maxChars >= 2 ? maxChars - 2 : 0) : text.size();
    // Glyphs lie in the font picture row by row, in character order from kFirstGlyph. Each call
    // moves x, the function's own copy, one glyph to the right.
    auto glyph = [&](char c) {
        if (c < el::kFirstGlyph || c > el::kLastGlyph) c = '?';
        const int i = c - el::kFirstGlyph;
        const int gx = (i % el::kFontColumns) * el::kGlyphWidth;
        const int gy = (i / el::kFontColumns) * el::kGlyphHeight;
        p.font->Blit(gx, gy, gx + el::kGlyphWidth, gy + el::kGlyphHeight, x, y);
        x += el::kGlyphWidth;
    };
    for (size_t i = 0; i < shown; ++i) glyph(text[i]);
    if (cut) {
        for (size_t i = shown; i < maxChars; ++i) glyph('.');
    }
}

void DrawFieldText(const EditorPictures& p, const std::string& text, const el::Box& field) {
    // The 8 pixels are the margin of 4 on the left, used below, and 4 on the right.
    const size_t room = static_cast<size_t>((field.w - 8) / el::kGlyphWidth);
    DrawEditorText(p, text, field.x + 4, field.y + (field.h - el::kGlyphHeight) / 2, room);
}

void DrawBrickType(const EditorPictures& p, int type, int x, int y) {
    // A type outside the catalogue draws nothing. Type 10 has its cell at column 2, row 1, so it
    // is cut from (80, 20) to (120, 40).
    if (p.bricks == nullptr || type < 0 || type >= bricks::kTypeCount) return;
    const int left = bricks::CellLeft(type);
    const int top = bricks::CellTop(type);
    p.bricks->BlitTransparent(left, top, left + bricks::kCellWidth, top + bricks::kCellHeight, x,
                              y);
}

void DrawItemKind(const EditorPictures& p, int kind, int x, int y) {
    DrawItemPart(p, kind, 0, 0, el::kItemWidth, el::kItemHeight, x, y);
}

void DrawItemBadge(const EditorPictures& p, int kind, int x, int y) {
    const el::Box& b = el::kBadge;
    // In the brick's top-right corner, where it hides least of the crate.
    DrawItemPart(p, kind, b.x, b.y, b.x + b.w, b.y + b.h, x + bricks::kCellWidth - b.w - 1,
                 y + (bricks::kCellHeight - b.h) / 2);
}

}  // namespace editor
