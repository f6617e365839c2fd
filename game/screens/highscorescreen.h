// The high-score screen: the table in view mode, or name entry at the end of a game.
#pragma once

#include <cstdint>

// score -1: view mode, ending after 1700 frames, on Back or when the window closes.
// score >= 0: inserted with an empty name; false at once when it does not enter the
// table, otherwise the player types a name (letters and space, Backspace, Return).
// True whenever the screen ran. The table is saved when the screen ends.
bool RunHighScoreScreen(int32_t score);
// The table as the menu's attract show shows it: view mode, which any key, click or pad
// button also ends (and which nothing there acts on).
void RunHighScoreShow();
