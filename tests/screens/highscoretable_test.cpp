#include "game/screens/highscoretable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/shell/programdir.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Goes by Count(), so comparing the result checks the table's length as well as its order.
std::vector<int32_t> Scores() {
    std::vector<int32_t> scores;
    for (int32_t i = 0; i < highScoreTable.Count(); ++i) {
        scores.push_back(highScoreTable.GetEntry(i)->score);
    }
    return scores;
}

TEST(HighScoreTable, DefaultsHoldNineToOneWithThreeLetterNames) {
    ResetHighScores();
    EXPECT_EQ(Scores(), (std::vector<int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    for (int32_t i = 0; i < 9; ++i) {
        const HighScoreEntry* e = highScoreTable.GetEntry(i);
        ASSERT_EQ(std::strlen(e->name), 3u);
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(e->name[k] >= 'A' && e->name[k] <= 'Z');
    }
    EXPECT_EQ(highScoreTable.GetEntry(-1), nullptr);
    EXPECT_EQ(highScoreTable.GetEntry(9), nullptr);
}

// A score must beat an entry to go above it. A 2 passes only the last 1 and lands at position 8
// below the old 2; a 1 would come tenth, so it gets -1 and changes nothing.
TEST(HighScoreTable, InsertPlacesBelowEqualScoresAndDropsTheLast) {
    struct Case {
        int32_t score;
        int32_t position;
        std::vector<int32_t> after;
    };
    const Case cases[] = {
        {9, 1, {9, 9, 8, 7, 6, 5, 4, 3, 2}},
        {10, 0, {10, 9, 8, 7, 6, 5, 4, 3, 2}},
        {2, 8, {9, 8, 7, 6, 5, 4, 3, 2, 2}},
        {1, -1, {9, 8, 7, 6, 5, 4, 3, 2, 1}},  // equal to the last: no entry
        {0, -1, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {-7, -1, {9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {5000, 0, {5000, 9, 8, 7, 6, 5, 4, 3, 2}},
    };
    for (const Case& c : cases) {
        ResetHighScores();
        EXPECT_EQ(highScoreTable.Insert("NEW", c.score), c.position) << c.score;
        EXPECT_EQ(Scores(), c.after) << c.score;
        if (c.position >= 0) {
            EXPECT_STREQ(highScoreTable.GetEntry(c.position)->name, "NEW");
        }
    }
}

TEST(HighScoreTable, NamesAreCutAndZeroFilled) {
    // Asking for 1 still gives three entries, so 3 is the first position off the end in the calls
    // below.
    highScoreTable.Allocate(1);
    EXPECT_EQ(highScoreTable.Count(), 3);
    const std::string longName(400, 'Q');
    ASSERT_EQ(highScoreTable.Insert(longName.c_str(), 5), 0);
    const HighScoreEntry* e = highScoreTable.GetEntry(0);
    EXPECT_EQ(std::strlen(e->name), kHighScoreNameSize - 1);
    highScoreTable.SetName(0, "AB");
    EXPECT_STREQ(e->name, "AB");
    // The 400 Qs filled the whole field before, so any byte not cleared after "AB" would still
    // hold a Q.
    for (size_t i = 2; i < kHighScoreNameSize; ++i) ASSERT_EQ(e->name[i], '\0');
    highScoreTable.SetName(3, "XYZ");  // off the table: ignored
    highScoreTable.SetName(-1, "XYZ");
}

class HighScoreFile : public testing::Test {
  protected:
    // A valid file whose scores are 90, 80, ... 10 and names "N1" .. "N9".
    static Bytes ValidFile() {
        Bytes bytes(9 * sizeof(HighScoreEntry), 0);
        for (int i = 0; i < 9; ++i) {
            // Starts zeroed, so the bytes behind the short name are NULs, as they are in a table
            // entry.
            HighScoreEntry e{};
            std::snprintf(e.name, sizeof e.name, "N%d", i + 1);
            e.score = 90 - 10 * i;
            std::memcpy(bytes.data() + i * sizeof e, &e, sizeof e);
        }
        return bytes;
    }
    ProgramDir dir;
};

TEST_F(HighScoreFile, SavesNineEntriesAndReadsThemBack) {
    ResetHighScores();
    highScoreTable.Insert("ABC", 77);
    ASSERT_TRUE(highScoreTable.SaveFile());
    const Bytes saved = dir.Read("highscores.raw");
    // Nine records of 260 bytes: 256 for the name, then a four-byte score. Byte 256 is the low
    // byte of the first score, enough to hold 77.
    ASSERT_EQ(saved.size(), 2340u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved.data())), "ABC");
    EXPECT_EQ(saved[256], 77);

    // Wipes the 77 from memory, so that it can only come back from the file.
    ResetHighScores();
    highScoreTable.LoadFile(9);
    EXPECT_STREQ(highScoreTable.GetEntry(0)->name, "ABC");
    EXPECT_EQ(Scores(), (std::vector<int32_t>{77, 9, 8, 7, 6, 5, 4, 3, 2}));
}

// A table of its own (the player's own levels') reads and writes its own file, and the
// main one is back afterwards.
TEST_F(HighScoreFile, ATableOfItsOwnNeverTouchesTheMainOne) {
    dir.Write("highscores.raw", ValidFile());
    highScoreTable.UseFile("mine.raw");
    ResetHighScores();
    highScoreTable.LoadFile(9);
    EXPECT_EQ(Scores(), (std::vector<int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    highScoreTable.Insert("OWN", 50);
    ASSERT_TRUE(highScoreTable.SaveFile());
    EXPECT_EQ(dir.Read("highscores.raw"), ValidFile());
    EXPECT_EQ(dir.Read("mine.raw").size(), 2340u);

    highScoreTable.UseFile(nullptr);
    ResetHighScores();
    highScoreTable.LoadFile(9);
    EXPECT_EQ(Scores(), (std::vector<int32_t>{90, 80, 70, 60, 50, 40, 30, 20, 10}));
    highScoreTable.UseFile("mine.raw");
    highScoreTable.LoadFile(9);
    EXPECT_STREQ(highScoreTable.GetEntry(0)->name, "OWN");
    highScoreTable.UseFile(nullptr);
}

// The file's scores are all 10 or more and the defaults below 10, so each row shows its source:
// after loading 4, rows 0 to 3 come from the file and 5 to 1 remain.
TEST_F(HighScoreFile, ReadsOverTheFirstEntriesOnly) {
    dir.Write("highscores.raw", ValidFile());
    ResetHighScores();
    highScoreTable.LoadFile(4);
    EXPECT_EQ(Scores(), (std::vector<int32_t>{90, 80, 70, 60, 5, 4, 3, 2, 1}));
    highScoreTable.LoadFile(0);  // 0 or too many: all of them
    EXPECT_EQ(Scores(), (std::vector<int32_t>{90, 80, 70, 60, 50, 40, 30, 20, 10}));
}

TEST_F(HighScoreFile, ABadFileCountsAsMissing) {
    struct Case {
        const char* what;
        Bytes content;
    };
    Bytes unterminated = ValidFile();
    // Fills the fourth name completely, leaving no NUL. The three records before it are good, so
    // this also shows that nothing is taken over from a file that is bad further on.
    std::memset(unterminated.data() + 3 * 260, 'X', 256);
    Bytes shorter = ValidFile();
    shorter.resize(8 * 260);
    Bytes shorterByAByte = ValidFile();
    shorterByAByte.pop_back();
    Bytes longer = ValidFile();
    longer.resize(10 * 260);
    const Case cases[] = {
        {"empty", {}},
        {"short by an entry", shorter},
        {"short by a byte", shorterByAByte},
        {"an entry too long", longer},
        {"a name without its NUL", unterminated},
    };
    for (const Case& c : cases) {
        dir.Write("highscores.raw", c.content);
        // Puts the defaults in place first; they must survive the load unchanged.
        ResetHighScores();
        highScoreTable.LoadFile(9);
        EXPECT_EQ(Scores(), (std::vector<int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1})) << c.what;
    }
    std::filesystem::remove(dir.Path("highscores.raw"));
    ResetHighScores();
    highScoreTable.LoadFile(9);
    EXPECT_EQ(Scores(), (std::vector<int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1})) << "missing";
}

// A refused file goes aside before the defaults are saved over it, each to a name of
// its own; an empty file holds nothing to keep and stays.
TEST_F(HighScoreFile, ADamagedFileIsKeptAsideNeverOverAnEarlierOne) {
    Bytes unterminated = ValidFile();
    std::memset(unterminated.data() + 3 * 260, 'X', 256);
    Bytes shorter = ValidFile();
    shorter.resize(8 * 260);
    Bytes longer = ValidFile();
    longer.resize(10 * 260);
    const struct {
        Bytes content;
        const char* keptAs;
    } cases[] = {
        {shorter, "highscores.raw.damaged"},
        {unterminated, "highscores.raw.damaged.1"},
        {longer, "highscores.raw.damaged.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keptAs);
        dir.Write("highscores.raw", c.content);
        testing::internal::CaptureStderr();
        ResetHighScores();
        highScoreTable.LoadFile(9);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Scores(), (std::vector<int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
        EXPECT_FALSE(dir.Exists("highscores.raw"));
        EXPECT_EQ(dir.Read(c.keptAs), c.content);
        EXPECT_NE(said.find(dir.Path(c.keptAs).string()), std::string::npos) << said;
        ASSERT_TRUE(highScoreTable.SaveFile());
    }
    EXPECT_EQ(dir.Read("highscores.raw.damaged"), shorter);
    EXPECT_EQ(dir.Read("highscores.raw").size(), 9u * 260u);

    dir.Write("highscores.raw", {});
    ResetHighScores();
    highScoreTable.LoadFile(9);
    EXPECT_TRUE(dir.Exists("highscores.raw"));
    EXPECT_FALSE(dir.Exists("highscores.raw.damaged.3"));
}

// Another copy of the game saves its score between this one's start and its save: both
// scores stay. The table written is what the file held then with this run's own entry put
// in, and the entry's position follows it; a table made afresh (the options' reset)
// replaces the file as it is.
TEST_F(HighScoreFile, ASaveKeepsWhatAnotherCopySavedMeanwhile) {
    dir.Write("highscores.raw", ValidFile());
    ResetHighScores();
    highScoreTable.LoadFile(9);
    int32_t mine = highScoreTable.Insert("MIN", 55);
    ASSERT_EQ(mine, 4);

    // Meanwhile: 85 by another copy, which took 80's place and pushed 10 off.
    HighScoreTable other;
    other.Allocate(9);
    other.LoadFile(9);
    ASSERT_EQ(other.Insert("OTH", 85), 1);
    ASSERT_TRUE(other.SaveFile());

    ASSERT_TRUE(highScoreTable.SaveFile(&mine));
    EXPECT_EQ(mine, 5);
    EXPECT_EQ(Scores(), (std::vector<int32_t>{90, 85, 80, 70, 60, 55, 50, 40, 30}));
    EXPECT_STREQ(highScoreTable.GetEntry(1)->name, "OTH");
    EXPECT_STREQ(highScoreTable.GetEntry(5)->name, "MIN");
    ResetHighScores();
    highScoreTable.LoadFile(9);
    EXPECT_EQ(Scores(), (std::vector<int32_t>{90, 85, 80, 70, 60, 55, 50, 40, 30}));

    // Saved again with nothing new, the table is what the file holds.
    other.Allocate(9);
    other.LoadFile(9);
    other.Insert("TOP", 99);
    ASSERT_TRUE(other.SaveFile());
    ASSERT_TRUE(highScoreTable.SaveFile());
    EXPECT_EQ(highScoreTable.GetEntry(0)->score, 99);

    // An own entry pushed off the table meanwhile has no place.
    mine = highScoreTable.Insert("LOW", 41);
    ASSERT_EQ(mine, 8);
    other.Allocate(9);
    other.LoadFile(9);
    other.Insert("NEW", 45);
    ASSERT_TRUE(other.SaveFile());
    ASSERT_TRUE(highScoreTable.SaveFile(&mine));
    EXPECT_EQ(mine, -1);
    EXPECT_EQ(Scores(), (std::vector<int32_t>{99, 90, 85, 80, 70, 60, 55, 50, 45}));

    ResetHighScores();
    ASSERT_TRUE(highScoreTable.SaveFile());
    highScoreTable.LoadFile(9);
    EXPECT_EQ(Scores(), (std::vector<int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
}

// A file there that cannot be read is said with the reason, left where it is, and never
// written over: only a file read and refused goes aside.
TEST_F(HighScoreFile, AFileThatCannotBeReadIsSaidAndLeftAlone) {
    std::filesystem::create_directory(dir.Path("highscores.raw"));
    std::ofstream(dir.Path("highscores.raw") / "inside") << "kept";
    testing::internal::CaptureStderr();
    ResetHighScores();
    highScoreTable.LoadFile(9);
    highScoreTable.Insert("ABC", 50);
    EXPECT_FALSE(highScoreTable.SaveFile());
    EXPECT_FALSE(highScoreTable.SaveFile());
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string path = dir.Path("highscores.raw").string();
    EXPECT_NE(said.find("tazzlewick: cannot read " + path + ": not a regular file\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("damaged"), std::string::npos) << said;
    // Each is said once a run.
    EXPECT_EQ(said.find("cannot read", said.find("cannot read") + 1), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path("highscores.raw")));
    EXPECT_FALSE(dir.Exists("highscores.raw.damaged"));
    EXPECT_EQ(Scores(), (std::vector<int32_t>{50, 9, 8, 7, 6, 5, 4, 3, 2}));
}

// A table that was never allocated has no rows. Insert still answers 0 here, so its result alone
// does not prove that an entry was stored.
TEST_F(HighScoreFile, AnEmptyTableWritesNothing) {
    HighScoreTable empty;
    EXPECT_EQ(empty.Insert("A", 5), 0);  // nothing stored
    EXPECT_EQ(empty.GetEntry(0), nullptr);
    EXPECT_FALSE(empty.SaveFile());
    EXPECT_FALSE(dir.Exists("highscores.raw"));
}

}  // namespace
