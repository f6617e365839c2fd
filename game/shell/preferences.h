// The start-up choices of the welcome dialog and their files: one raw byte each,
// without a header. A file of the wrong size counts as missing; every save replaces
// the old file whole (written to a temporary file first, then renamed over it).
#pragma once

#include <cstdint>

// 1 = windowed, set by the welcome dialog and stored in "data/fullscreen.stt".
extern uint8_t windowedFlag;
// 0 = the game opens at the main menu with the stored choices; any other value = the
// welcome dialog comes first. Stored in "data/welcome.stt"; 1 while there is none.
extern uint8_t welcomeFlag;

// "data/fullscreen.stt" into windowedFlag, "data/gamepad.stt" into gamepadFlag and
// "data/welcome.stt" into welcomeFlag, one byte each, where they exist.
void LoadStartupChoices();
// Writes the first two, and "data/welcome.stt" when welcomeFlag is not as it was read
// (the file is made only by a choice of the player).
void SaveStartupChoices();
// The player switched between window and full screen during the game: windowedFlag
// follows, and "data/fullscreen.stt" keeps it for the next run.
void RememberDisplayMode(bool windowed);
// The options' ticks: the gamepad is used from now on (joystick 0 captured) or not, and
// the welcome dialog shown at the next start or not; each kept in its file.
void RememberGamepadChoice(bool used);
void RememberWelcomeChoice(bool shown);
