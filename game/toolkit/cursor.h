// The animated game cursor that replaces the system cursor over the game area.
#pragma once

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
