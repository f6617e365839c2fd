// The one game screen that every screen draws into and flips, and the quit test.
#pragma once

class KScreen;

// The one KScreen, created by start-up and destroyed at shutdown; every screen flips it.
extern KScreen* gameScreen;

// True once the game window was closed (false before the screen exists).
bool QuitRequested();
// Flips the screen when it exists; every screen presents its frames through here.
void FlipScreen();
// Called after each frame FlipScreen presents; null by default. Tests watch whole
// screens frame by frame through it.
extern void (*frameShownObserver)();
