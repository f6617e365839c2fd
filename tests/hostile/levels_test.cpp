// A broken install's levels: when the maps cannot be had, a game says so and goes back
// to the menu; it is never won. end.jpg is removed in every case, so that a session
// reaching the end screen ("CONGRATULATIONS") would show its missing-file message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/data_tree.h"
#include "tests/hostile/session.h"

namespace {

using test_files::ReadText;

namespace fs = std::filesystem;

const std::string kNoLevels = "Error | Could Not Load The Levels";

struct LevelsCase {
    const char* name;
    const char* settingsEdit;  // regex replaced in tazzle.ini (all matches)
    const char* replacement;
    const char* script;
    unsigned until;
    std::vector<std::string> messages;
    int32_t unlocked;  // "al.raw" afterwards (no file: 0)
};

class LevelsTest : public testing::TestWithParam<LevelsCase> {};

TEST_P(LevelsTest, AGameWithoutItsLevelsSaysSoAndIsNotWon) {
    const LevelsCase& c = GetParam();
    const fs::path data = hostile::DataDir();
    if (data.empty()) GTEST_SKIP() << "no generated data tree";
    const fs::path root =
        fs::temp_directory_path() / ("tazzle-levels-" + std::to_string(getpid())) / c.name;
    fs::remove_all(root);
    const fs::path program = root / "program";
    hostile::LinkProgramDir(data, program);
    fs::remove(program / "data/general/ENGLISH/end.jpg");
    const std::string ini = ReadText(data / "tazzle.ini");
    fs::remove(program / "tazzle.ini");
    std::ofstream(program / "tazzle.ini", std::ios::binary)
        << std::regex_replace(ini, std::regex(c.settingsEdit), c.replacement);

    const hostile::Session run = hostile::RunSession(
        fs::path(TAZZLE_BINARY_DIR) / "tazzlewick-runner", program, c.script, c.until, root);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.messages, c.messages);
    const std::string progress = ReadText(program / "al.raw");
    int32_t unlocked = 0;
    if (progress.size() == sizeof unlocked) std::memcpy(&unlocked, progress.data(), 4);
    EXPECT_EQ(unlocked, c.unlocked);
    // Back in the menu, the game can be started again and says so again.
    if (!HasFailure()) fs::remove_all(root.parent_path());
}

const char* const kPlay = "1000 click 400 225\n";
const char* const kPlayTwice = "1000 click 400 225\n4000 click 400 225\n";
const char* const kPlaySkip =
    "1000 click 400 225\n2500 hold Up\n2500 hold F4\n2540 release Up\n2540 release F4\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelsTest,
    testing::Values(
        // Every map missing: once, then again from the menu.
        LevelsCase{"AllMapsMissing",
                   "(L[0-9]+=)",
                   "$1missing_",
                   kPlayTwice,
                   6000,
                   {kNoLevels, kNoLevels},
                   0},
        // The first level's line gone from the list.
        LevelsCase{"FirstLevelUnlisted", "\nL1=[^\r\n]*", "", kPlay, 4000, {kNoLevels}, 0},
        // A map named outside its folder is refused like a missing one.
        LevelsCase{
            "FirstMapOutside", "L1=[^\r\n]*", "L1=../../tazzle.ini", kPlay, 4000, {kNoLevels}, 0},
        // No level count, or one below 1.
        LevelsCase{"NoLevelCount", "levelcount=[0-9]+", "", kPlay, 3000, {kNoLevels}, 0},
        LevelsCase{"NegativeLevelCount",
                   "levelcount=[0-9]+",
                   "levelcount=-2",
                   kPlay,
                   3000,
                   {kNoLevels},
                   0},
        // Level 1 played and left by Up + F4: level 2 is reached, its map is missing.
        LevelsCase{"SecondMapMissing", "L2=", "L2=missing_", kPlaySkip, 8000, {kNoLevels}, 2},
        // The attract demonstration gives up quietly, and the menu goes on.
        LevelsCase{"DemoWithoutMaps", "(L[0-9]+=)", "$1missing_", "", 12000, {}, 0},
        // Not a broken install: the settings re-saved with LF line ends play as written,
        // level 1 and then level 2.
        LevelsCase{"LfLineEnds", "\r\n", "\n", kPlaySkip, 8000, {}, 2}),
    [](const testing::TestParamInfo<LevelsCase>& param) { return std::string(param.param.name); });

}  // namespace
