// The animated game cursor that replaces the system cursor over the game area.
#pragma once

#include <cstdint>

// Loads "data/general/curseur.bmp" and hides the system cursor. False only when no
// picture object can be made.
bool InitialiseCursors();
// Selects the arrow cursor (the game has only the one).
void UseArrowCursor();
// Draws the cursor at the mouse, once per frame just before the flip. Outside the
// 800 x 600 area the system cursor is shown instead.
void DrawCursor();
// Shows the system cursor and deletes the cursor picture.
void FreeCursors();

// Where the cursor's animation stands, so that a replayed game draws the cursor its
// recording drew (the end screen shows it).
struct CursorAnimation {
    int32_t frameCounter = 0;
    int32_t stepCounter = 0;
    int32_t frameX = 0;
};
CursorAnimation GetCursorAnimation();
// A frame outside the strip starts the animation over.
void SetCursorAnimation(const CursorAnimation& animation);
