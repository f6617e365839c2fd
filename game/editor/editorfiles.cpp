/*
 * Moves levels between the player's folder, the game's map files and the LevelSource the editor
 * works on. Sources read from disk pass through ParseText and game maps through SourceFromRecord,
 * and both paths end with the rows resized to the full grid. For saving, CompileEditedLevel yields
 * the text that WritePlayerLevel or WriteNewPlayerLevel then puts on disk. Nothing is cached here,
 * so the folder is consulted again on every call. Failures come back as false with a message in
 * *error, except in the listing functions, which simply return fewer entries.
 */
#include "game/editor/editorfiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/ksystem.h"
#include "game/level/levelloadpaths.h"
#include "game/toolkit/gamefiles.h"
#include "game/toolkit/rawfile.h"
#include "game/toolkit/settings.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

constexpr const char* kExtension = ".lvl";
// Must equal the length of kExtension: names are cut and measured by it.
constexpr size_t kExtensionLength = 4;

// Spelled out as ASCII ranges so that the locale has no say; path separators and blanks fall
// outside them.
bool IsPlainCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

// Expects a name that is longer than the extension, as IsLevelFileName ensures; on a shorter one
// the subtraction would wrap and the whole name come back.
std::string Stem(const std::string& fileName) {
    return fileName.substr(0, fileName.size() - kExtensionLength);
}

bool ParseText(const std::string& text, const std::string& path, levelsource::LevelSource* level,
               std::string* error) {
    if (!levelsource::ParseLevelSource(text, path, level, error)) return false;
    // Gives the level exactly kGridRows rows even when the text held fewer, so that a grid row can
    // be indexed without a size check.
    level->rows.resize(levelsource::kGridRows);
    return true;
}

}  // namespace

bool IsLevelFileName(const std::string& name) {
    // Refuses a bare ".lvl" and keeps the subtraction in the next test from wrapping.
    if (name.size() <= kExtensionLength || name.size() > kMaxFileName) return false;
    if (name.compare(name.size() - kExtensionLength, kExtensionLength, kExtension) != 0) {
        return false;
    }
    if (name.front() == '.' || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(), IsPlainCharacter);
}

// A run of blanks, '_' and '-' becomes one '_', and other characters vanish: "My  Level #2!" gives
// "my_level_2.lvl".
std::string FileNameForLevel(const std::string& name) {
    std::string stem;
    for (char c : name) {
        // Stops at 60 characters, which leaves room for the four of the extension within
        // kMaxFileName.
        if (stem.size() + kExtensionLength >= kMaxFileName) break;
        const unsigned char u = static_cast<unsigned char>(c);
        // The cast matters because isalnum is undefined for negative values; the 0x80 limit drops
        // non-ASCII bytes that a locale might count as letters.
        if (std::isalnum(u) && u < 0x80) {
            stem += static_cast<char>(std::tolower(u));
        } else if ((c == ' ' || c == '_' || c == '-') && !stem.empty() && stem.back() != '_') {
            stem += '_';
        }
    }
    while (!stem.empty() && stem.back() == '_') stem.pop_back();
    if (stem.empty()) stem = "level";
    return stem + kExtension;
}

std::string PlayerLevelPath(const std::string& fileName) {
    return PlayerFilePath(PlayerLevelFile(fileName).c_str());
}

std::string FreeLevelFileName(const std::string& name) {
    std::error_code ec;
    // With an error code, exists returns false instead of throwing, so a folder that cannot be
    // examined makes the name count as free.
    if (!fs::exists(PlayerLevelPath(name), ec)) return name;
    const std::string stem = Stem(name);
    std::string candidate = name;
    // The folder holds at most a few hundred levels; the bound only ends the search.
    for (int n = 2; n < 100000; ++n) {
        const std::string suffix = "-" + std::to_string(n);
        // Shortens the stem so the result still fits: a 64-character name keeps 58 characters of
        // its stem before "-2.lvl".
        candidate =
            stem.substr(0, kMaxFileName - kExtensionLength - suffix.size()) + suffix + kExtension;
        if (!fs::exists(PlayerLevelPath(candidate), ec)) break;
    }
    return candidate;
}

std::vector<std::string> ListPlayerLevels() {
    std::vector<std::string> names;
    const std::string folder = PlayerLevelsFolder();
    if (folder.empty()) return names;
    std::error_code ec;
    // The error-code overloads don't throw; a failure midway ends the loop and keeps the names
    // found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // A pipe or a device of that name is listed no more than it is read.
        if (IsLevelFileName(name) && it->is_regular_file(typeError)) names.push_back(name);
    }
    // Sorting comes before the cut because directory order is unspecified; the names kept are then
    // the first ones in byte order.
    std::sort(names.begin(), names.end());
    if (names.size() > kMaxPlayerLevels) names.resize(kMaxPlayerLevels);
    return names;
}

std::vector<GameLevel> ListGameLevels() {
    std::vector<GameLevel> levels;
    const int32_t count = GetDataInt("levelcount");
    for (int32_t n = 1; n <= count && n <= 999; ++n) {
        char key[16];
        std::snprintf(key, sizeof key, "L%d", static_cast<int>(n));
        char name[kMapNameSize] = {};
        // A number without a setting is skipped, so the list may have gaps and an entry's index
        // need not be its number less one.
        if (GetSettingString("LEVELS", key, name, sizeof name)) levels.push_back({n, name});
    }
    return levels;
}

bool ReadLevelAt(const std::string& path, levelsource::LevelSource* level, std::string* error) {
    std::string text;
    return levelsource::ReadLevelSourceFile(path, &text, error) &&
           ParseText(text, path, level, error);
}

bool ReadPlayerLevel(const std::string& fileName, levelsource::LevelSource* level,
                     std::string* error) {
    if (!IsLevelFileName(fileName)) {
        *error = fileName + ": not the name of a level file";
        return false;
    }
    return ReadLevelAt(PlayerLevelPath(fileName), level, error);
}

bool ReadGameLevel(const GameLevel& game, levelsource::LevelSource* level, std::string* error) {
    const std::string relative = "data/levels/maps/" + game.mapName;
    // The map name comes from the settings, so it is checked before any path made from it is
    // opened.
    if (!IsSafeDataName(game.mapName)) {
        *error = relative + ": the map is named outside its folder";
        return false;
    }
    const std::string path = ResolveAppPath(relative.c_str());
    LevelRecord map;
    if (!ReadRawFile(path.c_str(), &map, sizeof map)) {
        *error = path + ": not a map file of " + std::to_string(kMapFileSize) + " bytes";
        return false;
    }
    const std::string name = fs::path(game.mapName).stem().string();
    if (!levelsource::SourceFromRecord(map, name, level, error)) {
        *error = path + ": " + *error;
        return false;
    }
    level->rows.resize(levelsource::kGridRows);
    return true;
}

bool CompileEditedLevel(const levelsource::LevelSource& level, const std::string& path,
                        std::string* text, LevelRecord* map, std::string* error) {
    // Compiles the formatted text rather than the structure, so what gets saved is exactly what
    // the compiler accepted. *text is left alone on failure.
    const std::string source = levelsource::FormatLevelSource(level);
    if (!levelsource::CompileLevelSource(source, path, map, error)) return false;
    *text = source;
    return true;
}

bool WritePlayerLevel(const std::string& fileName, const std::string& text, std::string* error) {
    if (!IsLevelFileName(fileName)) {
        *error = fileName + ": not the name of a level file";
        return false;
    }
    if (!WritePlayerFile(PlayerLevelFile(fileName).c_str(), text.data(), text.size())) {
        *error = PlayerLevelPath(fileName) + ": cannot write the file";
        return false;
    }
    return true;
}

bool WriteNewPlayerLevel(std::string* fileName, const std::string& text, std::string* error) {
    if (!IsLevelFileName(*fileName)) {
        *error = *fileName + ": not the name of a level file";
        return false;
    }
    // A name found free may be taken before the file gets it: the next free one then.
    constexpr int kTries = 100;
    std::string candidate = FreeLevelFileName(*fileName);
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // Cleared for each attempt, so an EEXIST from the previous one cannot cause another retry.
        int reason = 0;
        if (WriteNewPlayerFile(PlayerLevelFile(candidate).c_str(), text.data(), text.size(),
                               &reason)) {
            *fileName = candidate;
            return true;
        }
        // Only a name already taken is worth another try; other failures end the loop at once.
        if (reason != EEXIST) break;
        // Searches from the requested name, not the last candidate, so suffixes don't pile up as
        // in "a-2-2.lvl".
        candidate = FreeLevelFileName(*fileName);
    }
    *error = PlayerLevelPath(candidate) + ": cannot write the file";
    return false;
}

// A refused file does not stop the rest, but it shifts the maps: if the second of three files is
// refused, maps[1] holds the third.
PlayerLevelSet CompilePlayerLevels() {
    PlayerLevelSet set;
    for (const std::string& name : ListPlayerLevels()) {
        const std::string path = PlayerLevelPath(name);
        std::string text, error;
        LevelRecord map;
        if (levelsource::ReadLevelSourceFile(path, &text, &error) &&
            levelsource::CompileLevelSource(text, path, &map, &error)) {
            set.maps.push_back(map);
        } else {
            set.refused.push_back(error);
        }
    }
    return set;
}

}  // namespace editor
