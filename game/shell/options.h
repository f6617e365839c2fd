// The options screen: music and effect volumes, and the reset of scores and progress.
#pragma once

// False when one of its pictures yields no object (it returns at once); true when
// the player left with Back or the window was closed. Saves the volumes on leaving.
bool RunOptionsScreen();
