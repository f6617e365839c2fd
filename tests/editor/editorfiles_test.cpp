// The editor's files: which names a level file may have, the names it chooses, and
// the player's folder as it lists it.
#include "game/editor/editorfiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ksystem.h"
#include "game/toolkit/gamefiles.h"
#include "game/toolkit/rawfile.h"
#include "game/toolkit/settings.h"
#include "platform/headless/headless.h"
#include "tests/common/test_files.h"

namespace {

namespace fs = std::filesystem;

// A single dot inside the stem passes ("a.b.lvl"), but a leading dot or two dots in a row do not.
// The length cases sit on the limit: 60 letters plus the four of ".lvl" make 64, and 61 make 65.
TEST(EditorFiles, LevelFileNamesStayInTheirFolder) {
    const struct {
        std::string name;
        bool ok;
    } cases[] = {
        {"cove.lvl", true},
        {"Cove_2-b.lvl", true},
        {"a.b.lvl", true},
        {std::string(60, 'a') + ".lvl", true},
        {std::string(61, 'a') + ".lvl", false},  // longer than 64
        {".lvl", false},
        {".hidden.lvl", false},
        {"..lvl", false},
        {"a..b.lvl", false},
        {"../cove.lvl", false},
        {"/etc/cove.lvl", false},
        {"sub/cove.lvl", false},
        {"sub\\cove.lvl", false},
        {"cove.LVL", false},
        {"cove.lvl.bak", false},
        {"my cove.lvl", false},
        {"cove\n.lvl", false},
        {"c\xc3\xb6ve.lvl", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(editor::IsLevelFileName(c.name), c.ok) << c.name;
}

// Letters become small, and a run of spaces and hyphens becomes one underscore, so "Palm  Beach -
// Night" gives "palm_beach_night". Runs at either end vanish, other bytes are dropped
// ("C\xc3\xb6ve" gives "cve"), and a name with nothing left falls back to "level".
TEST(EditorFiles, ALevelsFileNameComesFromItsName) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"My level", "my_level.lvl"},
        {"Palm  Beach - Night", "palm_beach_night.lvl"},
        {"05_sunset_gate", "05_sunset_gate.lvl"},
        {"  Cove!  ", "cove.lvl"},
        {"C\xc3\xb6ve", "cve.lvl"},
        {"***", "level.lvl"},
        {"", "level.lvl"},
    };
    for (const auto& c : cases) {
        const std::string file = editor::FileNameForLevel(c.name);
        EXPECT_EQ(file, c.file) << c.name;
        // Ties the two functions together: a chosen name must also pass the check on names.
        EXPECT_TRUE(editor::IsLevelFileName(file)) << file;
    }
    // The limit counts the ending too, so the 200 letters must be cut short enough to leave room
    // for ".lvl".
    const std::string longest = editor::FileNameForLevel(std::string(200, 'z'));
    EXPECT_EQ(longest.size(), editor::kMaxFileName);
    EXPECT_TRUE(editor::IsLevelFileName(longest));
}

// Gives each test its own folder tree. The tests point XDG_DATA_HOME at root_ themselves, before
// their first call to the editor.
class PlayersFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = test_files::FreshFolderForTest("tazzle-editorfiles");
        levels_ = root_ / "tazzlewick/levels";
        fs::create_directories(levels_);
    }
    void TearDown() override {
        // A failed test leaves its tree on disk, where it can still be looked at.
        if (!HasFailure()) fs::remove_all(root_);
    }
    // The temporary stream closes at the end of the statement, so the file is complete when Touch
    // returns.
    void Touch(const std::string& name) { std::ofstream(levels_ / name) << "x"; }

    fs::path root_;
    fs::path levels_;
};

// The folder is listed by name in byte order, its level files only: no other names, no
// folders, pipes or links to them.
TEST_F(PlayersFolder, ListsItsLevelFilesByName) {
    const test_files::ScopedEnv xdg("XDG_DATA_HOME", root_.string());
    for (const char* name : {"b.lvl", "B.lvl", "a_2.lvl", "a-1.lvl", "10.lvl", "9.lvl", "notes.txt",
                             "bad name.lvl", ".hidden.lvl", "highscores.raw"}) {
        Touch(name);
    }
    // This name is a valid one, so only being a folder can keep it off the list.
    fs::create_directory(levels_ / "folder.lvl");
    ASSERT_EQ(::mkfifo((levels_ / "pipe.lvl").c_str(), 0600), 0);
    // A link counts as what it points to: this one is listed, the one to the folder is not.
    fs::create_symlink(levels_ / "b.lvl", levels_ / "link.lvl");
    fs::create_symlink(levels_ / "folder.lvl", levels_ / "linkdir.lvl");
    // In byte order "10" comes before "9", capitals before small letters, and '-' before '_'.
    EXPECT_EQ(editor::ListPlayerLevels(),
              (std::vector<std::string>{"10.lvl", "9.lvl", "B.lvl", "a-1.lvl", "a_2.lvl", "b.lvl",
                                        "link.lvl"}));
    EXPECT_EQ(editor::PlayerLevelPath("b.lvl"), (levels_ / "b.lvl").string());
}

TEST_F(PlayersFolder, ListsAtMostItsLimit) {
    const test_files::ScopedEnv xdg("XDG_DATA_HOME", root_.string());
    for (size_t i = 0; i < editor::kMaxPlayerLevels + 20; ++i) {
        char name[16];
        // Zero padding makes byte order agree with number order, so the entries kept must be the
        // lowest numbers.
        std::snprintf(name, sizeof name, "%04zu.lvl", i);
        Touch(name);
    }
    const std::vector<std::string> listed = editor::ListPlayerLevels();
    ASSERT_EQ(listed.size(), editor::kMaxPlayerLevels);
    EXPECT_EQ(listed.front(), "0000.lvl");
    // Written out for a limit of 500; a change to kMaxPlayerLevels needs a change here.
    EXPECT_EQ(listed.back(), "0499.lvl");
}

// A name already taken gets the first free number; a file of the player's is never
// chosen to be written over.
TEST_F(PlayersFolder, AFreeNameIsNeverAFileOfThePlayers) {
    const test_files::ScopedEnv xdg("XDG_DATA_HOME", root_.string());
    EXPECT_EQ(editor::FreeLevelFileName("cove.lvl"), "cove.lvl");
    Touch("cove.lvl");
    Touch("cove-2.lvl");
    // Numbering starts at 2, and that is taken as well, so 3 is the first free.
    EXPECT_EQ(editor::FreeLevelFileName("cove.lvl"), "cove-3.lvl");
    const std::string longest = std::string(60, 'z') + ".lvl";
    Touch(longest);
    const std::string next = editor::FreeLevelFileName(longest);
    // The 64-character name has no room for "-2", so the stem gives up two letters: 58 + 2 + 4 is
    // 64 again.
    EXPECT_EQ(next, std::string(58, 'z') + "-2.lvl");
    EXPECT_TRUE(editor::IsLevelFileName(next));
}

// Every level of the game, opened in the editor and saved unchanged, gives back the
// source of its map: compiled, it is the shipped map byte for byte.
TEST(EditorFiles, EveryGameLevelOpensAsTheSourceOfItsMap) {
    const fs::path data = test_files::GeneratedDataTree();
    if (data.empty()) GTEST_SKIP() << "no generated data tree";
    plat::headless::Reset();
    plat::headless::SetExecutableDirectory(data.string());
    InitAppDirectory();
    OpenSettings();
    const std::vector<editor::GameLevel> levels = editor::ListGameLevels();
    EXPECT_EQ(static_cast<int32_t>(levels.size()), GetDataInt("levelcount"));
    // Without this floor, an empty list and a count of zero would agree and the loop would check
    // nothing.
    EXPECT_GE(levels.size(), 40u);
    for (const editor::GameLevel& game : levels) {
        SCOPED_TRACE(game.mapName);
        levelsource::LevelSource level;
        std::string error, text;
        ASSERT_TRUE(editor::ReadGameLevel(game, &level, &error)) << error;
        LevelRecord saved;
        ASSERT_TRUE(editor::CompileEditedLevel(level, "copy.lvl", &text, &saved, &error)) << error;
        LevelRecord shipped;
        const std::string path = (data / "data/levels/maps" / game.mapName).string();
        ASSERT_TRUE(ReadRawFile(path.c_str(), &shipped, sizeof shipped));
        // Compares the whole record, including any bytes that no field uses.
        EXPECT_EQ(std::memcmp(&saved, &shipped, sizeof saved), 0);
        // Searching backwards from position 0 can match only at the very start, so the text must
        // open with the map's name, without its extension.
        EXPECT_EQ(text.rfind("name = " + fs::path(game.mapName).stem().string() + "\n", 0), 0u);
    }
    plat::headless::Reset();
}

}  // namespace
