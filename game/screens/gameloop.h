// The game loop: one game for the player or one attract demonstration.
#pragma once

// Plays one game (attract false) or one demonstration (attract true). False when
// the game sprites or the first level's graphics cannot be loaded. Without levels (a
// level count below 1, or a map that cannot be read) a game says so and ends, true.
bool RunGame(bool attract);
// Holds the game until P is pressed again (or the window is closed).
void PauseGame();

// A demonstration ends once this many frames have been presented.
constexpr int kDemoFrameLimit = 2125;
