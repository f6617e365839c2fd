// Whole-file reading and writing for the level tools: text files and map files. The
// level sources themselves are read with game/level/levelsource.h, which bounds them.
#pragma once

#include <string>

#include "game/level/levelmap.h"

namespace levelsource {

// Errors name the path.
bool ReadTextFile(const std::string& path, std::string* text, std::string* error);
bool ReadMapFile(const std::string& path, LevelRecord* record, std::string* error);
bool WriteMapFile(const std::string& path, const LevelRecord& record, std::string* error);

}  // namespace levelsource
