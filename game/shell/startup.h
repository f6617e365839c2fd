// Program entry: start-up (settings, welcome dialog, window, cursor, sounds), the
// main menu, and the orderly shutdown.
#pragma once

#include "game/shell/replayshow.h"

// Settings, welcome dialog, game window, cursor and sound effects. False when the
// player quit the dialog or the cursor picture object cannot be created.
bool StartUp();
// Cursor, sound effects, then the KScreen.
void ShutDown();
// The whole program, as both executables run it. 0 after a normal run (also when
// the player quit the welcome dialog); 1 when there is no display to run on.
int TazzleMain();
// The program showing one recording file (a path of the working folder) instead of
// the menu, with the stored start-up choices. 0 when it played; 1 when there is no
// display or the file cannot replay here (showing->refusal says why).
int TazzleReplayMain(const char* path, ReplayShowing* showing);
