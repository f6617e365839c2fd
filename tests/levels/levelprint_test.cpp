// Printing map records back as level sources: the round trip and the maps the
// format cannot say.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/level/levelmap.h"
#include "game/level/levelsource.h"
#include "tools/levelc/levelfiles.h"

namespace {

namespace fs = std::filesystem;
using levelsource::CompileLevelSource;
using levelsource::PrintLevelSource;

// Slots are numbered in reading order, and the table of refused maps below counts on it: the X at
// 1,1 is slot 0, the X at 15,1 is slot 1, the third row fills slots 2 to 16 and the last row slots
// 17 to 20. Adding or moving a brick here shifts the slots named in the expected messages.
const char kSource[] =
    "# every kind of line\n"
    "name = Round Trip\n"
    "island = island5.bmp\n"
    "music = level4.ogg\n"
    "gravity = 0.047\n"
    "maxspeed = 7.3\n"
    "speedstep = 0.61\n"
    "grid:\n"
    "X.............X\n"
    "...............\n"
    "wrbgypotudchsmn\n"
    "hh...........uu\n"
    "\n"
    "item 1,3 = life\n"
    "item 2,3 = 9\n"
    "item 15,4 = nothing\n"
    "strength h = 7\n"
    "strength 15,4 = 0\n"
    "strength 1,1 = 3\n";

bool SameBytes(const LevelRecord& a, const LevelRecord& b) {
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// compile(print(map)) == map, for a map compiled from text.
void ExpectRoundTrip(const std::string& text, const std::string& file) {
    LevelRecord map, again;
    std::string error, printed;
    ASSERT_TRUE(CompileLevelSource(text, file, &map, &error)) << error;
    // The name given here differs from the one in the source. Equal records at the end therefore
    // also show that the level's name leaves no trace in the map.
    ASSERT_TRUE(PrintLevelSource(map, "Again", &printed, &error)) << file << ": " << error;
    ASSERT_TRUE(CompileLevelSource(printed, "printed", &again, &error)) << error << "\n" << printed;
    EXPECT_TRUE(SameBytes(map, again)) << file << " printed as\n" << printed;
}

TEST(LevelPrint, RoundTripOfEveryKindOfLine) {
    ExpectRoundTrip(kSource, "fixture");
}

// A level that fails inside ExpectRoundTrip ends that helper but not this loop, so the remaining
// levels are still tried; a file that cannot be read ends the whole test.
TEST(LevelPrint, RoundTripOfEveryShippedLevel) {
    const fs::path dir = fs::path(TAZZLE_SOURCE_DIR) / "content" / "levels";
    int count = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".lvl") continue;
        std::string text, error;
        ASSERT_TRUE(levelsource::ReadTextFile(e.path().string(), &text, &error)) << error;
        ExpectRoundTrip(text, e.path().filename().string());
        ++count;
    }
    // Without this, a folder holding no .lvl file would pass with nothing tested.
    EXPECT_GT(count, 0);
}

// A level read from its text prints as the compiler's printer prints its map: the
// editor, which keeps levels as read, saves what "tazzle-levelc print" gives.
TEST(LevelPrint, ALevelReadFromTextPrintsAsItsMap) {
    // The second text has empty rows above and below its one brick. A map stores bricks, not rows,
    // so it cannot tell how many empty rows followed the last brick; the two printers agree only
    // if the level read from text does not carry that difference into its output.
    std::vector<std::string> texts = {
        kSource,
        "name = Rows\nisland = island1.bmp\nmusic = level1.ogg\ngravity = 0.03\n"
        "maxspeed = 6\nspeedstep = 0.4\ngrid:\n...............\n.r.............\n"
        "...............\n...............\n",
    };
    const fs::path dir = fs::path(TAZZLE_SOURCE_DIR) / "content" / "levels";
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".lvl") continue;
        std::string text, error;
        ASSERT_TRUE(levelsource::ReadTextFile(e.path().string(), &text, &error)) << error;
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        levelsource::LevelSource level;
        LevelRecord map;
        std::string error, printed;
        ASSERT_TRUE(levelsource::ParseLevelSource(text, "t.lvl", &level, &error)) << error;
        ASSERT_TRUE(CompileLevelSource(text, "t.lvl", &map, &error)) << error;
        EXPECT_TRUE(SameBytes(levelsource::RecordFromSource(level), map));
        // The name comes from the parsed level because the map cannot supply it; any other name
        // would make the first lines differ.
        ASSERT_TRUE(PrintLevelSource(map, level.name, &printed, &error)) << error;
        EXPECT_EQ(levelsource::FormatLevelSource(level), printed);
    }
}

// Pins the exact text, order included. The strength of h covers slots 17 and 18 with one line;
// then come slot 0 (1,1), slots 2 and 3 (1,3 and 2,3) and slot 20 (15,4), where the item precedes
// the strength. "nothing" comes back as 0, and gravity as 0.047 although the record holds a float.
TEST(LevelPrint, WritesTheSourceAPersonWouldWrite) {
    LevelRecord map;
    std::string error, printed;
    ASSERT_TRUE(CompileLevelSource(kSource, "fixture", &map, &error)) << error;
    ASSERT_TRUE(PrintLevelSource(map, "Round Trip", &printed, &error)) << error;
    // The fixture without its comment; printed changes come with type strengths
    // first, then by slot, and a kind without a name as its number.
    const std::string expected =
        "name = Round Trip\n"
        "island = island5.bmp\n"
        "music = level4.ogg\n"
        "gravity = 0.047\n"
        "maxspeed = 7.3\n"
        "speedstep = 0.61\n"
        "\n"
        "grid:\n"
        "X.............X\n"
        "...............\n"
        "wrbgypotudchsmn\n"
        "hh...........uu\n"
        "\n"
        "strength h = 7\n"
        "strength 1,1 = 3\n"
        "item 1,3 = life\n"
        "item 2,3 = 9\n"
        "item 15,4 = 0\n"
        "strength 15,4 = 0\n";
    EXPECT_EQ(printed, expected);
}

// A map that did not come from the compiler, and what the printer says about it.
struct Unprintable {
    // Also becomes the test's name once characters other than letters and digits turn into
    // underscores, so two entries must still differ after that.
    const char* what;
    // Edits a freshly compiled kSource in place, so entries cannot affect one another.
    std::function<void(LevelRecord&)> change;
    // Compared in full, slot number and quoting included.
    std::string message;
};

class LevelPrintRefuses : public testing::TestWithParam<Unprintable> {};

// A refusal must leave the output string as it was, which is why printed starts with a text the
// printer would not produce.
TEST_P(LevelPrintRefuses, SaysWhy) {
    LevelRecord map;
    std::string error, printed = "untouched";
    ASSERT_TRUE(CompileLevelSource(kSource, "fixture", &map, &error)) << error;
    GetParam().change(map);
    EXPECT_FALSE(PrintLevelSource(map, "x", &printed, &error));
    EXPECT_EQ(error, GetParam().message);
    EXPECT_EQ(printed, "untouched");
}

// Each entry spoils one property and keeps the rest valid, so that the intended check is the one
// that answers. "off grid", for instance, moves x and right together: the box keeps its size and
// just the position is wrong.
const Unprintable kUnprintable[] = {
    {"off grid",
     [](LevelRecord& m) {
         m.bricks[3].x += 1;
         m.bricks[3].right += 1;
     },
     "slot 3: the brick is not on a grid cell"},
    {"left of grid",
     [](LevelRecord& m) {
         // One whole cell to the left of column 1, whose box runs from 178 to 217. The distance is
         // still a multiple of 40, so a test of alignment alone would accept it; the range of
         // columns has to be checked as well.
         m.bricks[0].x = 138;
         m.bricks[0].right = 177;
     },
     "slot 0: the brick is not on a grid cell"},
    {"nan position", [](LevelRecord& m) { m.bricks[2].y = std::nanf(""); },
     "slot 2: the brick is not on a grid cell"},
    {"box of another size", [](LevelRecord& m) { m.bricks[1].bottom += 5; },
     "slot 1: the brick's box is not a grid cell's"},
    {"alive differs", [](LevelRecord& m) { m.bricks[1].alive = 0; },
     "slot 1: alive and present are not both 1"},
    {"gap in slots", [](LevelRecord& m) { m.bricks[4].present = 0; },
     "slot 5: a brick after an empty slot"},
    {"out of order", [](LevelRecord& m) { std::swap(m.bricks[0], m.bricks[1]); },
     "slot 1: the bricks are not in reading order"},
    {"two in one cell", [](LevelRecord& m) { m.bricks[1] = m.bricks[0]; },
     "slot 1: the bricks are not in reading order"},
    {"foreign picture", [](LevelRecord& m) { m.bricks[6].sheetLeft = 3; },
     "slot 6: its picture rectangle is no brick type"},
    {"kind out of range", [](LevelRecord& m) { m.bricks[0].item = 40; },
     "slot 0: power-up kind 40 is out of range"},
    {"strength negative", [](LevelRecord& m) { m.bricks[0].strength = -2; },
     "slot 0: strength -2 is out of range"},
    {"island with folder", [](LevelRecord& m) { SetMapName(m.islandName, "../../tazzle.bmp"); },
     "the island name is not a plain .bmp file name: '../../tazzle.bmp'"},
    {"island without end", [](LevelRecord& m) { std::memset(m.islandName, 'a', kMapNameSize); },
     // Read within its 260 bytes, and said in its first few dozen.
     "the island name is not a plain .bmp file name: '" + std::string(40, 'a') + "...'"},
    {"music newline", [](LevelRecord& m) { SetMapName(m.musicName, "a\nb.ogg"); },
     "the music name is not a plain .ogg file name: 'a\\x0ab.ogg'"},
    {"infinite gravity", [](LevelRecord& m) { m.gravity = INFINITY; },
     "a physics value is not a number"},
    {"no bricks",
     [](LevelRecord& m) {
         // The bricks keep alive = 1, yet the answer is that the map is empty: present alone
         // decides whether a slot counts as filled.
         for (Brick& b : m.bricks) b.present = 0;
     },
     "the map holds no brick"},
};

INSTANTIATE_TEST_SUITE_P(Table, LevelPrintRefuses, testing::ValuesIn(kUnprintable),
                         [](const testing::TestParamInfo<Unprintable>& param) {
                             std::string name;
                             for (char c : std::string(param.param.what))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(LevelPrint, MapFilesMustBeWhole) {
    // The process id keeps test runs that happen at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("levelprint-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    LevelRecord map, read;
    std::string error;
    ASSERT_TRUE(CompileLevelSource(kSource, "fixture", &map, &error)) << error;
    const std::string path = (dir / "a.map").string();
    ASSERT_TRUE(levelsource::WriteMapFile(path, map, &error)) << error;
    EXPECT_EQ(fs::file_size(path), kMapFileSize);
    ASSERT_TRUE(levelsource::ReadMapFile(path, &read, &error)) << error;
    EXPECT_TRUE(SameBytes(map, read));

    // One byte short is enough to be refused, and the message gives both sizes.
    fs::resize_file(path, kMapFileSize - 1);
    EXPECT_FALSE(levelsource::ReadMapFile(path, &read, &error));
    EXPECT_EQ(error, path + ": a map file has 13052 bytes, this one 13051");
    EXPECT_FALSE(levelsource::ReadMapFile((dir / "none.map").string(), &read, &error));
    EXPECT_EQ(error, (dir / "none.map").string() + ": cannot open the file");
    // A folder exists and is not reported as missing: the error is about reading, unlike the one
    // for opening a file that is not there.
    EXPECT_FALSE(levelsource::ReadMapFile(dir.string(), &read, &error));
    EXPECT_EQ(error, dir.string() + ": cannot read the file");
    fs::remove_all(dir);
}

}  // namespace
