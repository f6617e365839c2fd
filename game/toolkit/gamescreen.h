// The one game screen that every screen draws into and flips, and the quit test.
#pragma once

class KScreen;

// The one KScreen, created by start-up and destroyed at shutdown; every screen flips it.
extern KScreen* gameScreen;

// True once the game window was closed (false before the screen exists); in a
// recorded or replayed game, as the input frame has it (inputframes.h).
bool QuitRequested();
// True while another window has the focus (false before the screen exists); in a
// recorded or replayed game, as the input frame has it. Play pauses on it.
bool WindowInBackground();
// Flips the screen when it exists; every screen presents its frames through here. In
// a recorded or replayed game the next input frame follows each flip.
void FlipScreen();
// Called after each frame FlipScreen presents; null by default. Tests watch whole
// screens frame by frame through it.
extern void (*frameShownObserver)();
