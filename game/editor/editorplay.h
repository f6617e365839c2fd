// Playing from the editor: the level being edited at once, with the game's rules and
// the bat, and the player's own levels as a set with a score table of their own.
#pragma once

#include <vector>

#include "game/level/levelmap.h"

namespace editor {

enum class PlayOutcome {
    Cleared,     // every brick needed to finish is gone
    Lost,        // the last ball of the last life was lost
    Left,        // Escape
    Closed,      // the window was closed
    NoGraphics,  // the game's pictures could not be had (said in a message)
};

// Plays map from its first frame, without the panel, the high-score table or the
// game's progress, until it is cleared, lost or left.
PlayOutcome PlayOneLevel(const LevelRecord& map);

// The player's levels' own score table, a player file of the levels folder.
constexpr const char* kPlayerLevelScores = "levels/highscores.raw";

// Plays maps as a game from level 1, with the game's ending and the player's levels'
// score table; the game's list, table and progress are back afterwards. False when
// the game could not load its graphics, as RunGame.
bool PlayLevelSet(std::vector<LevelRecord> maps);

}  // namespace editor
