// Process-wide state of the game shell that several screens share.
#pragma once

#include <cstdint>

class KScreen;

// The one KScreen, created by start-up and destroyed at shutdown; every screen flips it.
extern KScreen* gameScreen;

// True once the game window was closed (false before the screen exists).
bool QuitRequested();
// Flips the screen when it exists.
void FlipScreen();

// Level the next game starts at; the game loop reads it as its start level.
extern int32_t selectedLevel;
// Number of playable levels (settings key levelcount of section DATA).
extern int32_t levelCount;
// Highest level reached so far ("al.raw"); 1 when the file is missing.
extern int32_t unlockedLevel;
// 1 = windowed, set by the welcome dialog and stored in "data/fullscreen.stt".
extern uint8_t windowedFlag;
