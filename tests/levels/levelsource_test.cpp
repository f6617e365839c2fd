// Compiling level sources: the map record they give and the errors of bad ones.
#include "game/level/levelsource.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/level/brickcatalog.h"
#include "game/level/levelmap.h"
#include "tests/common/test_files.h"

namespace {

using levelsource::CompileLevelSource;

// The line numbers in the expected errors rest on these six lines and their order, and Without and
// Replace search for the key followed by " =". It must also stay above kBadSources, whose
// initializers already use it while the globals of this file are built from top to bottom.
const std::string kHeader =
    "name = Test Beach\n"
    "island = island3.bmp\n"
    "music = level2.ogg\n"
    "gravity = 0.03\n"
    "maxspeed = 6.5\n"
    "speedstep = 0.45\n";

// Header lines 1-6, "grid:" on line 7, the grid rows from line 8.
std::string Source(const std::string& grid, const std::string& changes = "") {
    return kHeader + "grid:\n" + grid + (changes.empty() ? "" : "\n" + changes);
}

// Serves for grid rows and for filler lines alike; the row has to bring its own newline.
std::string Rows(int n, const std::string& row) {
    std::string s;
    for (int i = 0; i < n; ++i) s += row;
    return s;
}

// Gives -1 for a code that is not in the table. The tests use the result directly as an index, so
// they may ask for existing codes only.
int TypeIndex(char code) {
    for (int t = 0; t < bricks::kTypeCount; ++t)
        if (bricks::kTypes[t].code == code) return t;
    return -1;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// compile the caller therefore goes on with the record as it stands, which starts out zeroed
// rather than undefined.
LevelRecord MustCompile(const std::string& text) {
    LevelRecord record{};
    std::string error;
    EXPECT_TRUE(CompileLevelSource(text, "t.lvl", &record, &error)) << error;
    return record;
}

TEST(LevelCompile, FillsTheRecordInReadingOrder) {
    const LevelRecord r =
        MustCompile(Source("...............\n"
                           ".r...........X.\n"
                           "..............m\n",
                           "item 2,2 = magnet\n"
                           "strength 14,2 = 5\n"));
    // Exact comparison is intended: the compiler must arrive at the same float as the literal with
    // the f suffix.
    EXPECT_EQ(r.gravity, 0.03f);
    EXPECT_EQ(r.maxBallSpeed, 6.5f);
    EXPECT_EQ(r.ballSpeedStep, 0.45f);
    EXPECT_EQ(MapName(r.islandName), "island3.bmp");
    EXPECT_EQ(MapName(r.musicName), "level2.ogg");
    // The source has no line for this name; the compiler supplies it.
    EXPECT_EQ(MapName(r.grassName), "herbe.bmp");

    // Slot 0: the red crate of column 2, row 2.
    const Brick& red = r.bricks[0];
    const int t = TypeIndex('r');
    EXPECT_EQ(red.sheetLeft, bricks::CellLeft(t));
    // The picture rectangle ends one past its last pixel, at left + 40 and top + 20, while the
    // brick's box below ends on its last pixel, at x + 39 and y + 19.
    EXPECT_EQ(red.sheetRight, bricks::CellLeft(t) + 40);
    EXPECT_EQ(red.sheetTop, bricks::CellTop(t));
    EXPECT_EQ(red.sheetBottom, bricks::CellTop(t) + 20);
    // Column 1 starts at x = 178 and row 1 at y = 40, with cells of 40 by 20. Cell 2,2 thus gives
    // x = 178 + 40 = 218 and y = 40 + 20 = 60, and the box ends at 257 and 79.
    EXPECT_EQ(red.x, 218.0f);
    EXPECT_EQ(red.y, 60.0f);
    EXPECT_EQ(red.right, 257.0f);
    EXPECT_EQ(red.bottom, 79.0f);
    EXPECT_EQ(red.halfWidth, 20.0f);
    EXPECT_EQ(red.halfHeight, 10.0f);
    EXPECT_EQ(red.alive, 1);
    EXPECT_EQ(red.present, 1);
    // The number of "magnet", set by the item line for cell 2,2.
    EXPECT_EQ(red.item, 15);
    EXPECT_EQ(red.strength, 1);
    EXPECT_EQ(red.damage, 0);
    EXPECT_EQ(red.breakState, 0);

    // The stone block keeps no item and takes the cell's own strength.
    EXPECT_EQ(r.bricks[1].x, 178.0f + 13 * 40);
    // -1 means that the brick has no item. It is not the same as 0, which is the kind written as
    // "nothing".
    EXPECT_EQ(r.bricks[1].item, -1);
    EXPECT_EQ(r.bricks[1].strength, 5);
    EXPECT_EQ(r.bricks[2].y, 80.0f);
    // No strength line names this brick, so it gets the default of its type.
    EXPECT_EQ(r.bricks[2].strength, bricks::kTypes[TypeIndex('m')].strength);

    // Every other slot is all zeros, so the file holds no stray bytes.
    static const Brick kEmpty{};
    for (int i = 3; i < kBrickCount; ++i)
        ASSERT_EQ(std::memcmp(&r.bricks[i], &kEmpty, sizeof(Brick)), 0) << "slot " << i;
}

TEST(LevelCompile, EveryCellOfAFullGridPassesTheLoadCheck) {
    // The far corners of the grid lie inside the playfield and above the bat.
    std::string grid;
    // Bricks stand in the four corners alone, because a grid filled completely would hold 18 * 15
    // = 270 bricks and break the limit of 200.
    for (int row = 0; row < levelsource::kGridRows; ++row)
        grid += (row == 0 || row == levelsource::kGridRows - 1) ? "w.............w\n"
                                                                : "...............\n";
    LevelRecord r = MustCompile(Source(grid));
    // Runs before the checks on present, so a corner brick that the load check dropped would show
    // up below.
    ValidateBricks(r.bricks, kBrickCount);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.bricks[i].present, 1) << "slot " << i;
        // The outermost values are x = 178 on the left, right = 178 + 14 * 40 + 39 = 777, and
        // bottom = 40 + 17 * 20 + 19 = 399, just one below the limit of 400.
        EXPECT_GE(r.bricks[i].x, 170.0f);
        EXPECT_LT(r.bricks[i].right, 786.0f);
        EXPECT_LT(r.bricks[i].bottom, 400.0f);
    }
}

// The line for the cell comes before the line for the type on purpose: the cell's 30 must survive
// the later 12, so the order of the lines does not decide. The r brick, named by neither, keeps
// its default of 1.
TEST(LevelCompile, TypeStrengthAppliesWhereNoCellSaysOtherwise) {
    const LevelRecord r = MustCompile(
        Source("hh.r" + std::string(11, '.') + "\n", "strength 2,1 = 30\nstrength h = 12\n"));
    EXPECT_EQ(r.bricks[0].strength, 12);
    EXPECT_EQ(r.bricks[1].strength, 30);
    EXPECT_EQ(r.bricks[2].strength, 1);
}

TEST(LevelCompile, AcceptsCrLfCommentsAndSpacing) {
    const std::string lf = Source(".r.............\n", "item 2,1 = 7\n");
    std::string crlf = "# a comment\r\n";
    // Each newline turns into three blanks and CR LF, on grid rows as well. The rows still have to
    // count as 15 cells, and the line between grid and changes still has to count as blank.
    for (char c : lf) crlf += c == '\n' ? std::string("   \r\n") : std::string(1, c);
    const LevelRecord a = MustCompile(lf);
    const LevelRecord b = MustCompile(crlf);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
    // Shows that the item line took effect, since equal records alone could also mean that both
    // texts lost it.
    EXPECT_EQ(a.bricks[0].item, 7);
}

TEST(LevelCompile, PowerUpNamesAndNumbers) {
    struct Case {
        const char* text;
        int kind;
    };
    // Names must match in case and without surrounding blanks, so a caller has to trim first. The
    // text "-1" is refused like any unknown name; -1 is the answer for failure and no kind that a
    // source can ask for.
    const Case cases[] = {{"magnet", 15}, {"life", 3}, {"random", 23}, {"evilball", 14},
                          {"nothing", 0}, {"0", 0},    {"23", 23},     {"11", 11},
                          {"24", -1},     {"-1", -1},  {"Magnet", -1}, {"", -1},
                          {"3x", -1},     {" 3", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(levelsource::PowerUpKindFromName(c.text), c.kind) << "'" << c.text << "'";
    // Whatever PowerUpKindName gives for a kind must read back as that kind, including kinds that
    // have no word and are written as numbers.
    for (int kind = 0; kind <= 23; ++kind)
        EXPECT_EQ(levelsource::PowerUpKindFromName(levelsource::PowerUpKindName(kind)), kind);
}

// The largest source of each bound still compiles, to the map of the level alone.
TEST(LevelCompile, TakesASourceUpToEachBound) {
    const std::string level = Source(".r.............\n");
    // Two characters and 1022 more make 1024, the longest line allowed; the newline is not
    // counted.
    const std::string longest = "# " + std::string(1022, 'x') + "\n";
    std::string largest = level;
    while (largest.size() < 65536) {
        // Pieces of at most 1000 bytes keep each line under the length limit while the total lands
        // on exactly 65536. The level takes 127 bytes, so 65 full pieces and one of 409 follow. A
        // last piece of one byte would be a bare newline, which is harmless.
        const size_t line = std::min<size_t>(65536 - largest.size(), 1000);
        largest += std::string(line - 1, '#') + "\n";
    }
    const std::string cases[] = {
        level + Rows(2000 - 8, "#\n"),
        longest + level,
        largest,
    };
    // The level has 8 lines, so the first case ends at exactly 2000. Filler must not change the
    // map, hence the comparison with the level on its own.
    const LevelRecord plain = MustCompile(level);
    for (const std::string& text : cases) {
        const LevelRecord r = MustCompile(text);
        EXPECT_EQ(std::memcmp(&r, &plain, sizeof r), 0);
    }
}

// Reading a source file costs at most its bound, whatever lies at the path; a pipe or
// a device is refused without waiting for it.
TEST(LevelSourceFile, ReadsRegularFilesWithinTheBound) {
    namespace fs = std::filesystem;
    const fs::path dir = test_files::FreshFolderForTest("tazzle-levelfile");
    const std::string level = Source(".r.............\n");
    std::ofstream(dir / "level.lvl", std::ios::binary) << level;
    // A single line of this length would not compile, but the test covers reading alone, where
    // just the total size matters.
    std::ofstream(dir / "full.lvl", std::ios::binary) << std::string(65536, '#');
    std::ofstream(dir / "over.lvl", std::ios::binary) << std::string(65537, '#');
    { std::ofstream(dir / "huge.lvl"); }
    // 4 GiB also has 32 zero bits at its low end: a size cut down to 32 bits would come out as 0
    // and pass the bound.
    fs::resize_file(dir / "huge.lvl", std::uintmax_t(1) << 32);  // sparse: costs no disk
    fs::create_directory(dir / "folder.lvl");
    // Nobody opens the pipe for writing, so an ordinary blocking open for reading would hang the
    // test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "pipe.lvl").c_str(), 0600), 0);
    // A link is judged by what it points to, so this one reads like the level itself.
    fs::create_symlink(dir / "level.lvl", dir / "link.lvl");
    const struct {
        std::string path;
        std::string textOrError;  // the text read, or the error after the path
        bool read;
    } cases[] = {
        {(dir / "level.lvl").string(), level, true},
        {(dir / "link.lvl").string(), level, true},
        {(dir / "full.lvl").string(), std::string(65536, '#'), true},
        {(dir / "over.lvl").string(), ": larger than a level source may be (65536 bytes)", false},
        {(dir / "huge.lvl").string(), ": larger than a level source may be (65536 bytes)", false},
        {(dir / "folder.lvl").string(), ": not a regular file", false},
        {(dir / "pipe.lvl").string(), ": not a regular file", false},
        {"/dev/zero", ": not a regular file", false},
        {(dir / "missing.lvl").string(), ": cannot open the file", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A refused read must leave this text in place, so that callers cannot mistake part of a
        // file for a source.
        std::string text = "untouched", error;
        EXPECT_EQ(levelsource::ReadLevelSourceFile(c.path, &text, &error), c.read);
        if (c.read) {
            EXPECT_EQ(text, c.textOrError);
        } else {
            EXPECT_EQ(error, c.path + c.textOrError);
            EXPECT_EQ(text, "untouched");
        }
    }
    fs::remove_all(dir);
}

struct BadSource {
    // Turned into the test's name as well, so entries have to differ in their letters and digits
    // or in the places between them.
    const char* what;
    std::string text;
    // The whole message, with the file name that the test passes to the compiler.
    std::string message;
};

class LevelCompileError : public testing::TestWithParam<BadSource> {};

TEST_P(LevelCompileError, NamesFileAndLine) {
    const BadSource& c = GetParam();
    LevelRecord record;
    // A known pattern makes a write to the record visible. Byte 100 is looked at afterwards as a
    // sample.
    std::memset(&record, 0x5A, sizeof(record));
    std::string error;
    EXPECT_FALSE(CompileLevelSource(c.text, "levels/03.lvl", &record, &error));
    EXPECT_EQ(error, c.message);
    // A failed compile leaves the caller's record alone.
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(&record)[100], 0x5A);
}

// Bricks fill columns 3 to 13. Cell 3,1 therefore serves as a valid target for changes, 1,1 as an
// empty cell inside the grid, and 3,2 as a cell below it when the row is used once.
const std::string kRow = "..rrrrrrrrrrr..\n";
const std::string kFullRow = "rrrrrrrrrrrrrrr\n";

std::string Without(const std::string& key) {
    std::string s = kHeader;
    const size_t at = s.find(key + " =");
    return s.erase(at, s.find('\n', at) + 1 - at);
}

// Leaves the newline in place, so the other lines keep their numbers and the error falls on the
// key's usual line. The new text stands for the whole line, key included.
std::string Replace(const std::string& key, const std::string& line) {
    std::string s = kHeader;
    const size_t at = s.find(key + " =");
    return s.replace(at, s.find('\n', at) - at, line);
}

const BadSource kBadSources[] = {
    {"unknown code", Source(kRow + kRow + kRow + kRow + "....Q..........\n"),
     "levels/03.lvl:12: unknown brick code 'Q'"},
    {"control byte", Source("..r\x01...........\n"),
     "levels/03.lvl:8: unknown brick code (byte 1)"},
    {"blank in row", Source("..r. ..........\n"), "levels/03.lvl:8: blank inside a grid row"},
    {"short row", Source(kRow + "rrrr\n"), "levels/03.lvl:9: a grid row has 15 cells, this one 4"},
    {"long row", Source("................\n"),
     "levels/03.lvl:8: a grid row has 15 cells, this one 16"},
    {"too many rows", Source(Rows(19, "r..............\n")),
     "levels/03.lvl:26: the grid has more than 18 rows"},
    {"too many bricks", Source(Rows(14, kFullRow)), "levels/03.lvl:21: more than 200 bricks"},
    {"no grid", kHeader, "levels/03.lvl:6: no 'grid:' line"},
    {"empty file", "", "levels/03.lvl:1: no 'grid:' line"},
    {"empty grid", Source("...............\n"), "levels/03.lvl:7: the grid holds no brick"},
    {"nothing to finish", Source("..XXmmnns......\n"),
     "levels/03.lvl:7: no brick of strength below 100: the level would end at once"},
    {"type strength leaves nothing", Source(kRow, "strength r = 100\n"),
     "levels/03.lvl:7: no brick of strength below 100: the level would end at once"},
    {"missing key", Without("music") + "grid:\n" + kRow, "levels/03.lvl:6: missing 'music = ...'"},
    {"unknown key", "title = x\n" + Source(kRow), "levels/03.lvl:1: unknown key 'title'"},
    // Bytes of a damaged file show as their numbers, and only the first few dozen.
    {"binary key", "\x07\x9e\xff = x\n" + Source(kRow),
     "levels/03.lvl:1: unknown key '\\x07\\x9e\\xff'"},
    {"long key", std::string(300, 'k') + " = x\n" + Source(kRow),
     "levels/03.lvl:1: unknown key '" + std::string(40, 'k') + "...'"},
    {"key twice", "gravity = 0.05\n" + Source(kRow), "levels/03.lvl:5: 'gravity' given twice"},
    {"no equals", "island1.bmp\n" + Source(kRow),
     "levels/03.lvl:1: expected 'key = value' or 'grid:'"},
    {"empty value", Replace("name", "name =") + "grid:\n" + kRow,
     "levels/03.lvl:1: 'name' has no value"},
    {"island with folder", Replace("island", "island = ../sprites/balle.bmp") + "grid:\n" + kRow,
     "levels/03.lvl:2: island must be a file name ending in .bmp, without a folder"},
    {"island not bmp", Replace("island", "island = island1.jpg") + "grid:\n" + kRow,
     "levels/03.lvl:2: island must be a file name ending in .bmp, without a folder"},
    {"island absolute", Replace("island", "island = /etc/x.bmp") + "grid:\n" + kRow,
     "levels/03.lvl:2: island must be a file name ending in .bmp, without a folder"},
    {"music backslash", Replace("music", "music = ..\\gov.ogg") + "grid:\n" + kRow,
     "levels/03.lvl:3: music must be a file name ending in .ogg, without a folder"},
    {"music too long",
     Replace("music", "music = " + std::string(256, 'a') + ".ogg") + "grid:\n" + kRow,
     "levels/03.lvl:3: music must be a file name ending in .ogg, without a folder"},
    {"gravity text", Replace("gravity", "gravity = fast") + "grid:\n" + kRow,
     "levels/03.lvl:4: gravity is not a number: 'fast'"},
    {"gravity trailing", Replace("gravity", "gravity = 0.03f") + "grid:\n" + kRow,
     "levels/03.lvl:4: gravity is not a number: '0.03f'"},
    {"gravity negative", Replace("gravity", "gravity = -0.05") + "grid:\n" + kRow,
     "levels/03.lvl:4: gravity must be above 0 and at most 0.5"},
    {"gravity zero", Replace("gravity", "gravity = 0") + "grid:\n" + kRow,
     "levels/03.lvl:4: gravity must be above 0 and at most 0.5"},
    {"maxspeed below launch", Replace("maxspeed", "maxspeed = 1") + "grid:\n" + kRow,
     "levels/03.lvl:5: maxspeed must be from 1.5 to 20"},
    {"speedstep huge", Replace("speedstep", "speedstep = 1e9") + "grid:\n" + kRow,
     "levels/03.lvl:6: speedstep is not a number: '1e9'"},
    {"item on empty cell", Source(kRow, "item 1,1 = life\n"),
     "levels/03.lvl:10: no brick at cell 1,1"},
    {"item below grid", Source(kRow, "item 3,2 = life\n"),
     "levels/03.lvl:10: cell 3,2 is outside the grid"},
    {"item column 0", Source(kRow, "item 0,1 = life\n"),
     "levels/03.lvl:10: cell 0,1 is outside the grid"},
    {"item column 16", Source(kRow, "item 16,1 = life\n"),
     "levels/03.lvl:10: cell 16,1 is outside the grid"},
    {"item bad cell", Source(kRow, "item 3 = life\n"),
     "levels/03.lvl:10: expected a cell as column,row, not '3'"},
    {"item unknown", Source(kRow, "item 3,1 = jetpack\n"),
     "levels/03.lvl:10: unknown power-up 'jetpack'"},
    {"item kind 24", Source(kRow, "item 3,1 = 24\n"), "levels/03.lvl:10: unknown power-up '24'"},
    {"item twice", Source(kRow, "item 3,1 = life\nitem 3,1 = slow\n"),
     "levels/03.lvl:11: item of cell 3,1 given twice"},
    {"item no equals", Source(kRow, "item 3,1 life\n"),
     "levels/03.lvl:10: expected '=' after the cell"},
    {"strength too big", Source(kRow, "strength 3,1 = 1000\n"),
     "levels/03.lvl:10: strength must be a whole number from 0 to 999"},
    {"strength negative", Source(kRow, "strength 3,1 = -4\n"),
     "levels/03.lvl:10: strength must be a whole number from 0 to 999"},
    {"strength of absent code", Source(kRow, "strength h = 5\n"),
     "levels/03.lvl:10: no 'h' brick in the grid"},
    {"type strength twice", Source(kRow, "strength r = 5\nstrength r = 6\n"),
     "levels/03.lvl:11: strength of 'r' given twice"},
    {"stray line", Source(kRow, "bonus 3,1 = 5\n"),
     "levels/03.lvl:10: expected 'item C,R = kind' or 'strength C,R = hits'"},
    {"nul byte", Source(std::string("..r\0..", 6) + ".........\n"),
     "levels/03.lvl:8: the line holds a NUL byte"},
    // What a source may cost: the lines are counted and measured as they are read, and
    // a text too large is refused before any of it is.
    {"too many lines", Source(kRow) + Rows(1993, "#\n"),
     "levels/03.lvl:2001: more than 2000 lines"},
    {"ten thousand lines", Rows(10000, "\n") + Source(kRow),
     "levels/03.lvl:2001: more than 2000 lines"},
    {"a long line", "# " + std::string(1023, 'x') + "\n" + Source(kRow),
     "levels/03.lvl:1: the line is longer than 1024 characters"},
    {"a line of a megabyte", Source(kRow) + std::string(1 << 20, 'r'),
     "levels/03.lvl: larger than a level source may be (65536 bytes)"},
    {"one byte too large", Source(kRow) + "#" + std::string(65536 - Source(kRow).size(), '#'),
     "levels/03.lvl: larger than a level source may be (65536 bytes)"},
};

INSTANTIATE_TEST_SUITE_P(Table, LevelCompileError, testing::ValuesIn(kBadSources),
                         [](const testing::TestParamInfo<BadSource>& param) {
                             std::string name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             for (char c : std::string(param.param.what))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
