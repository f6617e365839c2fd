// The editor's pictures (data/editor/), its buttons, and the drawing helpers its two
// screens share: text in the editor font, bricks and power-ups as the game draws them.
#pragma once

#include <string>

#include "game/editor/editorlayout.h"
#include "game/toolkit/buttons.h"

class KGraphic;

namespace editor {

struct EditorPictures {
    KGraphic* board = nullptr;
    KGraphic* tray = nullptr;
    KGraphic* grid = nullptr;
    KGraphic* select = nullptr;
    KGraphic* items = nullptr;
    KGraphic* font = nullptr;
    KGraphic* openScreen = nullptr;
    KGraphic* bricks = nullptr;  // the first brick sheet: every crate undamaged
    MenuButton buttons[editorlayout::kButtonCount];
    MenuButton openButtons[editorlayout::kOpenButtonCount];
};

// Loads them all; false as soon as a picture object cannot be made.
bool LoadEditorPictures(EditorPictures* pictures);
void FreeEditorPictures(EditorPictures* pictures);

// Text in the editor font from (x, y), at most maxChars characters: a longer text ends
// in "..". A character the font lacks shows as '?'.
void DrawEditorText(const EditorPictures& pictures, const std::string& text, int x, int y,
                    size_t maxChars);
// The same into a field, left-aligned with a small margin, cut to the field's width.
void DrawFieldText(const EditorPictures& pictures, const std::string& text,
                   const editorlayout::Box& field);
// A brick of the catalogue, undamaged, with its top-left at (x, y).
void DrawBrickType(const EditorPictures& pictures, int type, int x, int y);
// A power-up kind's capsule (36 x 21) at (x, y): the sprite sheet's item picture, or the
// editor's own for a kind without one; -1 is "no power-up".
void DrawItemKind(const EditorPictures& pictures, int kind, int x, int y);
// The badge of a power-up kind on a brick of the grid whose top-left is (x, y).
void DrawItemBadge(const EditorPictures& pictures, int kind, int x, int y);

}  // namespace editor
