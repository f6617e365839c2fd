// The playfield reset, the frame step and the two end tests of the game loop.
#pragma once

// Every present brick stands again undamaged; the level bonus is 2 per present brick.
void ResetBricks();
// First life of a level (newLevel) or the next life on the same level.
void ResetPlayfield(bool newLevel);
// One simulation step (ball against brick runs separately, after drawing).
void UpdateFrame();
// No breakable brick below strength 100 stands and no explosion runs.
bool IsLevelComplete();
// No ball is active and no explosion runs in brick slots 0 to 9.
bool AreAllBallsLost();
