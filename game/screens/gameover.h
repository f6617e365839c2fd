// The game-over screen, shown when the final score does not enter the table.
#pragma once

// The background and the six animation pictures; false at the first that yields no
// picture object.
bool LoadGameOver();
// The panel opens over the background, then the pictures change at random until a
// click, about a minute (4200 frames) or the window closes.
void RunGameOver();
// Deletes whichever game-over pictures exist.
void FreeGameOver();
