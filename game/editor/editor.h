// The level editor: the playfield on its island with the grid, a palette of every
// crate and power-up, the level's header, and the tools a level author uses most. It
// saves levels as sources in the player's levels folder, plays the level at once and
// plays the player's levels as a set.
#pragma once

#include <string>

// Runs the editor until the player goes back to the menu (Escape, Menu) or closes the
// window. The level being edited, its history and the tools stay for the next visit.
// False when a game played from it could not load its graphics, as RunGame.
bool RunEditor();

// The level file the editor opens when it first runs (tazzlewick --edit FILE): a file
// of the player's levels folder is edited in place, any other is opened as a copy; a
// file that does not exist yet starts a new level of that name. Empty: a new level.
void OpenInEditorAtStart(const std::string& path);
// True from OpenInEditorAtStart until the editor has run: the menu opens it at once.
bool IsEditorWantedAtStart();
