// The levels part of the generator and what it gives the game: tazzle.ini and the
// map files, checked as the game reads them; on the full generated tree, the
// pictures and tracks the maps name, and the help page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/level/levelmap.h"
#include "game/level/levelsource.h"
#include "tools/datagen/modules.h"
#include "tools/levelc/levelfiles.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so callers that need the file check the
// text or compare it with known content.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The value of key in section as the game's settings reader finds it: the first
// "[section]", then the first "key=" after it, up to the next CR.
bool IniValue(const std::string& text, const std::string& section, const std::string& key,
              std::string* value) {
    const size_t header = text.find("[" + section + "]");
    if (header == std::string::npos) return false;
    // The search does not stop at the next section header, and the key may match the end of a
    // longer one. The ini tests below keep the file in a form where neither matters.
    const size_t at = text.find(key + "=", header);
    if (at == std::string::npos) return false;
    // For "[DATA]\r\nlevelcount=40\r\n" the key is found at 8, so the value starts at 8 + 10 + 1 =
    // 19 and ends before the CR at 21.
    const size_t start = at + key.size() + 1;
    *value = text.substr(start, text.find('\r', start) - start);
    return true;
}

// One of the names stem1<ext> ... stem<count><ext> that the pictures and music provide.
bool NumberedName(const std::string& name, const std::string& stem, int count,
                  const std::string& ext) {
    // Whole names are compared, so with a count of 8 both "island9.bmp" and "island08.bmp" are
    // refused.
    for (int i = 1; i <= count; ++i)
        if (name == stem + std::to_string(i) + ext) return true;
    return false;
}

// The needed bricks (strength below 100) that a ball cannot reach from below the grid
// through empty cells and other needed bricks: a level with one can never end.
int WalledInBricks(const LevelRecord& r) {
    // A flood fill from the open row upwards. Needed bricks let it through because the ball breaks
    // them in time; only walls stop it.
    constexpr int kColumns = levelsource::kGridColumns, kRows = levelsource::kGridRows;
    // -1 empty, 0 needed, 1 wall; row kRows is the open space above the bat.
    std::vector<int> cell((kRows + 1) * kColumns, -1);
    for (const Brick& b : r.bricks) {
        if (!b.present) continue;
        // Bricks are 40 wide and 20 high: one lying 80 right of and 20 below the grid's corner
        // falls in column 2, row 1, which is cell kColumns + 2. Nothing checks the range, so each
        // present brick must lie inside the grid.
        const int c = (int(b.x) - levelsource::kGridLeft) / 40;
        const int row = (int(b.y) - levelsource::kGridTop) / 20;
        cell[row * kColumns + c] = b.strength < 100 ? 0 : 1;
    }
    std::vector<bool> seen(cell.size());
    std::vector<int> stack;
    for (int c = 0; c < kColumns; ++c) stack.push_back(kRows * kColumns + c);
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        // A cell can be pushed by several neighbours before it is visited; the seen test makes the
        // later copies harmless and lets the loop end.
        if (seen[at] || cell[at] == 1) continue;
        seen[at] = true;
        const int row = at / kColumns, c = at % kColumns;
        if (row > 0) stack.push_back(at - kColumns);
        // Stepping down from the last grid row enters the open row, which is why cell has kRows +
        // 1 rows.
        if (row < kRows) stack.push_back(at + kColumns);
        if (c > 0) stack.push_back(at - 1);
        if (c + 1 < kColumns) stack.push_back(at + 1);
    }
    int walledIn = 0;
    // Walls and empty cells are left out of the count, even when the fill never reached them.
    for (size_t i = 0; i < cell.size(); ++i) walledIn += cell[i] == 0 && !seen[i];
    return walledIn;
}

// One entry of the ini file: the map's name as listed there and the record read back from that
// map.
struct Level {
    std::string mapName;
    LevelRecord record;
};

// Gives a new, empty folder. The name separates folders of one process, the process id those of
// different processes; the caller removes the folder.
fs::path TempDir(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("tazzle-levels-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

const fs::path kSources = fs::path(TAZZLE_SOURCE_DIR) / "content" / "levels";

// The levels are generated once for the suite, and the tests share the folder, the ini text and
// the records. A test that needs to change a record must work on a copy, or the tests after it see
// the change.
class GeneratedLevels : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        out_ = TempDir("out");
        ASSERT_TRUE(GenerateLevels(out_.string(), kSources.string()));
        ini_ = ReadFile(out_ / "tazzle.ini");
        std::string count;
        ASSERT_TRUE(IniValue(ini_, "DATA", "levelcount", &count));
        // Levels count from 1 in the ini file but from 0 in levels_, so L1 is levels_[0]. The loop
        // appends in order and keeps that relation.
        for (int n = 1; n <= std::atoi(count.c_str()); ++n) {
            Level level;
            ASSERT_TRUE(IniValue(ini_, "LEVELS", "L" + std::to_string(n), &level.mapName))
                << "L" << n;
            std::string error;
            ASSERT_TRUE(levelsource::ReadMapFile(
                (out_ / "data" / "levels" / "maps" / level.mapName).string(), &level.record,
                &error))
                << error;
            levels_.push_back(level);
        }
    }
    static void TearDownTestSuite() { fs::remove_all(out_); }

    static inline fs::path out_;
    static inline std::string ini_;
    static inline std::vector<Level> levels_;
};

TEST_F(GeneratedLevels, IniListsEveryLevelWithCrLfLines) {
    ASSERT_GE(levels_.size(), 40u);
    // The file has to begin with exactly these bytes, so nothing, not even a byte order mark, may
    // come before the first section.
    EXPECT_EQ(ini_.rfind("[DATA]\r\nlevelcount=", 0), 0u);
    EXPECT_LT(ini_.find("[DATA]"), ini_.find("[LEVELS]"));
    for (size_t i = 0; i < ini_.size(); ++i) {
        if (ini_[i] == '\n') {
            ASSERT_TRUE(i > 0 && ini_[i - 1] == '\r') << "bare LF at " << i;
        }
    }
    // "key=" also matches the end of a longer key, so each level key occurs once.
    for (size_t n = 1; n <= levels_.size(); ++n) {
        // The line feed ties the key to the start of a line, and the "=" keeps L1 from matching
        // L10. The set-up has already found a value for each key, so equal first and last
        // positions mean one occurrence.
        const std::string key = "\nL" + std::to_string(n) + "=";
        EXPECT_EQ(ini_.find(key), ini_.rfind(key)) << key;
    }
    // IniValue trims nothing, so a space beside "=" or at a line's end would become part of a key
    // or value.
    EXPECT_EQ(ini_.find(' '), std::string::npos);
}

TEST_F(GeneratedLevels, EveryMapPlays) {
    for (size_t n = 0; n < levels_.size(); ++n) {
        SCOPED_TRACE("level " + std::to_string(n + 1) + ", " + levels_[n].mapName);
        // A copy, because ValidateBricks may drop bricks from the array it gets; the shared record
        // stays as it was read.
        LevelRecord r = levels_[n].record;
        int present = 0, needed = 0;
        for (const Brick& b : r.bricks) {
            if (!b.present) continue;
            ++present;
            // Strength below 100 marks a brick that must go before the level ends; 100 and above
            // counts as a wall.
            needed += b.strength < 100;
            // Clear of the walls, and room for two descents above the bat's band.
            EXPECT_GE(b.x, 170.0f);
            EXPECT_LT(b.right, 786.0f);
            EXPECT_LT(b.bottom, 400.0f);
        }
        // The present bricks are counted before and after the load check, so a brick it refuses
        // shows up as a difference.
        ValidateBricks(r.bricks, kBrickCount);
        int kept = 0;
        for (const Brick& b : r.bricks) kept += b.present;
        EXPECT_EQ(kept, present) << "the load check dropped bricks";
        EXPECT_GT(needed, 0) << "the level would end at once";
        // Without walled-in bricks every needed brick can be reached in some order. This uses the
        // untouched record, not the validated copy.
        EXPECT_EQ(WalledInBricks(levels_[n].record), 0);

        // Playable physics: the resting ball hops, the bat bounce speeds the ball up.
        EXPECT_GE(r.gravity, 0.02f);
        EXPECT_LE(r.gravity, 0.08f);
        EXPECT_GE(r.maxBallSpeed, 5.0f);
        EXPECT_LE(r.maxBallSpeed, 9.0f);
        EXPECT_GE(r.ballSpeedStep, 0.3f);
        EXPECT_LE(r.ballSpeedStep, 0.8f);
        EXPECT_TRUE(NumberedName(MapName(r.islandName), "island", 8, ".bmp"))
            << MapName(r.islandName);
        EXPECT_TRUE(NumberedName(MapName(r.musicName), "level", 5, ".ogg")) << MapName(r.musicName);
    }
    // The game's record before any map names island1.bmp; level 1 agrees with it.
    EXPECT_EQ(MapName(levels_[0].record.islandName), "island1.bmp");
}

TEST_F(GeneratedLevels, PowerUpsAreSpreadOverTheGame) {
    // Each of these item kinds must turn up in at least one level. A kind outside the set is not
    // refused.
    const std::set<int> working = {1, 2, 3, 4, 5, 6, 7, 8, 10, 13, 14, 15, 16, 20, 21, 22, 23};
    const std::set<int> nasty = {5, 14, 16, 22};
    std::set<int> used;
    for (size_t n = 0; n < levels_.size(); ++n) {
        int lives = 0;
        for (const Brick& b : levels_[n].record.bricks) {
            // A negative item means that the brick holds none.
            if (!b.present || b.item < 0) continue;
            used.insert(b.item);
            // Kind 3 is counted for each level by itself, and one level may hold at most one.
            lives += b.item == 3;
            EXPECT_LT(b.strength, 999) << "level " << n + 1 << ": an item nobody can free";
            // n counts from 0, so this covers levels 1 to 5.
            if (n < 5) {
                EXPECT_EQ(nasty.count(b.item), 0u) << "level " << n + 1 << ": " << b.item;
            }
        }
        EXPECT_LE(lives, 1) << "level " << n + 1;
    }
    for (int kind : working) EXPECT_EQ(used.count(kind), 1u) << "kind " << kind << " unused";
}

// The first five levels teach the game: shapes in several groups like the later
// levels rather than plain rows, nearly all single-hit crates, and gentle physics.
TEST_F(GeneratedLevels, FirstLevelsAreEasyShapes) {
    constexpr int kColumns = levelsource::kGridColumns, kRows = levelsource::kGridRows;
    for (size_t n = 0; n < 5; ++n) {
        SCOPED_TRACE("level " + std::to_string(n + 1));
        const LevelRecord& r = levels_[n].record;
        std::vector<bool> cell(kRows * kColumns, false);
        int needed = 0, tough = 0, unbreakable = 0;
        for (const Brick& b : r.bricks) {
            if (!b.present) continue;
            const int c = (int(b.x) - levelsource::kGridLeft) / 40;
            const int row = (int(b.y) - levelsource::kGridTop) / 20;
            // Walls are marked as well, so they count towards full rows and join groups of bricks.
            cell[row * kColumns + c] = true;
            needed += b.strength < 100;
            tough += b.strength > 1 && b.strength < 100;
            unbreakable += b.strength >= 100;
        }
        // Multiplying avoids the rounding of a division: with 40 needed bricks, 8 tough ones pass
        // (40 <= 40) and 9 fail (45 > 40).
        EXPECT_LE(tough * 5, needed) << "more than one crate in five takes several hits";
        EXPECT_LE(unbreakable, 2);
        EXPECT_LE(r.gravity, 0.035f);
        EXPECT_LE(r.maxBallSpeed, 6.0f);
        EXPECT_LE(r.ballSpeedStep, 0.4f);
        int fullRows = 0;
        for (int row = 0; row < kRows; ++row) {
            int across = 0;
            for (int c = 0; c < kColumns; ++c) across += cell[row * kColumns + c];
            fullRows += across == kColumns;
        }
        EXPECT_LE(fullRows, 1) << "rows across the whole field";
        // Groups of bricks that touch side by side or one above the other.
        int groups = 0;
        // Each brick not yet seen starts a new group, and the fill marks everything connected to
        // it. Bricks that touch only at a corner stay in separate groups.
        std::vector<bool> seen(cell.size(), false);
        for (size_t start = 0; start < cell.size(); ++start) {
            if (!cell[start] || seen[start]) continue;
            ++groups;
            std::vector<size_t> stack{start};
            while (!stack.empty()) {
                const size_t at = stack.back();
                stack.pop_back();
                if (seen[at] || !cell[at]) continue;
                seen[at] = true;
                const size_t c = at % kColumns;
                // The indexes are unsigned, so going up from the first row would wrap to a huge
                // number; the test has to come before the subtraction.
                if (at >= size_t(kColumns)) stack.push_back(at - kColumns);
                if (at + kColumns < cell.size()) stack.push_back(at + kColumns);
                // The column tests keep the last cell of one row from joining the first cell of
                // the next, which are neighbours in the vector but not on the field.
                if (c > 0) stack.push_back(at - 1);
                if (c + 1 < size_t(kColumns)) stack.push_back(at + 1);
            }
        }
        EXPECT_GE(groups, 2) << "one block of bricks";
    }
}

TEST_F(GeneratedLevels, LateLevelsAreHarderThanEarlyOnes) {
    // Hits needed to clear a level, and the top speed, over the first and last five.
    auto hits = [](const LevelRecord& r) {
        // A present brick costs at least one hit, even with strength 0: strengths 1, 3 and 0 give
        // 1 + 3 + 1 = 5. Walls add nothing, as they need not be cleared.
        int sum = 0;
        for (const Brick& b : r.bricks)
            if (b.present && b.strength < 100) sum += std::max<int>(b.strength, 1);
        return sum;
    };
    double earlyHits = 0, lateHits = 0, earlySpeed = 0, lateSpeed = 0;
    const size_t n = levels_.size();
    // The late levels are taken from the end backwards: with 40 levels, indexes 39 down to 35. The
    // two groups stay apart as long as there are at least ten levels.
    for (size_t i = 0; i < 5; ++i) {
        earlyHits += hits(levels_[i].record);
        lateHits += hits(levels_[n - 1 - i].record);
        earlySpeed += levels_[i].record.maxBallSpeed;
        lateSpeed += levels_[n - 1 - i].record.maxBallSpeed;
    }
    EXPECT_GT(lateHits, 2 * earlyHits);
    // Both are sums over five levels, so the late average must be more than 2 above the early one:
    // an early sum of 27.5 asks for more than 37.5.
    EXPECT_GT(lateSpeed, earlySpeed + 5 * 2.0);
}

TEST_F(GeneratedLevels, SameBytesOnEveryRun) {
    const fs::path again = TempDir("again");
    ASSERT_TRUE(GenerateLevels(again.string(), kSources.string()));
    int files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(out_)) {
        if (!e.is_regular_file()) continue;
        // The same relative path in the second folder. A file missing there reads as empty and so
        // differs from any twin with content.
        const fs::path twin = again / fs::relative(e.path(), out_);
        EXPECT_EQ(ReadFile(e.path()), ReadFile(twin)) << twin;
        ++files;
    }
    // One map for each level and tazzle.ini: 40 levels make 41 files. This also catches an empty
    // output folder, for which the loop would compare nothing.
    EXPECT_EQ(files, int(levels_.size()) + 1);
    fs::remove_all(again);
}

// One source folder that the generator must refuse. An empty order or sourceName means that this
// file is not written at all.
struct BadTree {
    const char* what;
    std::string order;       // order.txt, or none when empty
    std::string sourceName;  // one source file of the folder
    std::string source;
    std::string message;  // expected on stderr, after the folder's path
};

class GenerateLevelsFails : public testing::TestWithParam<BadTree> {};

TEST_P(GenerateLevelsFails, AndSaysWhere) {
    const BadTree& c = GetParam();
    const fs::path src = TempDir("src");
    const fs::path out = TempDir("bad");
    if (!c.order.empty()) std::ofstream(src / "order.txt") << c.order;
    if (!c.sourceName.empty()) std::ofstream(src / c.sourceName) << c.source;
    // The capture has to start before the call and ends when the text is fetched. The checks do
    // not abort the test, so the folders are removed even after a failure.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(GenerateLevels(out.string(), src.string()));
    const std::string err = testing::internal::GetCapturedStderr();
    // The message follows the folder's path directly, which is why the table's entries begin with
    // "/" for a file in it or ":" for the folder itself.
    EXPECT_NE(err.find(src.string() + c.message), std::string::npos) << err;
    // A refused source folder must not leave an ini file that lists levels.
    EXPECT_FALSE(fs::exists(out / "tazzle.ini"));
    fs::remove_all(src);
    fs::remove_all(out);
}

// A valid source, so that in the cases using it the error can only come from order.txt.
const std::string kGood =
    "name = a\nisland = island1.bmp\nmusic = level1.ogg\n"
    "gravity = 0.03\nmaxspeed = 6\nspeedstep = 0.4\ngrid:\n..r............\n";

const BadTree kBadTrees[] = {
    {"bad source", "", "03.lvl", "name = a\ngrid:\n..Q............\n",
     "/03.lvl:3: unknown brick code 'Q'"},
    {"order names a missing source", "01.lvl\n# comment\n\n02.lvl\n", "01.lvl", kGood,
     "/02.lvl: cannot open the file"},
    {"order leaves the folder", "01.lvl\n../01.lvl\n", "01.lvl", kGood,
     "/order.txt:2: expected a .lvl file name of this folder, not '../01.lvl'"},
    {"order with a path", "sub/01.lvl\n", "01.lvl", kGood,
     "/order.txt:1: expected a .lvl file name of this folder, not 'sub/01.lvl'"},
    {"order with equals", "a=b.lvl\n", "01.lvl", kGood,
     "/order.txt:1: expected a .lvl file name of this folder, not 'a=b.lvl'"},
    {"no sources", "", "readme.txt", "", ": no level sources"},
};

INSTANTIATE_TEST_SUITE_P(Table, GenerateLevelsFails, testing::ValuesIn(kBadTrees),
                         [](const testing::TestParamInfo<BadTree>& param) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so "bad
                             // source" becomes "bad_source". Two entries must not end up with the
                             // same name, as names within a suite have to be unique.
                             for (char c : std::string(param.param.what))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The whole generated tree, when the build made one or TAZZLE_DATA_DIR names it.
fs::path DataTree() {
    // A tree made by the build wins over the environment variable. The variable's folder is not
    // checked here, so a wrong path fails the tests instead of skipping them.
    const fs::path built(TAZZLE_BINARY_DIR);
    if (fs::exists(built / "data.stamp")) return built;
    if (const char* env = std::getenv("TAZZLE_DATA_DIR")) return env;
    return {};
}

TEST(GeneratedTree, MapsNameExistingIslandsAndTracks) {
    const fs::path root = DataTree();
    if (root.empty()) GTEST_SKIP() << "no generated data tree";
    const std::string ini = ReadFile(root / "tazzle.ini");
    std::string count;
    ASSERT_TRUE(IniValue(ini, "DATA", "levelcount", &count));
    // atoi gives 0 for text that is not a number, so a broken count fails here instead of leaving
    // the loop with nothing to check.
    ASSERT_GE(std::atoi(count.c_str()), 40);
    for (int n = 1; n <= std::atoi(count.c_str()); ++n) {
        std::string mapName, error;
        ASSERT_TRUE(IniValue(ini, "LEVELS", "L" + std::to_string(n), &mapName));
        LevelRecord r;
        ASSERT_TRUE(
            levelsource::ReadMapFile((root / "data/levels/maps" / mapName).string(), &r, &error))
            << error;
        // The game swaps the last three characters of the island's path for "bmp".
        std::string island = MapName(r.islandName);
        // "island1.jpg" would become "island1.bmp". The name needs at least three characters, or
        // the unsigned subtraction wraps and replace throws.
        island.replace(island.size() - 3, 3, "bmp");
        // A folder of that name does not pass, while a link to a regular file does.
        EXPECT_TRUE(fs::is_regular_file(root / "data/levels/islands" / island)) << island;
        EXPECT_TRUE(fs::is_regular_file(root / "data/audio" / MapName(r.musicName)))
            << MapName(r.musicName);
    }
}

TEST(GeneratedTree, HelpPageShowsItsPictures) {
    const fs::path root = DataTree();
    if (root.empty()) GTEST_SKIP() << "no generated data tree";
    const fs::path dir = root / "data/help/english";
    const std::string page = ReadFile(dir / "index.html");
    ASSERT_FALSE(page.empty());
    // The closing tag shows that the page was written to its end.
    EXPECT_NE(page.find("</html>"), std::string::npos);
    int pictures = 0;
    for (size_t at = page.find("src=\""); at != std::string::npos;
         at = page.find("src=\"", at + 1)) {
        // 5 is the length of src=" with its quote. For src="a.png" found at 100 the name starts at
        // 105, the closing quote is at 110, and 5 characters are taken.
        const size_t start = at + 5;
        const std::string name = page.substr(start, page.find('"', start) - start);
        // Without a slash the name can only mean a file beside the page, so the help works from
        // its own folder.
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
        const std::string png = ReadFile(dir / name);
        // The first four bytes of the PNG signature. A missing picture reads as empty and fails
        // here too.
        EXPECT_EQ(png.rfind("\x89PNG", 0), 0u) << name;
        // References are counted, so a picture shown twice adds two.
        ++pictures;
    }
    // Fourteen capsules and twelve plates at least, besides bricks and fruit.
    EXPECT_GE(pictures, 26);
}

}  // namespace
