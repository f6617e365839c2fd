// The game loop: one game for the player or one attract demonstration.
#pragma once

// Plays one game (attract false) or one demonstration (attract true). False when
// the game sprites or the first level's graphics cannot be loaded. Without levels (a
// level count below 1, or a map that cannot be read) a game says so and ends, true.
bool RunGame(bool attract);
// Goes on with the kept game (keptgame.h), as RunGame plays a game; true at once when
// there is none to continue.
bool ContinueKeptGame();
// Whether the frame asks for a pause: P, the pad's Start, or the window in the background.
bool PauseWanted();
// Holds the game, its frame dimmed under the pause sign, until P or the pad's Start is
// pressed (the window in front again), or the window is closed. True when Escape or the
// pad's Back ended the pause: the game is then to end.
bool PauseGame();
// The part of a frame of play after its end tests: the gun's trigger (held: the left
// button is down), the frame step, the drawing and ball against brick.
void StepFrameOfPlay(bool held);

// A demonstration ends once this many frames have been presented.
constexpr int kDemoFrameLimit = 2125;
