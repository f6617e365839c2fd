// The two start-up choices of the welcome dialog and their files: one raw byte each,
// without a header. A file of the wrong size counts as missing; every save replaces
// the old file whole (written to a temporary file first, then renamed over it).
#pragma once

#include <cstdint>

// 1 = windowed, set by the welcome dialog and stored in "data/fullscreen.stt".
extern uint8_t windowedFlag;

// "data/fullscreen.stt" into windowedFlag and "data/gamepad.stt" into gamepadFlag,
// one byte each, where they exist.
void LoadStartupChoices();
void SaveStartupChoices();
// The player switched between window and full screen during the game: windowedFlag
// follows, and "data/fullscreen.stt" keeps it for the next run.
void RememberDisplayMode(bool windowed);
