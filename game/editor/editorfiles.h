// The editor's files: the player's own levels (in $XDG_DATA_HOME/tazzlewick/levels, as
// level sources), the game's levels it opens as copies, and a level given on the
// command line. Every level goes through the level source format, so the editor
// refuses what the compiler refuses, with the compiler's words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/level/levelmap.h"
#include "game/level/levelsource.h"

namespace editor {

// The most of the player's files the editor lists, and plays as a set.
constexpr size_t kMaxPlayerLevels = 500;
// The longest name a level file may have.
constexpr size_t kMaxFileName = 64;

// A name a level file may have in the player's folder: letters, digits, '-', '_' and
// inner dots, ending in ".lvl", at most kMaxFileName characters, not starting with a
// dot and holding no "..": nothing that could name a file outside the folder.
bool IsLevelFileName(const std::string& name);
// The file name a level called name would get: its letters and digits, lower case,
// blanks as '_', with ".lvl"; "level.lvl" when nothing of it is left.
std::string FileNameForLevel(const std::string& name);
// name when no file of the player's has it, else the first free of "stem-2.lvl",
// "stem-3.lvl", ...
std::string FreeLevelFileName(const std::string& name);
// Where the player's file name lies, for messages.
std::string PlayerLevelPath(const std::string& fileName);

// The player's level files that have a level file name, sorted by name (byte order),
// at most kMaxPlayerLevels. Other files of the folder are passed over.
std::vector<std::string> ListPlayerLevels();

// A level of the game's list: its number and its map file under data/levels/maps/.
struct GameLevel {
    int32_t number;
    std::string mapName;
};
// The game's levels as the settings list them, L1 to L<levelcount>.
std::vector<GameLevel> ListGameLevels();

// Reading a level: false, with the message the compiler (or the printer, for a map)
// would give, when the file cannot be a level.
bool ReadPlayerLevel(const std::string& fileName, levelsource::LevelSource* level,
                     std::string* error);
bool ReadLevelAt(const std::string& path, levelsource::LevelSource* level, std::string* error);
// A game level's map printed as a source; its name is the map's file name, as
// tazzle-levelc print names it.
bool ReadGameLevel(const GameLevel& game, levelsource::LevelSource* level, std::string* error);

// The source text of the level and the map the compiler makes of it, as a file called
// path would give them; false with the compiler's message when it would refuse it.
bool CompileEditedLevel(const levelsource::LevelSource& level, const std::string& path,
                        std::string* text, LevelRecord* map, std::string* error);
// Writes text as the player's file; false with a message naming the path.
bool WritePlayerLevel(const std::string& fileName, const std::string& text, std::string* error);
// Writes text as a new file of the player's, never over another: under fileName when it
// is free, else under the first free name FreeLevelFileName gives for it, also when
// another copy of the game takes a name meanwhile. fileName becomes the name it took.
bool WriteNewPlayerLevel(std::string* fileName, const std::string& text, std::string* error);

// The player's levels compiled in the order of ListPlayerLevels: the maps of those
// that compile, and for every other file the compiler's message.
struct PlayerLevelSet {
    std::vector<LevelRecord> maps;
    std::vector<std::string> refused;
};
PlayerLevelSet CompilePlayerLevels();

}  // namespace editor
