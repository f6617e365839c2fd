/*
 * Checks the small preference files and the raw file helpers, each test in a throw-away program
 * directory. The loaders and savers work on globals such as musicVolume and unlockedLevel, which
 * outlive a test, so the tests that use them set them first. Loaders are given missing, short,
 * oversized and implausible files and must end with usable values. The RawFile tests check that a
 * write replaces the target whole or leaves it as it was.
 */
#include "game/shell/preferences.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/level/levelprogress.h"
#include "game/sound/volumes.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/rawfile.h"
#include "tests/shell/programdir.h"

namespace {

using Bytes = std::vector<unsigned char>;

TEST(Volumes, SaveAndLoadRoundTripWithEffectsFirst) {
    ProgramDir dir;
    musicVolume = 3;
    effectsVolume = 7;
    SaveVolumes();
    EXPECT_EQ(dir.Read("prefvol.raw"), Int32Bytes({7, 3}));
    // Values that cannot be saved volumes, so the load must have replaced them.
    musicVolume = effectsVolume = -1;
    LoadVolumes();
    EXPECT_EQ(musicVolume, 3);
    EXPECT_EQ(effectsVolume, 7);
}

struct VolumeCase {
    const char* what;
    bool present;
    Bytes content;
    int32_t music;
    int32_t effects;
};

class VolumeFile : public testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeFile, LoadsOrFallsBack) {
    ProgramDir dir;
    const VolumeCase& c = GetParam();
    if (c.present) dir.Write("prefvol.raw", c.content);
    // 4 is neither a default nor a result expected in the table, so a volume the load left alone
    // shows up.
    musicVolume = effectsVolume = 4;
    LoadVolumes();
    EXPECT_EQ(musicVolume, c.music);
    EXPECT_EQ(effectsVolume, c.effects);
}

// A file counts only at exactly 8 bytes, two int32 values; other sizes give the defaults, music 8
// and effects 5. Values in a whole file are clamped to 0..9 instead: {-3, 40} has effects first,
// so effects become 0 and music 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, VolumeFile,
    testing::Values(VolumeCase{"missing", false, {}, 8, 5}, VolumeCase{"empty", true, {}, 8, 5},
                    VolumeCase{"short", true, Int32Bytes({2}), 8, 5},
                    VolumeCase{"oversized", true, Int32Bytes({2, 3, 4}), 8, 5},
                    VolumeCase{"exact", true, Int32Bytes({2, 6}), 6, 2},
                    VolumeCase{"out of range", true, Int32Bytes({-3, 40}), 9, 0},
                    VolumeCase{"garbage", true, Int32Bytes({INT32_MIN, INT32_MAX}), 9, 0}),
    [](const testing::TestParamInfo<VolumeCase>& param) {
        // googletest allows only letters, digits and underscores in these names: "out of range"
        // becomes "out_of_range".
        std::string name = param.param.what;
        for (char& ch : name) {
            if (ch == ' ') ch = '_';
        }
        return name;
    });

struct LevelCase {
    bool present;
    Bytes content;
    int32_t expected;
};

TEST(UnlockedLevel, ReadsOnlyAWholePlausibleLevel) {
    const LevelCase cases[] = {
        {false, {}, 1},
        {true, Int32Bytes({7}), 7},
        {true, {7, 0}, 1},              // short
        {true, Int32Bytes({7, 7}), 1},  // oversized
        {true, Int32Bytes({0}), 1},     // would leave the selector at 0
        {true, Int32Bytes({-12}), 1},
    };
    for (const LevelCase& c : cases) {
        // A new directory for each case, so no file is left over from the case before.
        ProgramDir dir;
        if (c.present) dir.Write("al.raw", c.content);
        // Not an expected result, so a load that sets nothing fails.
        unlockedLevel = 99;
        LoadUnlockedLevel();
        EXPECT_EQ(unlockedLevel, c.expected) << "file of " << c.content.size() << " bytes";
    }
}

TEST(UnlockedLevel, SavesOnlyAboveTheLevelReadAtMenuStart) {
    ProgramDir dir;
    dir.Write("al.raw", Int32Bytes({7}));
    unlockedLevel = 7;
    SaveUnlockedLevel(4);
    EXPECT_EQ(dir.Read("al.raw"), Int32Bytes({7}));

    // The comparison is with the level in memory, not the one in the file: 4 is above 3 and is
    // written although the file holds 7.
    unlockedLevel = 3;
    SaveUnlockedLevel(4);
    EXPECT_EQ(dir.Read("al.raw"), Int32Bytes({4}));
    // The level in memory is only refreshed by the menu, so the next level is saved too.
    SaveUnlockedLevel(5);
    EXPECT_EQ(dir.Read("al.raw"), Int32Bytes({5}));
    EXPECT_EQ(unlockedLevel, 3);

    // Writes level 1 whatever is stored or in memory, unlike a save, which does not go down from
    // the level in memory.
    ResetUnlockedLevel();
    EXPECT_EQ(dir.Read("al.raw"), Int32Bytes({1}));
}

TEST(StartupChoices, ReadOneByteEachAndKeepTheStartValuesOtherwise) {
    ProgramDir dir;
    windowedFlag = 1;
    gamepadFlag = 0;
    LoadStartupChoices();
    EXPECT_EQ(windowedFlag, 1);
    EXPECT_EQ(gamepadFlag, 0);

    // fullscreen.stt holds windowedFlag, so a 0 byte means full screen. Bytes are taken as they
    // are, also a 2 for the gamepad.
    dir.Write("data/fullscreen.stt", {0});
    dir.Write("data/gamepad.stt", {2});
    LoadStartupChoices();
    EXPECT_EQ(windowedFlag, 0);
    EXPECT_EQ(gamepadFlag, 2);

    // Two bytes or none are not a valid choice; the flags keep 0 and 2 from the load before.
    dir.Write("data/fullscreen.stt", {5, 5});
    dir.Write("data/gamepad.stt", {});
    LoadStartupChoices();
    EXPECT_EQ(windowedFlag, 0);
    EXPECT_EQ(gamepadFlag, 2);

    windowedFlag = 7;
    gamepadFlag = 1;
    SaveStartupChoices();
    EXPECT_EQ(dir.Read("data/fullscreen.stt"), Bytes{7});
    EXPECT_EQ(dir.Read("data/gamepad.stt"), Bytes{1});
}

// Only the target is left in its folder.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted to compare as a list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(RawFile, ReplacesTheOldFileWholeAndLeavesNoTemporaryBehind) {
    ProgramDir dir;
    std::filesystem::create_directory(dir.Path("scores"));
    // Longer than the new content, so writing over it without cutting it off would leave 97 old
    // bytes behind.
    dir.Write("scores/x.raw", Bytes(100, 0xAA));
    const std::string path = dir.Path("scores/x.raw").string();
    // The length is passed separately, so the string's closing zero is not written.
    ASSERT_TRUE(WriteRawFile(path.c_str(), "\1\2\3", 3));
    EXPECT_EQ(dir.Read("scores/x.raw"), (Bytes{1, 2, 3}));
    EXPECT_EQ(FolderEntries(dir.Path("scores")), std::vector<std::string>{"x.raw"});
}

TEST(RawFile, AFailedWriteKeepsTheOldFile) {
    ProgramDir dir;
    // The temporary cannot be created: a name that only just fits leaves no room for
    // the temporary's longer one.
    const std::string name(250, 'x');
    // File names are usually limited to 255 bytes on Linux, which leaves 5 for a suffix.
    dir.Write(name, Bytes{9, 9});
    const std::string path = dir.Path(name).string();
    EXPECT_FALSE(WriteRawFile(path.c_str(), "\1\2\3", 3));
    EXPECT_EQ(dir.Read(name), (Bytes{9, 9}));

    // The rename fails: the target is a folder. The temporary is cleaned up.
    std::filesystem::create_directories(dir.Path("y/y.raw/inside"));
    const std::string folder = dir.Path("y/y.raw").string();
    EXPECT_FALSE(WriteRawFile(folder.c_str(), "\1", 1));
    // One entry means the temporary made for the failed rename is gone.
    EXPECT_EQ(FolderEntries(dir.Path("y")), std::vector<std::string>{"y.raw"});
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path("y/y.raw")));
}

// Links planted where the temporary might be made are never written through.
TEST(RawFile, PlantedLinksAreNotFollowed) {
    ProgramDir dir;
    dir.Write("victim", Bytes{5, 5, 5});
    const std::filesystem::path victim = dir.Path("victim");
    const std::string path = dir.Path("highscores.raw").string();
    std::filesystem::create_symlink(victim, path + ".tmp");
    // The helper runs in this process, so getpid() gives the same number it would see. The write
    // must still succeed with these names taken.
    for (int serial = 0; serial < 20; ++serial) {
        std::filesystem::create_symlink(
            victim, path + ".tmp." + std::to_string(getpid()) + "." + std::to_string(serial));
    }
    ASSERT_TRUE(WriteRawFile(path.c_str(), "\1\2", 2));
    EXPECT_EQ(dir.Read("highscores.raw"), (Bytes{1, 2}));
    EXPECT_EQ(dir.Read("victim"), (Bytes{5, 5, 5}));
}

TEST(RawFile, ReadsOnlyTheExactSize) {
    ProgramDir dir;
    dir.Write("x.raw", Bytes{1, 2, 3});
    const std::string path = dir.Path("x.raw").string();
    unsigned char three[3] = {};
    unsigned char two[2] = {7, 7};
    // The file has 3 bytes, so asking for 2 or for 4 must both fail; the sevens show whether a
    // failed read touched the buffer.
    unsigned char four[4] = {7, 7, 7, 7};
    EXPECT_TRUE(ReadRawFile(path.c_str(), three, 3));
    EXPECT_EQ(three[2], 3);
    EXPECT_FALSE(ReadRawFile(path.c_str(), two, 2));
    EXPECT_FALSE(ReadRawFile(path.c_str(), four, 4));
    EXPECT_EQ(two[0], 7);  // untouched on failure
    EXPECT_EQ(four[0], 7);
}

}  // namespace
