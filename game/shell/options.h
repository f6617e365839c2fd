// The options screen: music and effect volumes, the ticks of the welcome dialog (full
// screen, the gamepad, the dialog itself at start) and the reset of scores and progress;
// with the mouse, the keys or the gamepad.
#pragma once

// False when one of its pictures yields no object (it returns at once); true when
// the player left with Back or the window was closed. Saves the volumes on leaving.
bool RunOptionsScreen();
