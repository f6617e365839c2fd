/*
 * Runs the high score screen against scripted key presses, clicks and window closes, and checks
 * the name, the table, the saved file and the drawn frames. Input is queued before the blocking
 * RunHighScoreScreen call, at times counted from start, so a test that runs the screen again first
 * moves start to the present. A score that enters the table opens name entry, while -1 only shows
 * the table. ResetHighScores gives each run a known table in which 50 comes first, which is why
 * the name is looked up at entry 0.
 */
#include "game/screens/highscorescreen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/screens/highscoretable.h"
#include "tests/screens/screenfixture.h"

namespace {

namespace hl = plat::headless;
using plat::Key;

// The opening of the screen is over well before this.
constexpr uint32_t kTypingStart = 3000;

// Reads the name from the start of a 260-byte record up to its zero byte, so position 1 would
// begin at byte 260. A missing file or one of the wrong size gives a text that differs from every
// expected name, including the empty one.
std::string SavedName(const ProgramDir& dir, int position) {
    const std::vector<unsigned char> bytes = dir.Read("highscores.raw");
    if (bytes.size() != 9 * sizeof(HighScoreEntry)) return "<no file>";
    return std::string(reinterpret_cast<const char*>(bytes.data()) + 260 * position);
}

class NameEntry : public ScreenTest {};

TEST_F(NameEntry, TypedKeysMakeAtMostThreeCharacters) {
    struct Case {
        const char* what;
        std::vector<Key> keys;  // tapped 400 ms apart, then Return
        const char* name;
    };
    const Case cases[] = {
        {"three letters", {Key::T, Key::O, Key::M}, "TOM"},
        // Nothing of the previous player's name comes back.
        {"backspace before any letter", {Key::Backspace}, " "},
        {"the fourth replaces the third", {Key::A, Key::B, Key::C, Key::D}, "ABD"},
        {"backspace leaves a space behind", {Key::A, Key::B, Key::Backspace, Key::C}, "AC "},
        {"space and letters", {Key::Space, Key::X}, " X"},
        {"digits are not typed", {Key::Num1, Key::Z}, "Z"},
        {"backspace first", {Key::Backspace, Key::Q}, "Q"},
        {"nothing typed", {}, ""},
    };
    for (const Case& c : cases) {
        ResetHighScores();
        uint32_t t = kTypingStart;
        for (Key key : c.keys) {
            // With three keys the taps fall at 3000, 3400 and 3800, and Return at 4200.
            Tap(t, key);
            t += 400;
        }
        Tap(t, Key::Return);
        EXPECT_TRUE(RunHighScoreScreen(50)) << c.what;
        EXPECT_STREQ(highScoreTable.GetEntry(0)->name, c.name) << c.what;
        EXPECT_EQ(SavedName(dir, 0), c.name) << c.what;
        start = hl::Now();
    }
}

// Both keys go down at the same moment, and the letter later in the alphabet wins, not the one
// queued last. C stays down 100 ms longer than K and still adds nothing to the name.
TEST_F(NameEntry, TwoLettersHeldTogetherGiveTheLaterOne) {
    ResetHighScores();
    hl::AddKey(start + kTypingStart, Key::K, true);
    hl::AddKey(start + kTypingStart, Key::C, true);
    hl::AddKey(start + kTypingStart + 200, Key::K, false);
    hl::AddKey(start + kTypingStart + 300, Key::C, false);
    Tap(kTypingStart + 600, Key::Return);
    ASSERT_TRUE(RunHighScoreScreen(50));
    EXPECT_STREQ(highScoreTable.GetEntry(0)->name, "K");
}

// Return and A go down together after J: Return wins, so A reaches neither the table nor the file.
TEST_F(NameEntry, ReturnWithALetterHeldSavesAtOnce) {
    ResetHighScores();
    Tap(kTypingStart, Key::J);
    hl::AddKey(start + kTypingStart + 400, Key::Return, true);
    hl::AddKey(start + kTypingStart + 400, Key::A, true);
    hl::AddKey(start + kTypingStart + 600, Key::A, false);
    hl::AddKey(start + kTypingStart + 600, Key::Return, false);
    ASSERT_TRUE(RunHighScoreScreen(50));
    EXPECT_STREQ(highScoreTable.GetEntry(0)->name, "J");
    EXPECT_EQ(SavedName(dir, 0), "J");
}

// The table keeps nine places: the new 9 joins the one already there, 8 to 2 move down a place and
// the former last score drops out.
TEST_F(NameEntry, TheNewScoreShiftsTheTableEvenWithoutAName) {
    ResetHighScores();
    Tap(kTypingStart, Key::Return);
    ASSERT_TRUE(RunHighScoreScreen(9));
    std::vector<int32_t> scores;
    for (int i = 0; i < 9; ++i) scores.push_back(highScoreTable.GetEntry(i)->score);
    EXPECT_EQ(scores, (std::vector<int32_t>{9, 9, 8, 7, 6, 5, 4, 3, 2}));
    EXPECT_STREQ(highScoreTable.GetEntry(1)->name, "");
}

// Single-coloured character pictures let one pixel tell whether a character is drawn, and in which
// set: lime for rank and score, red for the name being entered. A is tapped early so that it shows
// in the first capture, and Return late so that the loop outlasts the last one.
TEST_F(NameEntry, TheNewRankAndScoreBlinkWhileTheNameStays) {
    ASSERT_TRUE(dir.Convert("-size 800x600 xc:black", "data/general/ENGLISH/menu/highscores.bmp"));
    ASSERT_TRUE(dir.Convert("-size 300x100 xc:lime", "data/sprites/policeoff.bmp"));
    ASSERT_TRUE(dir.Convert("-size 300x100 xc:red", "data/sprites/policeon.bmp"));
    ResetHighScores();
    Tap(500, Key::A);
    Tap(30000, Key::Return);
    // Loop frame k comes after the 31 opening frames; the counter counts 1, 2, ... 70,
    // then 0 again: shown below 35, so 35 frames shown and 36 hidden.
    struct Capture {
        int loopFrame;
        bool shown;
    };
    // Each pair straddles a change: the counter reads 34 and 35, then 70 and 0, then 34 and 35
    // again.
    const Capture captures[] = {
        {34, true}, {35, false}, {70, false}, {71, true}, {105, true}, {106, false},
    };
    for (const Capture& c : captures) {
        // Captures go by the running frame total, so they are set before the screen presents
        // anything.
        hl::CaptureFrameNumber(Frames() + 31 + c.loopFrame,
                               dir.Path("frame" + std::to_string(c.loopFrame) + ".png").string());
    }
    ASSERT_TRUE(RunHighScoreScreen(50));
    ASSERT_STREQ(highScoreTable.GetEntry(0)->name, "A");
    for (const Capture& c : captures) {
        const std::string png = dir.Path("frame" + std::to_string(c.loopFrame) + ".png").string();
        const std::string lit = c.shown ? "00FF00" : "000000";
        EXPECT_EQ(PixelOf(png, 478, 275), lit) << "rank, frame " << c.loopFrame;
        EXPECT_EQ(PixelOf(png, 595, 275), lit) << "score, frame " << c.loopFrame;
        EXPECT_EQ(PixelOf(png, 525, 275), "FF0000") << "name, frame " << c.loopFrame;
        // The rows below keep their numbers.
        EXPECT_EQ(PixelOf(png, 595, 275 + 31), "00FF00") << "next row, frame " << c.loopFrame;
    }
}

// A refused score returns false before a frame is presented or the file written.
TEST_F(NameEntry, AScoreThatDoesNotEnterShowsNothing) {
    ResetHighScores();
    const uint64_t before = Frames();
    EXPECT_FALSE(RunHighScoreScreen(1));
    EXPECT_EQ(Frames(), before);
    EXPECT_FALSE(dir.Exists("highscores.raw"));
}

// Closing the window ends the entry as Return does: the result is true and the typed letter is
// kept.
TEST_F(NameEntry, ClosingTheWindowKeepsAndSavesTheEntry) {
    ResetHighScores();
    Tap(kTypingStart, Key::E);
    hl::AddClose(start + kTypingStart + 600);
    ASSERT_TRUE(RunHighScoreScreen(50));
    EXPECT_TRUE(gameScreen->IsQuitRequested());
    EXPECT_EQ(SavedName(dir, 0), "E");
}

class ViewMode : public ScreenTest {};

TEST_F(ViewMode, EndsByItselfAfter1700Frames) {
    ResetHighScores();
    const uint64_t before = Frames();
    ASSERT_TRUE(RunHighScoreScreen(-1));
    // 31 opening frames, then the loop leaves in its 1700th frame before drawing it.
    EXPECT_EQ(Frames() - before, 31u + 1699u);
    // Resetting the table writes no file, so this one comes from the viewing itself.
    EXPECT_TRUE(dir.Exists("highscores.raw"));
}

TEST_F(ViewMode, EndsOnBackOrWhenTheWindowCloses) {
    ASSERT_TRUE(dir.Convert("-size 88x46 xc:orange", "data/general/ENGLISH/menu/backhson.bmp"));
    ResetHighScores();
    uint64_t before = Frames();
    Click(1000, 300, 510);
    ASSERT_TRUE(RunHighScoreScreen(-1));
    // Far below the 1730 frames of a run that times out, so the click must have ended it.
    EXPECT_LT(Frames() - before, 200u);

    start = hl::Now();
    before = Frames();
    hl::AddClose(start + 1000);
    ASSERT_TRUE(RunHighScoreScreen(-1));
    EXPECT_LT(Frames() - before, 200u);
}

}  // namespace
