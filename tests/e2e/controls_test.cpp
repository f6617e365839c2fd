// Whole sessions through the runner with the keyboard alone and with a gamepad alone:
// every screen reached and left, a game started, paused, ended and named, its replay
// watched from the table; taps between two frames; the attract show ended by any input;
// the options' ticks and the pause sign.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/toolkit/controlspictures.h"
#include "tests/e2e/runner_session.h"

namespace fs = std::filesystem;

namespace {

namespace cp = controlspictures;
using runner_session::KeyedDifferences;
using runner_session::Picture;
using runner_session::ReadPicture;
using runner_session::ReadText;
using runner_session::RunResult;

class PlayerControls : public ::testing::Test {
  protected:
    void SetUp() override {
        data_ = runner_session::DataDir();
        if (data_.empty() || !fs::exists(data_ / cp::kPausePicture)) {
            GTEST_SKIP() << "no generated data tree (build it, or set TAZZLE_DATA_DIR)";
        }
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        root_ = fs::temp_directory_path() / ("tazzle-controls-" + std::to_string(getpid())) / name;
        Fresh();
    }

    void TearDown() override {
        if (root_.empty() || HasFailure()) return;
        fs::remove_all(root_);
        std::error_code ec;
        fs::remove(root_.parent_path(), ec);
    }

    // A new copy of the data tree, with a table every score enters.
    void Fresh() {
        fs::remove_all(root_);
        program_ = root_ / "program";
        runner_session::CopyDataTree(data_, program_);
        std::vector<unsigned char> table(9 * 260, 0);
        for (int i = 0; i < 9; ++i) {
            std::memcpy(table.data() + 260 * i, "ZZZ", 3);
            const int32_t score = -10 - i;
            std::memcpy(table.data() + 260 * i + 256, &score, sizeof score);
        }
        Write("highscores.raw", table);
    }

    RunResult Run(const std::string& script, uint32_t until, const std::string& options = "") {
        fs::remove_all(root_ / "shots");
        return runner_session::RunRunner(program_, root_, script, until, options,
                                         "XDG_DATA_HOME='" + (root_ / "xdg").string() + "'");
    }

    Picture Shot(const std::string& name) {
        Picture picture;
        EXPECT_TRUE(ReadPicture(root_ / "shots" / (name + ".png"), &picture)) << name;
        return picture;
    }

    Picture Data(const std::string& relative) {
        Picture picture;
        EXPECT_TRUE(ReadPicture(program_ / relative, &picture)) << relative;
        return picture;
    }

    // Pixels of the frame that differ from the whole picture drawn at (x, y).
    int PictureDifferences(const Picture& frame, const std::string& picture, int x, int y) {
        const Picture p = Data(picture);
        if (frame.width == 0 || p.width == 0) return -1;
        return KeyedDifferences(frame, x, y, p, 0, 0, p.width, p.height);
    }
    // The same for a part of a screen's picture, where the screen draws it.
    int RegionDifferences(const Picture& frame, const std::string& picture, int x, int y, int w,
                          int h) {
        const Picture p = Data(picture);
        if (frame.width == 0 || p.width == 0) return -1;
        return KeyedDifferences(frame, x, y, p, x, y, w, h);
    }

    std::vector<unsigned char> Bytes(const std::string& relative) {
        const std::string text = ReadText(program_ / relative);
        return {text.begin(), text.end()};
    }

    void Write(const std::string& relative, const std::vector<unsigned char>& bytes) {
        fs::create_directories((program_ / relative).parent_path());
        std::ofstream(program_ / relative, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    fs::path data_;
    fs::path root_;
    fs::path program_;
};

// ---- every screen with the keys alone, and with the pad alone ----

// One screen of the tour: how it is reached and left with the keys and with the pad
// (script lines at absolute times; the rows follow one another in one session), and the
// shot that shows it.
struct TourStep {
    const char* screen;
    const char* keys;
    const char* pad;
    const char* shot;
};

// Types a letter with the pad from an empty place: Up from A, Down from Z.
std::string PadLetter(uint32_t* t, char letter) {
    std::string s;
    const bool down = letter > 'M';
    const int steps = down ? 'Z' - letter + 1 : letter - 'A' + 1;
    for (int i = 0; i < steps; ++i) {
        s += std::to_string(*t) + (down ? " pad Down\n" : " pad Up\n");
        *t += 80;
    }
    s += std::to_string(*t) + " pad A\n";
    *t += 80;
    return s;
}

const TourStep kTour[] = {
    {"main menu, the focus moved onto Play", "500 key Down\n700 key Up\n",
     "500 pad Down\n700 pad Up\n", "1000 shot menu\n"},
    {"options, a volume up and Back", "1200 key Down\n1400 key Return\n2100 key Right\n",
     "1200 pad Down\n1400 pad A\n2100 pad Right\n", "2500 shot options\n"},
    {"back to the menu", "2700 key Escape\n", "2700 pad B\n", ""},
    {"a game started, launched and paused",
     "3000 key Up\n3200 key Return\n4500 key Space\n5000 key P\n",
     "3000 pad Up\n3200 pad A\n4500 pad A\n5000 pad Start\n", "5500 shot paused\n"},
    {"the pause over, and the game ended from another", "6000 key P\n7000 key P\n7300 key Escape\n",
     "6000 pad Start\n7000 pad Start\n7300 pad Back\n", "6500 shot played\n"},
    {"the name typed", "10000 key T\n10200 key O\n10400 key M\n11000 key Return\n", "",
     "10800 shot name\n"},
    {"the table, a replay chosen and stopped",
     "13000 key Space\n14000 key Up\n14200 key Return\n16000 key Escape\n",
     "13000 pad X\n14000 pad Up\n14200 pad A\n16000 pad B\n", "15500 shot replay\n"},
    {"back from the table", "18000 key Escape\n", "18000 pad B\n", "17500 shot table\n"},
    {"the editor opened and left", "19000 key E\n20500 key Escape\n", "19000 pad Y\n20500 pad B\n",
     "20000 shot editor\n"},
    {"the focus on Quit, and quit", "22000 key Escape\n22500 key Return\n",
     "22000 pad B\n22500 pad A\n", "22300 shot quit\n"},
};

class TourTest : public PlayerControls, public ::testing::WithParamInterface<bool> {};

TEST_P(TourTest, EveryScreenIsReachedAndLeft) {
    const bool pad = GetParam();
    std::string script = pad ? "0 dialog play gamepad\n" : "";
    for (const TourStep& step : kTour)
        script += std::string(pad ? step.pad : step.keys) + step.shot;
    if (pad) {
        uint32_t t = 9000;
        for (char letter : {'T', 'O', 'M'}) script += PadLetter(&t, letter);
        script += std::to_string(t) + " shot name\n" + std::to_string(t + 200) + " pad Start\n";
    }
    const RunResult run = Run(script, 30000);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    EXPECT_EQ(run.framesChangedOutsideTheirMarks, 0);
    // Quit ended the program, long before the end of the script's time.
    EXPECT_LT(run.time, 24000);
    ASSERT_EQ(run.games.size(), 1u) << run.errors;

    const std::string menu = "data/general/ENGLISH/menu/";
    // The focus drawn as the button's lit picture, in the menu.
    EXPECT_EQ(PictureDifferences(Shot("menu"), menu + "playon.bmp", 343, 196), 0);
    EXPECT_EQ(PictureDifferences(Shot("quit"), menu + "quiton.bmp", 332, 459), 0);
    // Each screen by its title board.
    const struct {
        const char* shot;
        const char* background;
    } screens[] = {
        {"options", "optionsoff.bmp"},
        {"table", "highscores.bmp"},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.shot);
        EXPECT_EQ(RegionDifferences(Shot(s.shot), menu + s.background, 240, 80, 320, 60), 0);
    }
    // A volume one step up: music at 9.
    const std::vector<unsigned char> volumes = Bytes("prefvol.raw");
    ASSERT_EQ(volumes.size(), 8u);
    EXPECT_EQ(volumes[4], 9);
    // The pause sign over the game (naming the pad's buttons with the pad), and nothing of
    // it once play went on.
    const Picture sign = Data(cp::kPausePicture);
    const int signTop = pad ? cp::kSignHeight : 0;
    EXPECT_EQ(KeyedDifferences(Shot("paused"), cp::kSignX, cp::kSignY, sign, 0, signTop,
                               cp::kSignWidth, cp::kSignHeight),
              0);
    EXPECT_GT(KeyedDifferences(Shot("played"), cp::kSignX, cp::kSignY, sign, 0, signTop,
                               cp::kSignWidth, cp::kSignHeight),
              1000);
    // The name, and the hint that says how a name ends.
    const std::vector<unsigned char> table = Bytes("highscores.raw");
    ASSERT_EQ(table.size(), 9u * 260u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(table.data())), "TOM");
    const Picture hint = Data(cp::kHintPicture);
    EXPECT_EQ(KeyedDifferences(Shot("name"), cp::kHintX, cp::kHintY, hint, 0,
                               pad ? cp::kHintHeight : 0, cp::kHintWidth, cp::kHintHeight),
              0);
    // The replay, its sign over its frames.
    const Picture replay = Data("data/sprites/replay.bmp");
    EXPECT_EQ(KeyedDifferences(Shot("replay"), 606, 539, replay, 0, 0, 178, 61), 0);
    // The editor, by the foot of its board.
    EXPECT_EQ(RegionDifferences(Shot("editor"), "data/editor/board.bmp", 0, 578, 170, 22), 0);
}

INSTANTIATE_TEST_SUITE_P(Controls, TourTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "PadAlone" : "KeysAlone");
                         });

// ---- taps ----

// A press and release with no time between them still counts, in the frame after it:
// the click that starts a game, Return, and a Ctrl+S in the editor, which saves and does
// not also choose the crate S.
TEST_F(PlayerControls, APressAndReleaseBetweenTwoFramesCounts) {
    const struct {
        const char* what;
        const char* script;
    } starts[] = {
        {"a click", "1000 move 400 225\n1500 down\n1500 up\n"},
        {"Return", "1500 hold Return\n1500 release Return\n"},
    };
    for (const auto& c : starts) {
        SCOPED_TRACE(c.what);
        // A game started, and closed in play, is kept to be continued.
        fs::remove(program_ / "continue.tzr");
        const RunResult run = Run(c.script, 3000);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_TRUE(fs::exists(program_ / "continue.tzr")) << "no game started";
    }
    // Ctrl+S at once in the editor, a crate painted: saved, and the red crate still the
    // one chosen.
    const std::string editor = "1000 key E\n1500 click 700 300\n1700 move 700 350\n";
    const std::string shortcut =
        "2000 hold Control\n2000 hold S\n2000 release S\n2000 release Control\n";
    ASSERT_EQ(Run(editor + "2500 shot plain\n", 3000).exitCode, 0);
    const Picture plain = Shot("plain");
    const RunResult run = Run(editor + shortcut + "2500 shot saved\n", 3000);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    int saved = 0;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(root_ / "xdg/tazzlewick/levels", ec)) {
        saved += f.path().extension() == ".lvl";
    }
    EXPECT_EQ(saved, 1);
    const Picture shown = Shot("saved");
    // The palette's crates, the ring round the chosen one among them.
    EXPECT_EQ(runner_session::DifferencesOutside(shown, plain, 0, 0, 800, 430) -
                  runner_session::DifferencesOutside(shown, plain, 0, 0, 800, 482),
              0);
}

// ---- the attract show ----

// Any key, click or pad button ends the show, the demonstration or the table, and goes
// back to the main menu; that press does nothing else there (Return there would start a
// game, a click on Play too).
TEST_F(PlayerControls, AnyInputEndsTheAttractShowAndNothingElse) {
    const struct {
        const char* what;
        const char* press;  // at 10000, in the demonstration, and at 20000, in the table
    } cases[] = {
        {"Return", "key Return"},
        {"a click on Play", "click 400 225"},
        {"the pad's A", "pad A"},
        {"Escape", "key Escape"},
    };
    const Picture caption = Data("data/sprites/bigplanche.bmp");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pad = std::string(c.press) == "pad A" ? "0 dialog play gamepad\n" : "";
        const RunResult run =
            Run(pad + "0 move 400 225\n9500 shot demo\n10000 " + c.press +
                    "\n11000 shot menu\n19500 shot table\n20000 " + c.press + "\n21000 shot back\n",
                22000);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_TRUE(run.games.empty()) << "a game started";
        const std::string menu = "data/general/ENGLISH/menu/";
        EXPECT_EQ(KeyedDifferences(Shot("demo"), 606, 539, caption, 0, 350, 178, 61), 0);
        EXPECT_EQ(RegionDifferences(Shot("table"), menu + "highscores.bmp", 240, 80, 320, 60), 0);
        for (const char* shot : {"menu", "back"}) {
            EXPECT_EQ(RegionDifferences(Shot(shot), menu + "menuplayoff.bmp", 240, 80, 320, 60), 0)
                << shot;
        }
    }
}

// ---- the options' ticks ----

// Options ticks full screen, the gamepad and the welcome dialog with a click or with the
// keys, at once and kept: without the dialog the next start opens at the menu (the
// dialog's Quit is never asked), and ticked again it comes back.
TEST_F(PlayerControls, TheOptionsTicksActAtOnceAndAreKept) {
    namespace cp = controlspictures;
    auto tick = [](int row) {
        return std::to_string(cp::kTickX + 8) + " " + std::to_string(cp::kTickRowY[row] + 8);
    };
    const RunResult clicked =
        Run("1000 click 400 400\n2000 click " + tick(0) + "\n2500 click " + tick(1) +
                "\n3000 click " + tick(2) + "\n3200 move 700 100\n3500 shot ticks\n",
            4000);
    EXPECT_EQ(clicked.exitCode, 0) << clicked.errors;
    EXPECT_EQ(Bytes("data/fullscreen.stt"), std::vector<unsigned char>{0});
    EXPECT_EQ(Bytes("data/gamepad.stt"), std::vector<unsigned char>{1});
    EXPECT_EQ(Bytes("data/welcome.stt"), std::vector<unsigned char>{0});
    // The boxes as they stand: the first two ticked, the third not.
    const Picture boxes = Data(cp::kTickPicture);
    const Picture shown = Shot("ticks");
    for (int row = 0; row < cp::kTickCount; ++row) {
        const int frame = row < 2 ? 1 : 0;
        EXPECT_EQ(
            KeyedDifferences(shown, cp::kTickX - cp::kTickRim, cp::kTickRowY[row] - cp::kTickRim,
                             boxes, frame * cp::kTickFrame, 0, cp::kTickFrame, cp::kTickFrame),
            0)
            << row;
    }

    // No dialog: the game runs with what is stored.
    const RunResult without = Run("0 dialog quit\n", 1000);
    EXPECT_GT(without.frames, 0);
    // Ticked again with the keys: Options, down to the third tick, Return, Escape.
    const RunResult keys =
        Run("500 key Down\n700 key Return\n1500 key Down\n1600 key Down\n1700 key Down\n"
            "1800 key Down\n2000 key Return\n2500 key Escape\n",
            3000);
    EXPECT_EQ(keys.exitCode, 0) << keys.errors;
    EXPECT_EQ(Bytes("data/welcome.stt"), std::vector<unsigned char>{1});
    EXPECT_EQ(Bytes("data/gamepad.stt"), std::vector<unsigned char>{1});
    // And the dialog is back: its Quit ends the program before any frame.
    EXPECT_EQ(Run("0 dialog quit\n", 1000).frames, 0);
    // A start that keeps the dialog's tick as it was writes no file of it.
    fs::remove(program_ / "data/welcome.stt");
    EXPECT_EQ(Run("0 dialog play\n", 1000).exitCode, 0);
    EXPECT_FALSE(fs::exists(program_ / "data/welcome.stt"));
    EXPECT_EQ(Run("0 dialog play noshow\n", 1000).exitCode, 0);
    EXPECT_EQ(Bytes("data/welcome.stt"), std::vector<unsigned char>{0});
}

// ---- the pause ----

// The window losing the focus pauses a game under the sign, which stays when it comes
// back until P; the game then goes on as if it had never stopped: its replay, which
// skips the pause, shows the same frames.
TEST_F(PlayerControls, ALostFocusPausesAndTheReplayShowsTheSameGame) {
    const RunResult run =
        Run("1000 click 400 225\n2600 click 400 300\n3000 move 300 300\n4000 unfocus\n"
            "4500 shot away\n5000 focus\n5500 shot back\n6000 key P\n6500 move 500 300\n"
            "8000 key Escape\n11000 key A\n11600 key Return\n",
            13000, "--game-shots 5");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(run.games.size(), 1u);
    const Picture sign = Data(cp::kPausePicture);
    for (const char* shot : {"away", "back"}) {
        EXPECT_EQ(KeyedDifferences(Shot(shot), cp::kSignX, cp::kSignY, sign, 0, 0, cp::kSignWidth,
                                   cp::kSignHeight),
                  0)
            << shot;
    }
    fs::path recording;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(program_ / "recordings", ec)) recording = f.path();
    ASSERT_FALSE(recording.empty());
    const fs::path played = root_ / "played";
    fs::rename(root_ / "shots", played);
    const RunResult replay = runner_session::RunRunner(
        program_, root_, "", 0, "--replay '" + recording.string() + "' --game-shots 5");
    EXPECT_EQ(replay.exitCode, 0) << replay.errors;
    ASSERT_EQ(replay.games.size(), 1u);
    EXPECT_EQ(replay.games[0].substr(6), run.games[0].substr(4)) << "not the same game";
    int compared = 0;
    for (const auto& f : fs::directory_iterator(played)) {
        const std::string name = f.path().filename().string();
        if (name.rfind("game-1-", 0) != 0 || name < "game-1-000035") continue;
        Picture a;
        Picture b;
        ASSERT_TRUE(ReadPicture(f.path(), &a));
        ASSERT_TRUE(ReadPicture(root_ / "shots" / name, &b)) << name;
        // The replay's sign aside.
        EXPECT_EQ(runner_session::DifferencesOutside(a, b, 606, 539, 178, 61), 0) << name;
        ++compared;
    }
    EXPECT_GT(compared, 50);
}

}  // namespace
