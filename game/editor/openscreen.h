// The editor's open screen: the player's own levels and the game's, a page at a time;
// a click opens one, or Return on the one the keys' focus is on (Up and Down move it,
// Left and Right turn the pages).
#pragma once

#include <string>

#include "game/editor/editorpictures.h"
#include "game/level/levelsource.h"

namespace editor {

struct OpenedLevel {
    levelsource::LevelSource level;
    std::string fileName;  // the player's file it came from, or the copy's first name
    bool copy = false;     // a game level: saving it makes a file of the player's
};

// Runs until a level is opened (true) or the player goes back (Back, Escape) or closes
// the window (false). A file that cannot be a level is refused with the compiler's
// message, and the list stays.
bool RunOpenScreen(const EditorPictures& pictures, OpenedLevel* opened);

}  // namespace editor
