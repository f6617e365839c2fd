// Whole sessions of the game through tazzlewick-runner, each on a fresh copy of the
// generated data tree: the files the game writes, the messages it shows, and what
// chosen frames show.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/toolkit/digitglyphs.h"
#include "tests/e2e/runner_session.h"

namespace fs = std::filesystem;

namespace {

using runner_session::DataDir;
using runner_session::KeyedDifferences;
using runner_session::Picture;
using runner_session::ReadPicture;
using runner_session::ReadText;
using runner_session::RunResult;

// Pixels of the frame in (x, y)-(x + w, y + h) more than a step or two away from the
// picture's same rectangle: JPEG decoders may round a step apart.
int FarPixels(const Picture& frame, const Picture& picture, int x, int y, int w, int h) {
    int far = 0;
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            const uint16_t a = picture.At(i, j);
            const uint16_t b = frame.At(i, j);
            const int dr = std::abs((a >> 11) - (b >> 11));
            const int dg = std::abs(((a >> 5) & 63) - ((b >> 5) & 63));
            const int db = std::abs((a & 31) - (b & 31));
            if (dr > 2 || dg > 4 || db > 2) ++far;
        }
    }
    return far;
}

// Whether value shows right-aligned at (rightX, topY), as the game draws numbers.
int NumberDifferences(const Picture& frame, const Picture& sheet, int value, int rightX, int topY) {
    const std::string text = std::to_string(value);
    int differences = 0;
    int x = rightX;
    for (auto c = text.rbegin(); c != text.rend(); ++c) {
        const DigitGlyph& glyph = kDigitStrip[*c - '0'];
        x -= glyph.x2 - glyph.x1;
        differences += KeyedDifferences(frame, x, topY, sheet, glyph.x1 + kStripX, kStripTop,
                                        glyph.x2 - glyph.x1, kStripBottom - kStripTop);
    }
    return differences;
}

// Every picture a session shows; a run without one of them gives messages.
constexpr const char* kPicturesUsed[] = {
    "data/general/curseur.bmp",
    "data/general/ENGLISH/menu/menuplayoff.bmp",
    "data/general/ENGLISH/menu/playon.bmp",
    "data/general/ENGLISH/menu/optionson.bmp",
    "data/general/ENGLISH/menu/quiton.bmp",
    "data/general/ENGLISH/menu/optionsoff.bmp",
    "data/general/ENGLISH/menu/backon.bmp",
    "data/general/ENGLISH/menu/resetscore.bmp",
    "data/general/ENGLISH/menu/highscores.bmp",
    "data/general/ENGLISH/menu/backhson.bmp",
    "data/general/ENGLISH/end.jpg",
    "data/sprites/bigplanche.bmp",
    "data/sprites/lefton.bmp",
    "data/sprites/righton.bmp",
    "data/sprites/vlefton.bmp",
    "data/sprites/vrighton.bmp",
    "data/sprites/sleft.bmp",
    "data/sprites/sright.bmp",
    "data/sprites/progress.bmp",
    "data/sprites/policeoff.bmp",
    "data/sprites/policeon.bmp",
    "data/sprites/singeA.bmp",
    "data/sprites/balle.bmp",
    "data/sprites/evilball.bmp",
    "data/sprites/explosion.bmp",
    "data/sprites/win.bmp",
    "data/sprites/lose.bmp",
    "data/sprites/batteur.bmp",
    "data/sprites/batteS.bmp",
    "data/sprites/batteM.bmp",
    "data/sprites/batteL.bmp",
    "data/sprites/gunbat.bmp",
    "data/sprites/gunshoot.bmp",
    "data/levels/islands/bpanel.bmp",
    "data/levels/islands/herbe.bmp",
    "data/levels/islands/beach.bmp",
    "data/levels/bricks/planche1.bmp",
    "data/levels/bricks/planche2.bmp",
    "data/levels/bricks/planche3.bmp",
    "data/levels/bricks/planche4.bmp",
    "data/levels/bricks/planche5.bmp",
    "data/go/gameover.bmp",
    "data/go/go1.bmp",
    "data/go/go2.bmp",
    "data/go/go3.bmp",
    "data/go/go4.bmp",
    "data/go/go5.bmp",
    "data/go/go6.bmp",
};

class RunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path data = DataDir();
        if (data.empty())
            GTEST_SKIP() << "no generated data tree (build it, or set TAZZLE_DATA_DIR)";
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        root_ = fs::temp_directory_path() / ("tazzle-e2e-" + std::to_string(getpid())) / name;
        fs::remove_all(root_);
        program_ = root_ / "program";
        runner_session::CopyDataTree(data, program_);
        // Until the generator writes every picture, whole sessions cannot be judged.
        for (const char* picture : kPicturesUsed) {
            if (!fs::exists(program_ / picture)) {
                GTEST_SKIP() << "the data tree has no " << picture << " yet";
            }
        }
        ASSERT_TRUE(ReadPicture(program_ / "data/sprites/bigplanche.bmp", &sheet_));
    }

    void TearDown() override {
        if (root_.empty() || HasFailure()) return;
        fs::remove_all(root_);
        std::error_code ec;
        fs::remove(root_.parent_path(), ec);  // only once the last test's folder is gone
    }

    RunResult Run(const std::string& script, uint32_t until = 0) {
        return runner_session::RunRunner(program_, root_, script, until);
    }

    Picture Shot(const std::string& name) {
        Picture picture;
        EXPECT_TRUE(ReadPicture(root_ / "shots" / (name + ".png"), &picture)) << name;
        return picture;
    }

    Picture DataPicture(const std::string& relative) {
        Picture picture;
        EXPECT_TRUE(ReadPicture(program_ / relative, &picture)) << relative;
        return picture;
    }

    std::vector<unsigned char> FileBytes(const std::string& relative) {
        const std::string text = ReadText(program_ / relative);
        return {text.begin(), text.end()};
    }

    bool Exists(const std::string& relative) { return fs::exists(program_ / relative); }

    void WriteFile(const std::string& relative, const void* data, size_t size) {
        std::ofstream(program_ / relative, std::ios::binary)
            .write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    // Rewrites the settings' level count.
    void SetLevelCount(int count) {
        std::string ini = ReadText(program_ / "tazzle.ini");
        const size_t at = ini.find("levelcount=");
        ASSERT_NE(at, std::string::npos);
        ini.replace(at, ini.find_first_of("\r\n", at) - at, "levelcount=" + std::to_string(count));
        WriteFile("tazzle.ini", ini.data(), ini.size());
    }

    int LevelCount() {
        const std::string ini = ReadText(program_ / "tazzle.ini");
        const size_t at = ini.find("levelcount=");
        return at == std::string::npos ? 0 : std::atoi(ini.c_str() + at + 11);
    }

    // The level selector of the main menu, compared with value drawn over the menu.
    int SelectorDifferences(const Picture& frame, int value) {
        return NumberDifferences(frame, sheet_, value, 424, 313);
    }

    fs::path root_;
    fs::path program_;
    Picture sheet_;
};

void ExpectCleanEnd(const RunResult& run) {
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_GT(run.frames, 0);
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    EXPECT_EQ(run.framesChangedOutsideTheirMarks, 0) << "a window would show stale tiles";
}

int32_t Int32At(const std::vector<unsigned char>& bytes, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

}  // namespace

namespace {

// The dialog's answer decides the two choices written back; without a "dialog" line
// it is Play with the boxes as the files ticked them. A Quit never opens the window.
TEST_F(RunnerTest, StartUpChoicesAreReadAndWrittenBack) {
    const struct {
        const char* dialog;
        int storedWindowed;  // -1: no file
        int storedGamepad;
        unsigned char windowed;
        unsigned char gamepad;
        bool opensWindow;
    } cases[] = {
        {"", -1, -1, 1, 0, true},  // the first start: nothing ticked
        {"", 0, 1, 0, 1, true},    // ticks as read
        {"", 7, 2, 1, 0, true},    // 2 shows "Use gamepad" unticked
        {"0 dialog play fullscreen gamepad\n", -1, -1, 0, 1, true},
        {"0 dialog play\n", 0, 1, 1, 0, true},
        {"0 dialog quit fullscreen gamepad\n", -1, -1, 1, 0, false},
        {"0 dialog quit\n", 0, 2, 0, 2, false},  // Quit writes back what was read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + std::to_string(c.storedWindowed) + " " +
                     std::to_string(c.storedGamepad));
        fs::remove(program_ / "data/fullscreen.stt");
        fs::remove(program_ / "data/gamepad.stt");
        if (c.storedWindowed >= 0) {
            const unsigned char windowed = static_cast<unsigned char>(c.storedWindowed);
            const unsigned char gamepad = static_cast<unsigned char>(c.storedGamepad);
            WriteFile("data/fullscreen.stt", &windowed, 1);
            WriteFile("data/gamepad.stt", &gamepad, 1);
        }
        const RunResult run = Run(c.dialog, 1000);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(FileBytes("data/fullscreen.stt"), std::vector<unsigned char>{c.windowed});
        EXPECT_EQ(FileBytes("data/gamepad.stt"), std::vector<unsigned char>{c.gamepad});
        EXPECT_EQ(run.frames > 0, c.opensWindow);
        EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    }
    // Nothing else is written by a start and a close in the menu.
    EXPECT_FALSE(Exists("al.raw"));
    EXPECT_FALSE(Exists("prefvol.raw"));
    EXPECT_FALSE(Exists("highscores.raw"));
}

// The selector starts at the highest level reached, bounded by the level count, and
// its arrows move within 1 and both bounds. The upper bounds come last, so a
// missing level count shows 0.
TEST_F(RunnerTest, MenuSelectorStaysWithinItsBounds) {
    const std::string ini = ReadText(program_ / "tazzle.ini");
    const size_t at = ini.find("levelcount=");
    ASSERT_NE(at, std::string::npos);
    const size_t lineEnd = ini.find_first_of("\r\n", at);
    const struct {
        int unlocked;            // 0: no "al.raw"
        const char* levelCount;  // the settings line; empty: none
        const char* clicks;
        int shown;
    } cases[] = {
        {0, "levelcount=40", "", 1},
        {0, "levelcount=40", "1200 click 440 320\n", 1},  // up cannot pass 1
        {3, "levelcount=40", "", 3},
        {3, "levelcount=40", "1200 click 440 320\n", 3},
        {3, "levelcount=40", "1200 click 360 320\n", 2},
        {3, "levelcount=40", "1200 click 360 320\n1400 click 360 320\n1600 click 360 320\n", 1},
        {12, "levelcount=10", "", 10},
        {5, "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.unlocked) + " " + c.levelCount + " " + c.clicks);
        fs::remove(program_ / "al.raw");
        if (c.unlocked > 0) WriteFile("al.raw", &c.unlocked, sizeof c.unlocked);
        std::string edited = ini;
        edited.replace(at, lineEnd - at, c.levelCount);
        WriteFile("tazzle.ini", edited.data(), edited.size());
        ExpectCleanEnd(Run(std::string(c.clicks) + "2000 move 10 10\n2500 shot menu\n", 3000));
        const Picture menu = Shot("menu");
        EXPECT_EQ(SelectorDifferences(menu, c.shown), 0);
        EXPECT_GT(SelectorDifferences(menu, c.shown == 3 ? 1 : 3), 0);
    }
}

// A press that begins off Play and is dragged onto it does not start a game.
TEST_F(RunnerTest, APressDraggedOntoPlayDoesNotClickIt) {
    const RunResult run =
        Run("1000 move 250 225\n1000 down\n1100 move 400 225\n1600 up\n"
            "2500 move 10 10\n3000 shot menu\n",
            3500);
    ExpectCleanEnd(run);
    EXPECT_EQ(SelectorDifferences(Shot("menu"), 1), 0);
}

// Moving the mouse by a pixel keeps the attract show away, and so does holding a key;
// left alone, the menu starts it.
TEST_F(RunnerTest, TheMouseAndTheKeysKeepTheAttractShowAway) {
    std::string nudges;
    for (int t = 1000; t <= 12000; t += 4000) {
        nudges += std::to_string(t) + " move " + std::to_string(100 + (t / 4000) % 2) + " 100\n";
    }
    const struct {
        const char* what;
        std::string script;
        bool demo;
    } cases[] = {
        {"a key held", "1000 hold A\n12000 release A\n", false},
        {"one-pixel moves", nudges, false},
        {"nothing", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectCleanEnd(Run(c.script + "10500 shot t\n", 11000));
        const Picture shot = Shot("t");
        EXPECT_EQ(KeyedDifferences(shot, 606, 539, sheet_, 0, 350, 178, 61) == 0, c.demo);
    }
}

// Closing the window in any screen ends that screen, the menu and the program.
TEST_F(RunnerTest, ClosingTheWindowInEveryScreenEndsTheProgram) {
    const struct {
        const char* screen;
        const char* script;
        uint32_t close;
    } cases[] = {
        {"main menu", "", 1500},
        {"options", "1000 click 400 400\n", 2000},
        {"high-score table", "1000 key Space\n", 2000},
        {"level transition", "1000 click 400 225\n", 1300},
        {"game", "1000 click 400 225\n3000 down\n3040 up\n", 5000},
        {"pause", "1000 click 400 225\n3000 key P\n", 4000},
        {"demonstration", "", 10000},
        {"game over", "1000 click 400 225\n1000 hold Escape\n", 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const RunResult run = Run(std::string(c.script) + std::to_string(c.close) + " close\n");
        ExpectCleanEnd(run);
        // Whatever the screen still finishes (a transition, the game's ending) is
        // short; nothing waits for further input.
        EXPECT_GE(run.time, static_cast<long>(c.close));
        EXPECT_LT(run.time, static_cast<long>(c.close) + 4000);
    }
}

// Play, launch and lose every ball: the score enters the table and the typed name
// is saved with it. The name is typed over and over, each time from scratch, so that
// it comes out whole whenever the entry starts; the window closes in the entry.
TEST_F(RunnerTest, LosingEveryBallEntersTheTypedName) {
    std::string script = "1000 click 400 225\n";
    for (int t = 2500; t < 90000; t += 1500) {
        // Launch at the left, then take the bat away to the right.
        script += std::to_string(t) + " move 0 300\n";
        script += std::to_string(t + 100) + " down\n" + std::to_string(t + 140) + " up\n";
        script += std::to_string(t + 750) + " move 790 300\n";
    }
    for (int t = 2500; t < 90000; t += 1000) {
        const char* keys[] = {"Backspace", "Backspace", "Backspace", "T", "O", "M"};
        for (int k = 0; k < 6; ++k) {
            script += std::to_string(t + 60 * k) + " key " + keys[k] + "\n";
        }
    }
    const RunResult run = Run(script, 90000);
    ExpectCleanEnd(run);
    const std::vector<unsigned char> table = FileBytes("highscores.raw");
    ASSERT_EQ(table.size(), 9u * 260u);
    int found = -1;
    for (int i = 0; i < 9; ++i) {
        if (std::memcmp(table.data() + 260 * i, "TOM\0", 4) == 0) found = i;
    }
    ASSERT_GE(found, 0) << "no entry named TOM";
    EXPECT_GT(Int32At(table, 260 * found + 256), 1);
}

// The options screen: the arrows step the volumes within 0..9, Reset writes the
// default table and level 1, and the menu comes back with the selector at 1.
TEST_F(RunnerTest, OptionsArrowsAndReset) {
    ASSERT_GE(LevelCount(), 5);
    const int32_t five = 5;
    WriteFile("al.raw", &five, sizeof five);
    std::vector<unsigned char> table(9 * 260, 0);
    for (int i = 0; i < 9; ++i) {
        std::memcpy(table.data() + 260 * i, "ZZZ", 3);
        const int32_t score = 1000 - i;
        std::memcpy(table.data() + 260 * i + 256, &score, sizeof score);
    }
    WriteFile("highscores.raw", table.data(), table.size());

    const RunResult run =
        Run("1000 shot before\n"
            "1200 click 400 400\n"  // Options
            "2000 click 630 178\n"  // music up, 8 -> 9
            "2300 click 630 178\n"  // and no further
            "2600 click 494 240\n"  // effects down, 5 -> 4
            "3000 click 550 378\n"  // Reset
            "3500 click 396 507\n"  // Back
            "4500 shot after\n",
            5000);
    ExpectCleanEnd(run);
    const std::vector<unsigned char> volumes = FileBytes("prefvol.raw");
    ASSERT_EQ(volumes.size(), 8u);
    EXPECT_EQ(Int32At(volumes, 0), 4);  // effects first
    EXPECT_EQ(Int32At(volumes, 4), 9);
    const std::vector<unsigned char> level = FileBytes("al.raw");
    ASSERT_EQ(level.size(), 4u);
    EXPECT_EQ(Int32At(level, 0), 1);
    const std::vector<unsigned char> reset = FileBytes("highscores.raw");
    ASSERT_EQ(reset.size(), 9u * 260u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(Int32At(reset, 260 * i + 256), 9 - i) << i;
        EXPECT_NE(std::memcmp(reset.data() + 260 * i, "ZZZ", 3), 0) << i;
    }
    EXPECT_EQ(SelectorDifferences(Shot("before"), 5), 0);
    EXPECT_EQ(SelectorDifferences(Shot("after"), 1), 0);
}

// After 8 s without the mouse the demonstration plays, with its caption; the next
// idle spell shows the high-score table.
TEST_F(RunnerTest, AttractShowPlaysTheDemonstrationThenTheTable) {
    std::string script = "9500 shot demo\n";
    for (int t = 30000; t <= 76000; t += 2000)
        script += std::to_string(t) + " shot t" + std::to_string(t) + "\n";
    const RunResult run = Run(script, 80000);
    ExpectCleanEnd(run);
    EXPECT_EQ(KeyedDifferences(Shot("demo"), 606, 539, sheet_, 0, 350, 178, 61), 0);

    const Picture table = DataPicture("data/general/ENGLISH/menu/highscores.bmp");
    int firstTable = 0;
    int lastDemo = 0;
    for (int t = 30000; t <= 76000; t += 2000) {
        const Picture shot = Shot("t" + std::to_string(t));
        if (KeyedDifferences(shot, 606, 539, sheet_, 0, 350, 178, 61) == 0) lastDemo = t;
        if (firstTable == 0 && KeyedDifferences(shot, 300, 0, table, 300, 0, 500, 200) == 0)
            firstTable = t;
    }
    EXPECT_GT(firstTable, 0) << "the table never showed";
    EXPECT_GT(firstTable, lastDemo + 8000) << "the table came before the menu's idle spell";
}

// Escape in the first frame of a game still runs the game's ending: with no score
// the game-over screen follows, and a click returns to the menu.
TEST_F(RunnerTest, EscapeInTheFirstFrameEndsTheGameAtOnce) {
    const RunResult run =
        Run("1000 click 400 225\n"
            "1000 hold Escape\n"
            "4000 shot gameover\n"
            "4100 release Escape\n"
            "4500 click 10 10\n"
            "6000 shot menu\n",
            6500);
    ExpectCleanEnd(run);
    const Picture background = DataPicture("data/go/gameover.bmp");
    EXPECT_EQ(KeyedDifferences(Shot("gameover"), 0, 0, background, 0, 0, 200, 250), 0);
    EXPECT_EQ(SelectorDifferences(Shot("menu"), 1), 0);
    EXPECT_FALSE(Exists("highscores.raw"));  // 0 points never enter the table
    EXPECT_FALSE(Exists("al.raw"));
}

// Up and F4 held together advance one level per pass of the frame loop, each pass
// with the panel closing over 31 frames and opening over 31.
TEST_F(RunnerTest, UpAndF4AdvanceALevelThroughTheTransition) {
    std::string script =
        "1000 click 400 225\n"
        "2500 hold Up\n2500 hold F4\n2540 release F4\n2540 release Up\n";
    for (int t = 2490; t <= 3800; t += 10)
        script += std::to_string(t) + " shot s" + std::to_string(t) + "\n";
    // A keyed window in the panel shows what lies beneath, so that the closed frame
    // over the last frame of level 1 and the one over level 2 tell apart.
    const std::string panelFile = (program_ / "data/levels/islands/bpanel.bmp").string();
    const std::string hole =
        "convert '" + panelFile +
        "' -fill blue -draw 'rectangle 180,40 780,299' -type TrueColor BMP3:'" + panelFile + "'";
    ASSERT_EQ(std::system(hole.c_str()), 0);
    const RunResult run = Run(script, 4000);
    ExpectCleanEnd(run);
    const std::vector<unsigned char> level = FileBytes("al.raw");
    ASSERT_EQ(level.size(), 4u);
    EXPECT_EQ(Int32At(level, 0), 2);

    // Where the panel's upper half stands in each distinct frame: its top at y = offset.
    const Picture panel = DataPicture("data/levels/islands/bpanel.bmp");
    ASSERT_EQ(panel.height, 600);
    auto panelOffset = [&](const Picture& frame) {
        for (int offset = 0; offset >= -290; offset -= 10) {
            int differences = 0;
            for (int y = std::max(0, offset); y < offset + 300 && differences == 0; y += 3) {
                differences += KeyedDifferences(frame, 0, y, panel, 0, y - offset, 800, 1);
            }
            if (differences == 0) return offset;
        }
        return 1;  // no panel
    };
    std::vector<int> offsets;
    std::vector<uint16_t> previous;
    for (int t = 2490; t <= 3800; t += 10) {
        const Picture shot = Shot("s" + std::to_string(t));
        if (shot.pixels == previous) continue;
        previous = shot.pixels;
        const int offset = panelOffset(shot);
        if (offset <= 0) offsets.push_back(offset);
    }
    // Offsets -300 show nothing of the panel: 30 + 1 frames closing, 1 + 30 opening.
    std::vector<int> expected;
    for (int offset = -290; offset <= 0; offset += 10) expected.push_back(offset);
    for (int offset = 0; offset >= -290; offset -= 10) expected.push_back(offset);
    EXPECT_EQ(offsets, expected);
}

// A missing picture gives its messages, and the game goes on without it.
TEST_F(RunnerTest, MissingPictureGivesItsMessagesAndTheGameGoesOn) {
    fs::remove(program_ / "data/sprites/balle.bmp");
    const RunResult run = Run("1000 click 400 225\n3000 down\n3040 up\n", 6000);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const std::string path = (program_ / "data/sprites/balle.bmp").string();
    ASSERT_FALSE(run.messages.empty());
    EXPECT_EQ(run.messages.front(), "file not found | " + path);
    for (const std::string& message : run.messages) {
        EXPECT_TRUE(message.find("surface") != std::string::npos ||
                    message.find(path) != std::string::npos)
            << message;
    }
    EXPECT_GE(run.time, 6000);
    EXPECT_GT(run.frames, 250);
}

// F11 and Alt+Return switch between window and full screen on any screen, and the
// choice is kept for the next start as the welcome dialog keeps it; the game area
// stays the same, so the session goes on as it would.
TEST_F(RunnerTest, TheDisplayModeSwitchIsKeptForTheNextStart) {
    const struct {
        const char* name;
        std::string script;
        unsigned char windowed;
    } cases[] = {
        {"nothing", "0 dialog play\n", 1},
        {"f11_in_the_menu", "0 dialog play\n2000 key F11\n", 0},
        {"f11_from_full_screen", "0 dialog play fullscreen\n2000 key F11\n", 1},
        {"there_and_back",
         "0 dialog play\n2000 key F11\n3000 hold Alt\n3010 key Return\n"
         "3100 release Alt\n",
         1},
        {"alt_return_in_play",
         "0 dialog play\n1000 click 400 225\n4000 hold Alt\n"
         "4010 key Return\n4100 release Alt\n",
         0},
        {"f11_in_the_options", "0 dialog play\n1000 click 400 400\n3000 key F11\n", 0},
        {"return_alone", "0 dialog play\n2000 key Return\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(program_ / "data/fullscreen.stt");
        const RunResult run = Run(c.script, 6000);
        ExpectCleanEnd(run);
        EXPECT_EQ(FileBytes("data/fullscreen.stt"), std::vector<unsigned char>{c.windowed});
        EXPECT_GT(run.frames, 300);
    }
}

// A program directory far deeper than 260 characters: every file is found under its
// full name and the choices are written where they belong, not under a cut name.
TEST_F(RunnerTest, ADeepProgramDirectoryFindsAndWritesEveryFile) {
    fs::path deep = root_;
    while (deep.string().size() < 320) deep /= std::string(60, 'd');
    fs::create_directories(deep);
    fs::rename(program_, deep / "program");
    program_ = deep / "program";
    fs::remove(program_ / "data/fullscreen.stt");
    const RunResult run = Run("0 dialog play\n1000 click 400 225\n3000 down\n3040 up\n", 6000);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    EXPECT_EQ(FileBytes("data/fullscreen.stt"), std::vector<unsigned char>{1});
    EXPECT_GT(run.frames, 250);
}

// Passing the last level shows the end screen until a click, then the name entry
// with both level bonuses in the score.
TEST_F(RunnerTest, PassingTheLastLevelShowsTheEndScreenThenTheTable) {
    SetLevelCount(2);
    if (HasFatalFailure()) return;

    const RunResult run =
        Run("1000 click 400 225\n"
            "2500 hold Up\n2500 hold F4\n2540 release Up\n2540 release F4\n"
            "3600 hold Up\n3600 hold F4\n3640 release Up\n3640 release F4\n"
            "4500 shot end\n"
            "5000 click 10 10\n"
            "7000 key T\n7100 key O\n7200 key M\n7300 key Return\n"
            "9000 shot menu\n",
            9500);
    ExpectCleanEnd(run);
    const std::vector<unsigned char> level = FileBytes("al.raw");
    ASSERT_EQ(level.size(), 4u);
    EXPECT_EQ(Int32At(level, 0), 3);

    const Picture end = DataPicture("data/general/ENGLISH/end.jpg");
    ASSERT_EQ(end.width, 800);
    ASSERT_EQ(end.height, 600);
    EXPECT_LT(FarPixels(Shot("end"), end, 0, 0, 800, 600), 800 * 600 / 50);

    const std::vector<unsigned char> table = FileBytes("highscores.raw");
    ASSERT_EQ(table.size(), 9u * 260u);
    EXPECT_EQ(std::memcmp(table.data(), "TOM\0", 4), 0);
    EXPECT_GT(Int32At(table, 256), 9);                   // two bonuses, best of the table
    EXPECT_EQ(SelectorDifferences(Shot("menu"), 2), 0);  // 3 reached, 2 levels
}

// With one level, Up and F4 lead straight to the end screen and then the name entry;
// closing the window in either ends the program, and the table is still saved.
TEST_F(RunnerTest, ClosingTheWindowInTheEndScreenOrTheNameEntry) {
    SetLevelCount(1);
    if (HasFatalFailure()) return;
    const struct {
        const char* screen;
        const char* script;
        uint32_t close;
    } cases[] = {
        {"end screen", "", 3500},
        {"name entry", "3500 click 10 10\n", 5500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        fs::remove(program_ / "highscores.raw");
        const RunResult run = Run(std::string("1000 click 400 225\n2500 key Up\n2500 key F4\n") +
                                  c.script + std::to_string(c.close) + " close\n");
        ExpectCleanEnd(run);
        EXPECT_GE(run.time, static_cast<long>(c.close));
        EXPECT_LT(run.time, static_cast<long>(c.close) + 4000);
        EXPECT_EQ(FileBytes("highscores.raw").size(), 9u * 260u);
    }
}

// With the gamepad chosen, joystick 0 pushed right steers the bat to the right end of
// its track, as the mouse would; without it the stick does nothing.
TEST_F(RunnerTest, JoystickSteersTheBatOnlyWithTheGamepadChosen) {
    const std::string game = "1000 click 400 225\n2000 move 400 300\n";
    const struct {
        const char* name;
        std::string script;
    } runs[] = {
        {"mouse", game + "2500 move 799 300\n"},
        {"gamepad", "0 dialog play gamepad\n" + game + "2500 joy right\n"},
        {"no-gamepad", "0 dialog play\n" + game + "2500 joy right\n"},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        ExpectCleanEnd(Run(r.script + "5000 shot " + r.name + "\n", 5500));
    }
    // Between the ball that hops on the bat and the scrolling strips: the middle of
    // the track, where the bat starts, and its right end.
    auto differences = [](const Picture& a, const Picture& b, int left, int right) {
        int count = 0;
        for (int y = 470; y < 537; ++y) {
            for (int x = left; x < right; ++x) count += a.At(x, y) != b.At(x, y);
        }
        return count;
    };
    const Picture mouse = Shot("mouse");
    const Picture gamepad = Shot("gamepad");
    const Picture still = Shot("no-gamepad");
    EXPECT_EQ(differences(gamepad, mouse, 300, 500), 0);    // the middle is empty in both
    EXPECT_GT(differences(still, mouse, 300, 500), 500);    // the bat stayed there
    EXPECT_GT(differences(gamepad, still, 720, 786), 500);  // it went right
    EXPECT_GT(differences(mouse, still, 720, 786), 500);
}

}  // namespace

namespace {

// A press held across a change of screen belongs to the screen it began on: it clicks
// nothing on the next one, wherever it is held (the table's Back lies over the menu's
// Quit and over the options' Back), and the next screen still answers a new press. Each
// session ends with a click on Quit, so it must end then and not before; a shot taken
// while the press is still held, or just after, shows the screen that must still be up.
TEST_F(RunnerTest, APressHeldAcrossAScreenChangeClicksNothingThere) {
    const char* kMenu = "data/general/ENGLISH/menu/menuplayoff.bmp";
    const char* kOptions = "data/general/ENGLISH/menu/optionsoff.bmp";
    const char* kTable = "data/general/ENGLISH/menu/highscores.bmp";
    const char* kEnd = "data/general/ENGLISH/end.jpg";
    const struct {
        const char* change;
        int levelCount;  // 0: as generated
        std::string script;
        uint32_t quitAt;        // the last line: a click on Quit
        const char* shows;      // what the "held" shot shows
        const char* typed;      // a name the table holds at the end, or none
        const char* unwritten;  // a file the held press must not write, or none
    } cases[] = {
        {"table to menu, Back held over Quit", 0,
         "1000 key Space\n2500 move 360 505\n2500 down\n3500 shot held\n3800 up\n"
         "5000 click 360 505\n",
         5000, kMenu, nullptr, nullptr},
        {"table to options, Back held over Back", 0,
         "1000 click 400 400\n2000 key H\n3500 move 360 510\n3500 down\n4500 shot held\n"
         "4800 up\n5500 click 360 510\n7000 click 400 490\n",
         7000, kOptions, nullptr, nullptr},
        {"menu to options, Options held and dragged onto Reset", 0,
         "1000 move 400 400\n1000 down\n1300 move 550 378\n2000 shot held\n2200 up\n"
         "3000 click 396 507\n4500 click 400 490\n",
         4500, kOptions, nullptr, "highscores.raw"},
        {"options to menu, Back held over Quit", 0,
         "1000 click 400 400\n2500 move 400 500\n2500 down\n3500 shot held\n3800 up\n"
         "5000 click 400 490\n",
         5000, kMenu, nullptr, nullptr},
        {"demonstration to menu, held over Quit from its start", 0,
         "500 move 400 490\n10000 down\n61000 shot held\n62000 up\n63000 click 400 490\n", 63000,
         kMenu, nullptr, nullptr},
        {"game to name entry, held over the table's Back", 0,
         "1000 click 400 225\n2500 key Up\n2500 key F4\n4000 move 330 520\n4000 down\n"
         "4100 key Escape\n6500 shot held\n7000 up\n7500 key T\n7600 key O\n7700 key M\n"
         "8500 click 330 520\n10000 click 400 490\n",
         10000, kTable, "TOM", nullptr},
        {"last level to end screen", 1,
         "1000 click 400 225\n2500 move 10 10\n2500 down\n2600 key Up\n2600 key F4\n"
         "4500 up\n5000 shot held\n5500 click 10 10\n8000 key T\n8100 key O\n8200 key M\n"
         "8300 key Return\n10000 click 400 490\n",
         10000, kEnd, "TOM", nullptr},
        {"game over to menu, its last press over Quit", 0,
         "1000 click 400 225\n1000 hold Escape\n4100 release Escape\n4500 move 400 490\n"
         "4500 down\n5500 shot held\n5800 up\n7000 click 400 490\n",
         7000, kMenu, nullptr, nullptr},
    };
    const std::string ini = ReadText(program_ / "tazzle.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        WriteFile("tazzle.ini", ini.data(), ini.size());
        if (c.levelCount > 0) SetLevelCount(c.levelCount);
        for (const char* file : {"highscores.raw", "al.raw", "prefvol.raw"}) {
            fs::remove(program_ / file);
        }
        fs::remove_all(root_ / "shots");
        const RunResult run = Run(c.script, c.quitAt + 5000);
        ExpectCleanEnd(run);
        EXPECT_GE(run.time, static_cast<long>(c.quitAt));
        EXPECT_LT(run.time, static_cast<long>(c.quitAt) + 1000);
        // The top of the screen, where no button, bar or pointer is drawn.
        const Picture shown = DataPicture(c.shows);
        const Picture held = Shot("held");
        if (held.width == 800 && shown.width == 800) {
            EXPECT_LT(FarPixels(held, shown, 0, 0, 800, 150), 800 * 150 / 50);
        }
        if (c.typed != nullptr) {
            const std::vector<unsigned char> table = FileBytes("highscores.raw");
            ASSERT_EQ(table.size(), 9u * 260u);
            bool found = false;
            for (int i = 0; i < 9; ++i) {
                found = found || std::memcmp(table.data() + 260 * i, c.typed, 4) == 0;
            }
            EXPECT_TRUE(found) << "no entry named " << c.typed;
        }
        if (c.unwritten != nullptr) {
            EXPECT_FALSE(Exists(c.unwritten)) << c.unwritten;
        }
    }
}

// The click on Play held into the game does not launch the ball: the game looks the same
// as after a short click, until a new press launches it in both.
TEST_F(RunnerTest, ThePlayPressHeldIntoTheGameDoesNotLaunchTheBall) {
    const std::string after = "4000 shot resting\n4500 click 400 300\n6000 shot launched\n";
    ExpectCleanEnd(Run("1000 click 400 225\n" + after, 6500));
    const fs::path shortClick = root_ / "short-click";
    fs::rename(root_ / "shots", shortClick);
    ExpectCleanEnd(Run("1000 move 400 225\n1000 down\n3500 up\n" + after, 6500));
    for (const char* name : {"resting", "launched"}) {
        EXPECT_EQ(ReadText(root_ / "shots" / (std::string(name) + ".png")),
                  ReadText(shortClick / (std::string(name) + ".png")))
            << name;
    }
    EXPECT_NE(Shot("resting").pixels, Shot("launched").pixels);
}

}  // namespace

namespace {

// A session of play replayed on a fresh copy of the data gives the same frames, the
// same files and the same output, byte for byte: the run depends on its script alone.
TEST_F(RunnerTest, ASessionReplaysIdentically) {
    // Idle at first, so that the demonstration plays (bricks break, the shared random
    // generator runs); then a game of our own with the pointer wandering, a pause,
    // Escape and a name.
    std::string script;
    for (int t = 10000; t <= 28000; t += 6000)
        script += std::to_string(t) + " shot demo" + std::to_string(t) + "\n";
    script += "42000 move 300 300\n43000 click 400 225\n";
    int step = 0;
    for (int t = 44500; t < 62000; t += 700, ++step) {
        script +=
            std::to_string(t) + " move " + std::to_string(200 + (step * 137) % 560) + " 400\n";
        if (step % 4 == 0) script += std::to_string(t + 100) + " click 400 400\n";
        if (step % 6 == 2)
            script += std::to_string(t + 200) + " shot play" + std::to_string(step) + "\n";
    }
    script += "50000 key P\n51000 key P\n62000 key Escape\n";
    for (int t = 63000; t < 70000; t += 1000) script += std::to_string(t) + " key A\n";
    script += "70000 key Return\n";

    const char* written[] = {"highscores.raw", "al.raw", "prefvol.raw", "data/fullscreen.stt",
                             "data/gamepad.stt"};
    const RunResult first = Run(script, 74000);
    ExpectCleanEnd(first);
    std::vector<std::vector<unsigned char>> firstFiles;
    for (const char* file : written) firstFiles.push_back(FileBytes(file));
    const fs::path firstShots = root_ / "first-shots";
    fs::rename(root_ / "shots", firstShots);

    // Start again from the data tree as it was generated.
    fs::remove_all(program_);
    fs::create_directories(program_);
    for (const char* entry : {"tazzle.ini", "data", "resources"}) {
        if (fs::exists(DataDir() / entry)) {
            fs::copy(DataDir() / entry, program_ / entry, fs::copy_options::recursive);
        }
    }
    const RunResult second = Run(script, 74000);
    ExpectCleanEnd(second);
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.time, first.time);
    for (size_t i = 0; i < std::size(written); ++i) {
        EXPECT_EQ(FileBytes(written[i]), firstFiles[i]) << written[i];
    }
    int shots = 0;
    for (const auto& entry : fs::directory_iterator(firstShots)) {
        ++shots;
        const fs::path again = root_ / "shots" / entry.path().filename();
        ASSERT_TRUE(fs::exists(again)) << again;
        EXPECT_EQ(ReadText(again), ReadText(entry.path())) << entry.path().filename();
    }
    EXPECT_GT(shots, 3);
}

}  // namespace
