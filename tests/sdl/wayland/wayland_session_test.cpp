// The real program natively on Wayland, as a player meets it there: on a private sway
// desktop (headless, pixman), on a fresh copy of the generated data tree, with a pointer
// of the test's own and wtype's keyboards. The frames it shows are compared with those of
// the scripted runner on the same data, as on X11.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/dialog_sdl_logic.h"
#include "tests/sdl/game_program.h"
#include "tests/sdl/wayland/wayland_desktop.h"
#include "tests/sdl/x_desktop.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using x_desktop::Geometry;
using x_desktop::Picture565;

namespace {

constexpr int kDesktopW = 1024;
constexpr int kDesktopH = 768;
using namespace game_program::places;

const fs::path& kBuilt = game_program::Built();

class WaylandSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(kBuilt / "data.stamp")) GTEST_SKIP() << "no generated data tree";
        const std::string missing = wayland_desktop::MissingTool();
        if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
        if (!x_desktop::Installed("/usr/bin/convert")) GTEST_SKIP() << "convert is missing";
        if (!desktop_.Start(kDesktopW, kDesktopH)) {
            GTEST_SKIP() << "sway cannot start here: " << desktop_.Failure();
        }
        ASSERT_TRUE(pointer_.Start((kBuilt / "tazzle-wayland-pointer").string(), desktop_,
                                   kDesktopW, kDesktopH));
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        root_ =
            fs::temp_directory_path() / ("tazzle-wlgame-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(root_);
        program_ = root_ / "program";
        ASSERT_TRUE(game_program::CopyProgram(program_, {"tazzlewick"}));
        // ASan builds: the libraries' own leaks (SDL's session-bus helper, what SDL's
        // Wayland driver makes of the compositor's first answers) must not fail the exit.
        std::ofstream(root_ / "lsan.supp")
            << "leak:libdbus-1.so\nleak:wl_display_roundtrip_queue\n";
    }

    void TearDown() override {
        if (game_ > 0) {
            kill(game_, SIGKILL);
            waitpid(game_, nullptr, 0);
        }
        if (!root_.empty() && !HasFailure()) fs::remove_all(root_);
    }

    void StartGame() {
        game_ = fork();
        if (game_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            desktop_.Enter();
            setenv("SDL_VIDEODRIVER", "wayland", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            setenv("TAZZLE_MESSAGES", "stderr", 1);
            setenv("LSAN_OPTIONS", ("suppressions=" + (root_ / "lsan.supp").string()).c_str(), 1);
            const std::string err = (root_ / "game.err").string();
            if (std::freopen(err.c_str(), "w", stderr) == nullptr) _exit(126);
            const std::string exe = (program_ / "tazzlewick").string();
            execl(exe.c_str(), "tazzlewick", static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(game_, 0);
    }

    bool GameRunning() {
        if (game_ <= 0) return false;
        if (waitpid(game_, &exitStatus_, WNOHANG) == game_) {
            game_ = -1;
            return false;
        }
        return true;
    }

    std::string GameErrors() const {
        const std::vector<unsigned char> bytes =
            x_desktop::ReadBytes((root_ / "game.err").string());
        return std::string(bytes.begin(), bytes.end());
    }

    // The window closed as the compositor closes it (its close request): the program
    // ends normally, soon.
    void CloseAndExpectCleanExit() {
        desktop_.Swaymsg("'[title=\"^Tazzlewick$\"] kill'");
        const auto end = Clock::now() + 60s;
        while (GameRunning() && Clock::now() < end) std::this_thread::sleep_for(20ms);
        ASSERT_FALSE(GameRunning()) << "still running a minute after the close request";
        ASSERT_TRUE(WIFEXITED(exitStatus_)) << "ended by signal " << WTERMSIG(exitStatus_);
        EXPECT_EQ(WEXITSTATUS(exitStatus_), 0) << GameErrors();
    }

    // Waits until the window of that title is there and meets the condition; its place.
    template <typename Condition>
    bool WaitForWindow(const std::string& title, Condition condition, Geometry* g) {
        const auto end = Clock::now() + 60s;
        int steady = 0;
        while (steady < 3 && Clock::now() < end && GameRunning()) {
            std::this_thread::sleep_for(50ms);
            steady = desktop_.FindWindow(title, g) && condition(*g) ? steady + 1 : 0;
        }
        return steady >= 3;
    }

    // Reads the window until its rows top to bottom show the frame (scaled to a window
    // of another size), the pointer nudged to game pixel (px, py) before each read so
    // that the menu never falls idle; the differences of the last read (-1: none).
    long WaitForFrame(const Geometry& g, const Picture565& frame, int px, int py, int top,
                      int bottom) {
        const Picture565 want = game_program::Scaled(frame, g.width, g.height);
        if (want.height != frame.height) {
            top = 0;
            bottom = want.height;
        }
        const auto end = Clock::now() + 60s;
        long differences = -1;
        do {
            int x = 0;
            int y = 0;
            game_program::DesktopPoint(g, px + 1, py, &x, &y);
            pointer_.Move(x, y);
            std::this_thread::sleep_for(60ms);
            game_program::DesktopPoint(g, px, py, &x, &y);
            pointer_.Move(x, y);
            std::this_thread::sleep_for(150ms);
            shown_ = desktop_.Screenshot(g);
            if (shown_.width == want.width && shown_.height == want.height) {
                differences =
                    x_desktop::Differences(shown_, want, 0, top, want.width, bottom - top);
                if (differences == 0) return 0;
            }
        } while (Clock::now() < end && GameRunning());
        return differences;
    }

    // Waits for the welcome dialog and answers it with Return (Play, its default button)
    // until the game window is there; false when either never comes.
    bool PlayFromWelcomeDialog() {
        Geometry g;
        if (!WaitForWindow(
                "Welcome to Tazzlewick !", [](const Geometry&) { return true; }, &g)) {
            ADD_FAILURE() << "no welcome dialog; the program said:\n" << GameErrors();
            return false;
        }
        // A key lost while the dialog maps is pressed again.
        const auto end = Clock::now() + 60s;
        while (!desktop_.FindWindow("Tazzlewick", &g) && Clock::now() < end && GameRunning()) {
            desktop_.Keys("-k Return");
            std::this_thread::sleep_for(500ms);
        }
        return desktop_.FindWindow("Tazzlewick", &g);
    }

    // The game started and played from the welcome dialog, until the menu shows in its
    // window; the window's place (width 0 on failure).
    Geometry OpenMenu(const Picture565& menu) {
        Geometry g;
        StartGame();
        if (HasFatalFailure() || !PlayFromWelcomeDialog()) return g;
        if (!WaitForWindow(
                "Tazzlewick", [](const Geometry& p) { return p.width == 800 && p.height == 600; },
                &g)) {
            ADD_FAILURE() << "the game window is not 800 x 600 but " << g.width << "x" << g.height
                          << "; the program said:\n"
                          << GameErrors();
            return Geometry{};
        }
        if (WaitForFrame(g, menu, kRestX, kRestY, 0, 600) != 0) {
            SaveShown("menu-shown");
            ADD_FAILURE() << "the window does not show the runner's menu frame";
            return Geometry{};
        }
        return g;
    }

    void RunnerFrames(Picture565* menu, Picture565* play) {
        auto shots = game_program::RunnerShots(
            root_,
            "0 move " + std::to_string(kRestX) + " " + std::to_string(kRestY) +
                "\n1000 shot menu\n1500 click " + std::to_string(kPlayX) + " " +
                std::to_string(kPlayY) + "\n8000 shot play\n",
            8500);
        *menu = shots["menu"];
        *play = shots["play"];
        ASSERT_EQ(menu->width, 800);
        ASSERT_EQ(play->width, 800);
    }

    // Reads the window, the pointer left alone, until the bat stands at that end of its
    // track ("left" or "right"); the differences of the last read.
    long WaitForBatAt(const std::string& end, const Geometry& g) {
        const long differences = game_program::WaitForBatAt(
            end, batEnds_[end], [&] { return desktop_.Screenshot(g); },
            [&] { return GameRunning(); }, &shown_);
        if (differences != 0) SaveShown(("bat-" + end).c_str());
        return differences;
    }

    void SaveShown(const char* name) {
        game_program::SavePicture(root_ / (std::string(name) + ".ppm"), shown_);
    }

    bool WaitForFile(const char* name, const std::vector<unsigned char>& want) {
        return game_program::WaitForContents(program_ / name, want);
    }

    wayland_desktop::PrivateCompositor desktop_;
    wayland_desktop::VirtualPointer pointer_;
    fs::path root_;
    fs::path program_;
    pid_t game_ = -1;
    int exitStatus_ = -1;
    Picture565 shown_;
    std::map<std::string, Picture565> batEnds_;
};

// The welcome dialog is drawn at its own size, floating, with Play in the accent
// colour; Return plays, and the menu shows pixel for pixel.
TEST_F(WaylandSessionTest, TheWelcomeDialogShowsAndReturnPlays) {
    namespace dialog = plat::dialog;
    Picture565 menu;
    Picture565 play;
    ASSERT_NO_FATAL_FAILURE(RunnerFrames(&menu, &play));
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Geometry g;
    ASSERT_TRUE(WaitForWindow(
        "Welcome to Tazzlewick !",
        [](const Geometry& p) { return p.width == dialog::kWidth && p.height == dialog::kHeight; },
        &g))
        << "the dialog is " << g.width << "x" << g.height << "; the program said:\n"
        << GameErrors();
    const dialog::Rect button = dialog::ControlArea(dialog::Control::Play);
    auto accent = [](uint16_t v) {
        const int r = (v >> 11) << 3;
        const int gr = ((v >> 5) & 63) << 2;
        const int b = (v & 31) << 3;
        return std::abs(r - 53) <= 12 && std::abs(gr - 132) <= 12 && std::abs(b - 228) <= 12;
    };
    const auto end = Clock::now() + 60s;
    do {
        std::this_thread::sleep_for(100ms);
        shown_ = desktop_.Screenshot(g);
    } while ((shown_.width != g.width || !accent(shown_.At(button.x + 8, button.y + 8))) &&
             Clock::now() < end && GameRunning());
    SaveShown("dialog");
    ASSERT_EQ(shown_.width, g.width);
    EXPECT_TRUE(accent(shown_.At(button.x + 8, button.y + 8))) << "Play is not drawn";
    // The picture, pixel for pixel.
    const Picture565 picture =
        x_desktop::ReadPictureFile((program_ / "resources/dialogintro.bmp").string());
    ASSERT_EQ(picture.width, dialog::kPictureArea.w);
    long off = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            off += picture.At(x, y) !=
                   shown_.At(dialog::kPictureArea.x + x, dialog::kPictureArea.y + y);
        }
    }
    EXPECT_EQ(off, 0);
    ASSERT_TRUE(PlayFromWelcomeDialog());
    ASSERT_TRUE(WaitForWindow(
        "Tazzlewick", [](const Geometry& p) { return p.width == 800 && p.height == 600; }, &g))
        << GameErrors();
    EXPECT_TRUE(WaitForFile("data/fullscreen.stt", {1}));
    const long differences = WaitForFrame(g, menu, kRestX, kRestY, 0, 600);
    if (differences != 0) SaveShown("menu-shown");
    EXPECT_EQ(differences, 0) << "the window does not show the runner's menu frame";
    // Neither the dialog nor the game window loaded OpenGL: a window draws without it.
    const std::vector<unsigned char> maps =
        x_desktop::ReadBytes("/proc/" + std::to_string(game_) + "/maps");
    ASSERT_FALSE(maps.empty());
    EXPECT_EQ(std::string(maps.begin(), maps.end()).find("libEGL"), std::string::npos);
    CloseAndExpectCleanExit();
}

// A click on Play whose press and release come at once starts a game; plain moves of the
// pointer then steer the bat to either end of its track, also after keyboards came and
// went (each wtype brings one and takes it away).
TEST_F(WaylandSessionTest, AnInstantClickPlaysAndPointerMovesSteerTheBat) {
    Picture565 menu;
    Picture565 play;
    ASSERT_NO_FATAL_FAILURE(RunnerFrames(&menu, &play));
    batEnds_ = game_program::RunnerShots(
        root_,
        "1000 click 400 225\n2000 move 799 300\n5000 shot right\n5500 move 0 300\n8500 shot "
        "left\n",
        9000);
    ASSERT_EQ(batEnds_["right"].width, 800);
    ASSERT_EQ(batEnds_["left"].width, 800);
    const Geometry g = OpenMenu(menu);
    ASSERT_EQ(g.width, 800);
    int x = 0;
    int y = 0;
    game_program::DesktopPoint(g, kPlayX, kPlayY, &x, &y);
    ASSERT_TRUE(pointer_.Move(x, y));
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(pointer_.Click());
    const long playDifferences = WaitForFrame(g, play, kPlayX, kPlayY, 0, kStillTop);
    if (playDifferences != 0) SaveShown("play-shown");
    ASSERT_EQ(playDifferences, 0) << "the click did not start a game";
    for (const auto& [end, gx] :
         {std::pair{"right", 799}, std::pair{"left", 0}, std::pair{"right", 790}}) {
        SCOPED_TRACE(end);
        // A keyboard comes and goes; the game must not take it as a loss of focus.
        ASSERT_TRUE(desktop_.Keys("-k Shift_L"));
        ASSERT_TRUE(pointer_.Move(g.x + gx, g.y + 300));
        EXPECT_EQ(WaitForBatAt(end, g), 0) << "the bat did not go " << end;
    }
    CloseAndExpectCleanExit();
}

// F11 into full screen and Alt+Enter back: the window covers the desktop with the frame
// scaled between black bars, comes back at its size pixel for pixel, and the choice is
// kept in fullscreen.stt each time.
TEST_F(WaylandSessionTest, F11AndAltEnterSwitchTheGameAndAreKept) {
    Picture565 menu;
    Picture565 play;
    ASSERT_NO_FATAL_FAILURE(RunnerFrames(&menu, &play));
    Geometry g = OpenMenu(menu);
    ASSERT_EQ(g.width, 800);
    ASSERT_TRUE(WaitForFile("data/fullscreen.stt", {1}));
    ASSERT_TRUE(desktop_.Keys("-k F11"));
    ASSERT_TRUE(WaitForWindow(
        "Tazzlewick",
        [](const Geometry& p) {
            return p.x == 0 && p.y == 0 && p.width == kDesktopW && p.height == kDesktopH;
        },
        &g))
        << "full screen left the window at " << g.x << "," << g.y << " " << g.width << "x"
        << g.height;
    EXPECT_TRUE(WaitForFile("data/fullscreen.stt", {0}));
    long differences = WaitForFrame(g, menu, kRestX, kRestY, 0, 600);
    if (differences != 0) SaveShown("fullscreen-menu");
    EXPECT_EQ(differences, 0) << "full screen does not show the scaled menu";

    ASSERT_TRUE(desktop_.Keys("-M alt -k Return -m alt"));
    ASSERT_TRUE(WaitForWindow(
        "Tazzlewick", [](const Geometry& p) { return p.width == 800 && p.height == 600; }, &g));
    EXPECT_TRUE(WaitForFile("data/fullscreen.stt", {1}));
    differences = WaitForFrame(g, menu, kRestX, kRestY, 0, 600);
    if (differences != 0) SaveShown("windowed-menu");
    EXPECT_EQ(differences, 0) << "back in a window, the menu is not shown pixel for pixel";
    CloseAndExpectCleanExit();
}

// A game that starts full screen (the choice stored) covers the desktop from its first
// frame.
TEST_F(WaylandSessionTest, TheStoredFullScreenChoiceStartsFullScreen) {
    Picture565 menu;
    Picture565 play;
    ASSERT_NO_FATAL_FAILURE(RunnerFrames(&menu, &play));
    std::ofstream(program_ / "data/fullscreen.stt", std::ios::binary) << '\x00';
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(PlayFromWelcomeDialog());
    Geometry g;
    ASSERT_TRUE(WaitForWindow(
        "Tazzlewick",
        [](const Geometry& p) { return p.width == kDesktopW && p.height == kDesktopH; }, &g))
        << "the window is " << g.width << "x" << g.height;
    const long differences = WaitForFrame(g, menu, kRestX, kRestY, 0, 600);
    if (differences != 0) SaveShown("fullscreen-menu");
    EXPECT_EQ(differences, 0) << "full screen does not show the scaled menu";
    CloseAndExpectCleanExit();
}

}  // namespace
