// The rooms of game/, from the bottom up: every #include of a file of the game names
// its own room, a room below it or the engine, nothing else of the project; and the
// tools take from the game only its shared tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/source_lines.h"

namespace fs = std::filesystem;

namespace {

// The build's list of rooms, bottom first ("toolkit,sound,...").
std::vector<std::string> Rooms() {
    std::vector<std::string> rooms;
    std::istringstream list(TAZZLE_GAME_ROOMS);
    for (std::string room; std::getline(list, room, ',');) rooms.push_back(room);
    return rooms;
}

// What the generator and the level compiler may include from the game: tables and
// records that both sides must agree on, and the level source format that the compiler
// shares with the editor; none of them needs anything else of the game behind it.
const std::vector<std::string> kSharedWithTools = {
    "game/toolkit/digitglyphs.h", "game/toolkit/fontglyphs.h",  "game/sound/effectfiles.h",
    "game/level/levelmap.h",      "game/play/brick.h",          "game/level/brickcatalog.h",
    "game/level/levelsource.h",   "game/editor/editorlayout.h", "game/toolkit/controlspictures.h",
};

// The project's top folders: an include that starts with one of them names a project file.
const std::vector<std::string> kTopFolders = {"game/", "engine/", "platform/", "tools/",
                                              "apps/", "tests/",  "bench/"};

struct Include {
    std::string file;  // relative to the root, as in a message
    int line = 0;
    std::string path;
    bool quoted = false;
};

std::vector<Include> IncludesUnder(const fs::path& root, const std::string& folder) {
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]*)[>"])");
    std::vector<Include> found;
    source_lines::ForEachLine(root, folder,
                              [&](const std::string& file, int number, const std::string& text) {
                                  std::smatch m;
                                  if (!std::regex_search(text, m, include)) return;
                                  found.push_back({file, number, m[2].str(), m[1].str() == "\""});
                              });
    return found;
}

std::string RoomOf(const std::string& path) {
    const size_t slash = path.find('/', 5);  // past "game/"
    return slash == std::string::npos ? std::string() : path.substr(5, slash - 5);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string Where(const Include& include) {
    return include.file + ":" + std::to_string(include.line) + ": ";
}

// One message per file outside a room and per include that breaks the order.
std::vector<std::string> RoomFaults(const fs::path& root, const std::vector<std::string>& rooms) {
    std::vector<std::string> faults;
    auto rank = [&](const std::string& room) {
        const auto at = std::find(rooms.begin(), rooms.end(), room);
        return at == rooms.end() ? -1 : static_cast<int>(at - rooms.begin());
    };
    for (const auto& entry : fs::recursive_directory_iterator(root / "game")) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        if (rank(RoomOf(file)) < 0) faults.push_back(file + ": not in a room of game/");
    }
    for (const Include& include : IncludesUnder(root, "game")) {
        const std::string& path = include.path;
        const bool project =
            std::any_of(kTopFolders.begin(), kTopFolders.end(),
                        [&](const std::string& top) { return StartsWith(path, top); });
        if (!project) {
            // A quoted name that is not written from the root would be found beside the file.
            if (include.quoted) {
                faults.push_back(Where(include) + "\"" + path + "\" is not named from the root");
            }
            continue;
        }
        if (StartsWith(path, "engine/")) continue;
        if (!StartsWith(path, "game/")) {
            faults.push_back(Where(include) + path + ": the game includes only game/ and engine/");
            continue;
        }
        const int from = rank(RoomOf(include.file));
        const int to = rank(RoomOf(path));
        if (from < 0) continue;  // already reported as outside a room
        if (to < 0) {
            faults.push_back(Where(include) + path + ": not in a room of game/");
        } else if (to > from) {
            faults.push_back(Where(include) + path + ": " + rooms[from] + " may not use " +
                             rooms[to] + ", a room above it");
        }
    }
    return faults;
}

// One message per include of the game by a tool that is not a shared table.
std::vector<std::string> ToolFaults(const fs::path& root) {
    std::vector<std::string> faults;
    for (const Include& include : IncludesUnder(root, "tools")) {
        if (!StartsWith(include.path, "game/")) continue;
        if (std::find(kSharedWithTools.begin(), kSharedWithTools.end(), include.path) !=
            kSharedWithTools.end()) {
            continue;
        }
        faults.push_back(Where(include) + include.path +
                         ": tools take only the game's shared tables");
    }
    return faults;
}

std::string Lines(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& fault : faults) text += fault + "\n";
    return text;
}

// The source tree itself.
TEST(GameRooms, EveryIncludeRunsDownTheRooms) {
    const fs::path root = TAZZLE_SOURCE_DIR;
    const std::vector<std::string> rooms = Rooms();
    ASSERT_FALSE(rooms.empty());
    // Each room holds files, so that a moved or misspelt folder cannot pass unseen.
    for (const std::string& room : rooms) {
        EXPECT_FALSE(IncludesUnder(root, "game/" + room).empty()) << room;
    }
    const std::vector<std::string> faults = RoomFaults(root, rooms);
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST(GameRooms, ToolsTakeOnlyTheSharedTables) {
    const fs::path root = TAZZLE_SOURCE_DIR;
    const std::vector<std::string> faults = ToolFaults(root);
    EXPECT_TRUE(faults.empty()) << Lines(faults);
    for (const std::string& header : kSharedWithTools) {
        EXPECT_TRUE(fs::exists(root / header)) << header;
    }
}

// The checks themselves, on a small tree of their own.
class RoomRules : public ::testing::Test {
  protected:
    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() /
                ("tazzle-rooms-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(root_);
        Write("game/toolkit/random.h", "#pragma once\n");
        Write("game/level/levelmap.h", "#pragma once\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }

    fs::path root_;
};

TEST_F(RoomRules, NameTheFileAndLineOfEachFault) {
    const struct {
        const char* file;
        const char* text;   // the include sits on line 2
        const char* fault;  // empty: allowed
    } cases[] = {
        {"game/play/bat.cpp", "#include \"game/toolkit/random.h\"", ""},
        {"game/play/bat.cpp", "#include \"game/play/bat.h\"", ""},
        {"game/shell/menu.cpp", "#include \"engine/kscreen.h\"", ""},
        {"game/shell/menu.cpp", "#include <cstdio>", ""},
        {"game/shell/menu.cpp", "// #include \"game/shell/x.h\" is not an include", ""},
        {"game/toolkit/numbers.cpp", "#include \"game/play/gamepictures.h\"",
         "game/toolkit/numbers.cpp:2: game/play/gamepictures.h: toolkit may not use play, a "
         "room above it"},
        {"game/level/levelload.cpp", "  #  include <game/shell/startup.h>",
         "game/level/levelload.cpp:2: game/shell/startup.h: level may not use shell, a room "
         "above it"},
        {"game/sound/cues.cpp", "#include \"tools/common/loudness.h\"",
         "game/sound/cues.cpp:2: tools/common/loudness.h: the game includes only game/ and "
         "engine/"},
        {"game/screens/end.cpp", "#include \"platform/platform.h\"",
         "game/screens/end.cpp:2: platform/platform.h: the game includes only game/ and engine/"},
        {"game/shell/menu.cpp", "#include \"game/editor/editor.h\"", ""},
        {"game/editor/editor.cpp", "#include \"game/screens/gameloop.h\"", ""},
        {"game/editor/editor.cpp", "#include \"game/shell/mainmenu.h\"",
         "game/editor/editor.cpp:2: game/shell/mainmenu.h: editor may not use shell, a room "
         "above it"},
        {"game/screens/gameloop.cpp", "#include \"game/editor/editor.h\"",
         "game/screens/gameloop.cpp:2: game/editor/editor.h: screens may not use editor, a room "
         "above it"},
        {"game/play/bat.cpp", "#include \"../level/levelmap.h\"",
         "game/play/bat.cpp:2: \"../level/levelmap.h\" is not named from the root"},
        {"game/play/bat.cpp", "#include \"game/extras/x.h\"",
         "game/play/bat.cpp:2: game/extras/x.h: not in a room of game/"},
        {"game/extras/x.cpp", "#include \"game/toolkit/random.h\"",
         "game/extras/x.cpp: not in a room of game/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.text);
        Write(c.file, std::string("// first line\n") + c.text + "\n");
        const std::vector<std::string> faults = RoomFaults(root_, Rooms());
        if (c.fault[0] == '\0') {
            EXPECT_TRUE(faults.empty()) << Lines(faults);
        } else {
            EXPECT_EQ(faults, std::vector<std::string>{c.fault});
        }
        fs::remove(root_ / c.file);
    }
}

TEST_F(RoomRules, ToolsMayTakeTheSharedTablesOnly) {
    Write("tools/datagen/pic_sheet.cpp",
          "#include \"game/toolkit/digitglyphs.h\"\n#include \"tools/common/loudness.h\"\n"
          "#include \"game/play/bat.h\"\n");
    EXPECT_EQ(ToolFaults(root_),
              std::vector<std::string>{"tools/datagen/pic_sheet.cpp:3: game/play/bat.h: tools "
                                       "take only the game's shared tables"});
}

}  // namespace
