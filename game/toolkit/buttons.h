// Button pictures with a hot rectangle, tested against the mouse press latch.
#pragma once

#include <cstdint>

class KGraphic;

enum class ButtonState : int32_t { Hover = 0, Clicked = 1, Outside = 2 };

// A picture used as a button. The hot rectangle is inclusive on all four sides;
// the whole picture is drawn at (drawX, drawY) while the cursor is inside it.
struct MenuButton {
    KGraphic* picture = nullptr;
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t drawX = 0;
    int32_t drawY = 0;
};

void SetButtonArea(MenuButton& button, int32_t drawX, int32_t drawY, int32_t left, int32_t top,
                   int32_t right, int32_t bottom);
// Outside when the cursor is off the hot rectangle. Otherwise draws the lit picture
// and selects the arrow cursor; Clicked while the press that is held began exactly
// here and the cursor has not moved since, Hover otherwise.
ButtonState TestButton(const MenuButton& button);
// The same, the lit picture drawn only when lit is set (not while the keys' focus shows
// elsewhere: one highlight at a time).
ButtonState TestButton(const MenuButton& button, bool lit);
// Draws the button's lit picture where it goes, as the pointer over it does.
void DrawLitButton(const MenuButton& button);
// Waits up to ms milliseconds (busy), returning early once the left button is up.
void HoldDelay(int32_t ms);
