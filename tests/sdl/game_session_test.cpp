// The real program, tazzlewick, on the SDL backend as a player meets it: on a private
// Xvfb desktop, on a fresh copy of the generated data tree, steered with xdotool. The
// frames it shows are compared with those of the scripted runner on the same data:
// both present the same 16-bit frame, so the window must show it pixel for pixel.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/toolkit/controlspictures.h"
#include "platform/sdl/dialog_sdl_logic.h"
#include "tests/sdl/game_program.h"
#include "tests/sdl/x_close_request.h"
#include "tests/sdl/x_desktop.h"
#include "tests/sdl/x_window_tools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kDesktopW = 1024;
constexpr int kDesktopH = 768;
using namespace game_program::places;

const fs::path& kBuilt = game_program::Built();

bool CopyProgram(const fs::path& to, bool withExecutable) {
    return game_program::CopyProgram(
        to, withExecutable ? std::vector<const char*>{"tazzlewick", "tazzle-pad-game"}
                           : std::vector<const char*>{});
}

std::vector<int16_t> ReadSamples(const fs::path& file) {
    const std::vector<unsigned char> bytes = x_desktop::ReadBytes(file.string());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(bytes[i * 2] | (bytes[i * 2 + 1] << 8));
    }
    return samples;
}

double Rms(const std::vector<int16_t>& samples) {
    if (samples.empty()) return 0.0;
    double sum = 0.0;
    for (int16_t s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

class GameSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(kBuilt / "data.stamp")) GTEST_SKIP() << "no generated data tree";
        for (const char* tool :
             {"/usr/bin/Xvfb", "/usr/bin/xdotool", "/usr/bin/import", "/usr/bin/convert"}) {
            if (!x_desktop::Installed(tool)) GTEST_SKIP() << tool << " is not installed";
        }
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        root_ =
            fs::temp_directory_path() / ("tazzle-sdlgame-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(root_);
        program_ = root_ / "program";
        ASSERT_TRUE(CopyProgram(program_, true));
        ASSERT_TRUE(server_.Start(kDesktopW, kDesktopH));
        display_ = server_.Display();
        // ASan builds: SDL's session-bus helper keeps one allocation of libdbus to the
        // end of the process; that is the library's, and must not fail the exit status.
        std::ofstream(root_ / "lsan.supp") << "leak:libdbus-1.so\n";
    }

    void TearDown() override {
        if (padInput_ >= 0) close(padInput_);
        if (game_ > 0) {
            kill(game_, SIGKILL);
            waitpid(game_, nullptr, 0);
        }
        if (!root_.empty() && !HasFailure()) fs::remove_all(root_);
    }

    // Starts the game; with a pad, the game with a virtual gamepad that PadCommand steers.
    void StartGame(bool withPad = false) {
        // A game that has ended fails the pad's next line instead of ending the test.
        signal(SIGPIPE, SIG_IGN);
        int pipeFds[2] = {-1, -1};
        if (withPad) {
            ASSERT_EQ(pipe(pipeFds), 0);
        }
        game_ = fork();
        if (game_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (withPad) {
                dup2(pipeFds[0], 0);
                close(pipeFds[0]);
                close(pipeFds[1]);
            }
            setenv("DISPLAY", display_.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", (root_ / "audio.raw").c_str(), 1);
            setenv("TAZZLE_MESSAGES", "stderr", 1);
            // The player's levels (always in the data home) stay in the test's folder.
            setenv("XDG_DATA_HOME", (root_ / "xdg").c_str(), 1);
            setenv("LSAN_OPTIONS", ("suppressions=" + (root_ / "lsan.supp").string()).c_str(), 1);
            const std::string out = (root_ / "game.out").string();
            const std::string err = (root_ / "game.err").string();
            if (std::freopen(out.c_str(), "w", stdout) == nullptr) _exit(126);
            if (std::freopen(err.c_str(), "w", stderr) == nullptr) _exit(126);
            const char* name = withPad ? "tazzle-pad-game" : "tazzlewick";
            const std::string exe = (program_ / name).string();
            execl(exe.c_str(), name, static_cast<char*>(nullptr));
            _exit(127);
        }
        if (withPad) {
            close(pipeFds[0]);
            padInput_ = pipeFds[1];
        }
        ASSERT_GT(game_, 0);
    }

    // A line for the virtual gamepad of a game started with one.
    void PadCommand(const std::string& line) {
        const std::string text = line + "\n";
        ASSERT_EQ(write(padInput_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    bool GameRunning() {
        if (game_ <= 0) return false;
        int status = 0;
        if (waitpid(game_, &status, WNOHANG) == game_) {
            game_ = -1;
            exitStatus_ = status;
            return false;
        }
        return true;
    }

    // Waits for the program to end; false when it is still running after the limit.
    bool WaitForExit(std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (GameRunning()) {
            if (Clock::now() > end) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    std::string GameErrors() { return ReadText(root_ / "game.err"); }

    // The program ends of itself within a few seconds of being asked, with status 0.
    void ExpectCleanExit(const char* how) {
        const auto asked = Clock::now();
        // A player waits a second or two; a loaded test machine under ASan, longer.
        ASSERT_TRUE(WaitForExit(60s)) << "still running 60 s after " << how;
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
        EXPECT_LT(took.count(), 30000) << how;
        ASSERT_TRUE(WIFEXITED(exitStatus_))
            << "ended by signal " << WTERMSIG(exitStatus_) << " after " << how;
        EXPECT_EQ(WEXITSTATUS(exitStatus_), 0) << how << "; the program said:\n" << GameErrors();
    }

    static std::string ReadText(const fs::path& file) {
        const std::vector<unsigned char> bytes = x_desktop::ReadBytes(file.string());
        return std::string(bytes.begin(), bytes.end());
    }

    // The welcome dialog's window once it is there; empty when it never comes.
    std::string FindDialog() {
        const auto end = Clock::now() + 90s;
        std::string dialog;
        while (dialog.empty() && Clock::now() < end && GameRunning()) {
            dialog = x_desktop::FindWindow(display_, "^Welcome to Tazzlewick !$");
            if (dialog.empty()) std::this_thread::sleep_for(100ms);
        }
        return dialog;
    }

    // Answers the welcome dialog with Return (Play is its default button) and waits
    // for the game window; its id, or empty.
    std::string PlayFromWelcomeDialog() {
        const auto end = Clock::now() + 90s;
        const std::string dialog = FindDialog();
        if (dialog.empty()) return {};
        x_desktop::Geometry g;
        std::string window;
        auto lastPress = Clock::now() - 10s;
        while (window.empty() && Clock::now() < end && GameRunning()) {
            // Keys go to the window with the input focus; with no window manager
            // about, the pointer over the dialog and an explicit focus make sure it is
            // the dialog. A press lost while the dialog maps is repeated.
            if (Clock::now() - lastPress > 3s && x_desktop::WindowGeometry(display_, dialog, &g)) {
                x_desktop::MovePointer(display_, g.x + g.width / 2, g.y + g.height / 2);
                x_desktop::Xdotool(display_, "windowfocus " + dialog + " key Return");
                lastPress = Clock::now();
            }
            std::this_thread::sleep_for(100ms);
            window = x_desktop::FindWindow(display_, "^Tazzlewick$");
        }
        return window;
    }

    // The runner on its own fresh copy of the data: the frames that the script's "shot"
    // lines name.
    std::map<std::string, x_desktop::Picture565> RunnerShots(const std::string& script,
                                                             uint32_t until) {
        return game_program::RunnerShots(root_, script, until);
    }

    // Starts the game, plays from the welcome dialog and waits for the menu frame in
    // the window; the window's id (empty on failure) and its place.
    std::string OpenMenu(const x_desktop::Picture565& menu, x_desktop::Geometry* g) {
        StartGame();
        if (HasFatalFailure()) return {};
        const std::string window = PlayFromWelcomeDialog();
        if (window.empty()) {
            ADD_FAILURE() << NoWindowReport();
            return {};
        }
        if (!WaitForPlace(
                window,
                [](const x_desktop::Geometry& p) { return p.width == 800 && p.height == 600; },
                g)) {
            ADD_FAILURE() << "the window is not 800 x 600 but " << g->width << "x" << g->height;
            return {};
        }
        const long differences = WaitForFrame(*g, menu, kRestX, kRestY, 0, 600, 60s);
        if (differences != 0) {
            SaveShown("menu-shown");
            ADD_FAILURE() << "the window does not show the runner's menu frame";
            return {};
        }
        return window;
    }

    // The frames of the runner: the menu with the pointer at rest and with it on Play,
    // and play after a click on Play.
    void RunnerFrames(x_desktop::Picture565* menu, x_desktop::Picture565* play,
                      x_desktop::Picture565* hover = nullptr) {
        auto shots = RunnerShots("0 move " + std::to_string(kRestX) + " " + std::to_string(kRestY) +
                                     "\n1000 shot menu\n1200 move " + std::to_string(kPlayX) + " " +
                                     std::to_string(kPlayY) + "\n1400 shot hover\n1500 click " +
                                     std::to_string(kPlayX) + " " + std::to_string(kPlayY) +
                                     "\n8000 shot play\n",
                                 8500);
        *menu = shots["menu"];
        *play = shots["play"];
        if (hover != nullptr) *hover = shots["hover"];
        ASSERT_EQ(menu->width, 800);
        ASSERT_EQ(play->width, 800);
    }

    static void DesktopPoint(const x_desktop::Geometry& g, int gx, int gy, int* x, int* y) {
        game_program::DesktopPoint(g, gx, gy, x, y);
    }

    static x_desktop::Picture565 Scaled(const x_desktop::Picture565& frame, int w, int h) {
        return game_program::Scaled(frame, w, h);
    }

    // Waits until the window's place on the desktop meets the condition and stays so for
    // a few reads (a window manager may move it in steps); false when it never does.
    template <typename Condition>
    bool WaitForPlace(const std::string& window, Condition condition, x_desktop::Geometry* g) {
        const auto end = Clock::now() + 60s;
        int steady = 0;
        x_desktop::Geometry last;
        while (steady < 5 && Clock::now() < end && GameRunning()) {
            std::this_thread::sleep_for(50ms);
            x_desktop::Geometry now;
            if (!x_desktop::ClientArea(display_, window, &now)) continue;
            const bool same = now.x == last.x && now.y == last.y && now.width == last.width &&
                              now.height == last.height;
            steady = condition(now) && same ? steady + 1 : 0;
            last = now;
        }
        *g = last;
        return steady >= 5;
    }

    // The contents of a file of the program directory once they are want; false when
    // they never become so.
    bool WaitForFile(const char* name, const std::vector<unsigned char>& want) {
        return game_program::WaitForContents(program_ / name, want);
    }

    // The runner's frames with the bat at either end of its track; then the game,
    // with a virtual pad when asked, played from the welcome dialog and a game begun
    // from the menu. The window's id (empty on failure) and its place.
    std::string StartPlaying(bool withPad, x_desktop::Geometry* g) {
        batEnds_ = RunnerShots(
            "1000 click 400 225\n2000 move 799 300\n5000 shot right\n"
            "5500 move 0 300\n8500 shot left\n",
            9000);
        if (batEnds_["right"].width != 800 || batEnds_["left"].width != 800) return {};
        StartGame(withPad);
        const std::string window = PlayFromWelcomeDialog();
        if (window.empty()) {
            ADD_FAILURE() << NoWindowReport();
            return {};
        }
        if (!x_desktop::ClientArea(display_, window, g)) return {};
        ClickUntilTaken(*g, kPlayX, kPlayY);
        return HasFatalFailure() ? std::string() : window;
    }

    // Reads the window, the pointer left alone, until the bat stands at that end of its
    // track ("left" or "right"): the rest of the track shows the playfield as the
    // runner's frame of that end does. The differences of the last read, -1 when the
    // window was never read.
    long WaitForBatAt(const std::string& end, const x_desktop::Geometry& g) {
        const long differences = game_program::WaitForBatAt(
            end, batEnds_[end],
            [&] { return x_desktop::ReadScreen(display_, g, (root_ / "screen.rgb").string()); },
            [&] { return GameRunning(); }, &shown_);
        if (differences != 0) SaveShown(("bat-" + end).c_str());
        return differences;
    }

    // Reads the window until it shows the frame (only rows top to bottom when given and
    // the window is of the frame's size; a window of another size shows it scaled);
    // the differences of the last read, or -1 when it could not be read at all. Each
    // try first puts the pointer on the game pixel (pointerX, pointerY), which also
    // keeps the menu's idle show away.
    long WaitForFrame(const x_desktop::Geometry& g, const x_desktop::Picture565& frame,
                      int pointerX, int pointerY, int top, int bottom, std::chrono::seconds limit) {
        const x_desktop::Picture565 want = Scaled(frame, g.width, g.height);
        if (want.height != frame.height) {
            top = 0;
            bottom = want.height;
        }
        const auto end = Clock::now() + limit;
        long differences = -1;
        do {
            // A step aside that lasts some frames: a pointer that seems not to move
            // leaves the menu idle, and after 8 s its show would start.
            int x = 0;
            int y = 0;
            DesktopPoint(g, pointerX + 1, pointerY, &x, &y);
            x_desktop::MovePointer(display_, x, y);
            std::this_thread::sleep_for(60ms);
            DesktopPoint(g, pointerX, pointerY, &x, &y);
            x_desktop::MovePointer(display_, x, y);
            std::this_thread::sleep_for(150ms);
            shown_ = x_desktop::ReadScreen(display_, g, (root_ / "screen.rgb").string());
            if (shown_.width == want.width) {
                differences =
                    x_desktop::Differences(shown_, want, 0, top, want.width, bottom - top);
                if (differences == 0) return 0;
            }
        } while (Clock::now() < end && GameRunning());
        return differences;
    }

    // Reads the window until its rectangle (x, y, w, h) shows the picture's same
    // rectangle; the differences of the last read, -1 when it was never read.
    long WaitForRegion(const x_desktop::Geometry& g, const x_desktop::Picture565& picture, int x,
                       int y, int w, int h, std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        long differences = -1;
        do {
            std::this_thread::sleep_for(100ms);
            shown_ = x_desktop::ReadScreen(display_, g, (root_ / "screen.rgb").string());
            if (shown_.width != picture.width) continue;
            differences = x_desktop::Differences(shown_, picture, x, y, w, h);
            if (differences == 0) return 0;
        } while (Clock::now() < end && GameRunning());
        return differences;
    }

    // Reads the window until it differs from the frame by more than the cursor could;
    // false when it never does.
    bool WaitForChange(const x_desktop::Geometry& g, const x_desktop::Picture565& from,
                       std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        do {
            std::this_thread::sleep_for(50ms);
            shown_ = x_desktop::ReadScreen(display_, g, (root_ / "screen.rgb").string());
            if (shown_.width == from.width && x_desktop::Differences(shown_, from) > 4000) {
                return true;
            }
        } while (Clock::now() < end && GameRunning());
        return false;
    }

    // A click held as a hand holds it, until the window shows that the game took it (the
    // panel starts to close over the menu): a press and release that both fall between
    // two frames is never seen, and on a loaded machine frames can be far apart.
    void ClickUntilTaken(const x_desktop::Geometry& g, int x, int y) {
        int dx = 0;
        int dy = 0;
        DesktopPoint(g, x, y, &dx, &dy);
        ASSERT_TRUE(x_desktop::MovePointer(display_, dx, dy));
        std::this_thread::sleep_for(150ms);
        const x_desktop::Picture565 before =
            x_desktop::ReadScreen(display_, g, (root_ / "screen.rgb").string());
        ASSERT_EQ(before.width, g.width);
        x_desktop::Xdotool(display_, "mousedown 1");
        const auto end = Clock::now() + 60s;
        long changed = 0;
        // More than the cursor could change by itself.
        while (changed < 4000 && Clock::now() < end && GameRunning()) {
            std::this_thread::sleep_for(20ms);
            shown_ = x_desktop::ReadScreen(display_, g, (root_ / "screen.rgb").string());
            if (shown_.width == before.width) changed = x_desktop::Differences(shown_, before);
        }
        x_desktop::Xdotool(display_, "mouseup 1");
        ASSERT_GE(changed, 4000) << "the press was never taken";
    }

    // The program ended at once without a window: what it said and what the desktop
    // was like then.
    std::string NoWindowReport() {
        return "no game window; the X server " +
               std::string(server_.Running() ? "runs" : "has ended") + " and " +
               (server_.TakesConnections() ? "takes" : "takes no") +
               " connections; the program said:\n" + GameErrors();
    }

    // The last frame read, kept as a picture for a look after a failure.
    void SaveShown(const char* name) {
        game_program::SavePicture(root_ / (std::string(name) + ".ppm"), shown_);
    }

    x_desktop::PrivateXServer server_;
    std::string display_;
    fs::path root_;
    fs::path program_;
    pid_t game_ = -1;
    int padInput_ = -1;
    int exitStatus_ = -1;
    x_desktop::Picture565 shown_;
    std::map<std::string, x_desktop::Picture565> batEnds_;
};

TEST_F(GameSessionTest, MenuMusicPlayAndTheCloseBox) {
    x_desktop::Picture565 menu;
    x_desktop::Picture565 play;
    ASSERT_NO_FATAL_FAILURE(RunnerFrames(&menu, &play));
    // The two frames must tell menu and play apart for the checks below to mean much.
    ASSERT_GT(x_desktop::Differences(menu, play), 800 * 600 / 2);

    ASSERT_NO_FATAL_FAILURE(StartGame());
    const std::string window = PlayFromWelcomeDialog();
    ASSERT_FALSE(window.empty()) << NoWindowReport();
    // The welcome dialog stores its choices as it closes: windowed, no gamepad.
    EXPECT_EQ(x_desktop::ReadBytes((program_ / "data/fullscreen.stt").string()),
              std::vector<unsigned char>{1});
    EXPECT_EQ(x_desktop::ReadBytes((program_ / "data/gamepad.stt").string()),
              std::vector<unsigned char>{0});

    x_desktop::Geometry g;
    ASSERT_TRUE(x_desktop::WindowGeometry(display_, window, &g));
    ASSERT_EQ(g.width, 800);
    ASSERT_EQ(g.height, 600);

    const long menuDifferences = WaitForFrame(g, menu, kRestX, kRestY, 0, 600, 60s);
    if (menuDifferences != 0) SaveShown("menu-shown");
    ASSERT_EQ(menuDifferences, 0) << "the window does not show the runner's menu frame";

    // The menu track plays: the disk driver records the mix as 16-bit stereo at
    // 44100 Hz, in real time. Half a second past the menu's start is enough to judge.
    // The track at the default music level comes to an RMS of about 150.
    const fs::path audio = root_ / "audio.raw";
    const auto audioEnd = Clock::now() + 60s;
    while (Clock::now() < audioEnd &&
           (!fs::exists(audio) || fs::file_size(audio) < 3u * 44100u * 4u)) {
        std::this_thread::sleep_for(100ms);
    }
    const std::vector<int16_t> samples = ReadSamples(audio);
    ASSERT_GE(samples.size(), 3u * 44100u * 2u);
    const std::vector<int16_t> lastSecond(samples.end() - 44100 * 2, samples.end());
    EXPECT_GT(Rms(lastSecond), 80.0) << "the menu music is silent";

    // A click on Play starts a game at level 1; the panel opens over the playfield.
    ASSERT_NO_FATAL_FAILURE(ClickUntilTaken(g, kPlayX, kPlayY));
    const long playDifferences = WaitForFrame(g, play, kPlayX, kPlayY, 0, kStillTop, 60s);
    if (playDifferences != 0) SaveShown("play-shown");
    ASSERT_EQ(playDifferences, 0) << "play did not start";
    EXPECT_GT(x_desktop::Differences(shown_, menu), 800 * 600 / 2);

    // The close box in the middle of a game: every screen unwinds and the program
    // ends normally, soon.
    ASSERT_TRUE(x_desktop::RequestClose(display_, window));
    ExpectCleanExit("the close box");
}

// Named pipes in place of the welcome window's picture and of the high-score table: the
// game opens neither (it would wait in open() for a writer for ever), says that the
// table cannot be read, and starts and plays as usual.
TEST_F(GameSessionTest, PipesInPlaceOfThePicturesAndTheScoresHoldNothingUp) {
    x_desktop::Picture565 menu;
    x_desktop::Picture565 play;
    ASSERT_NO_FATAL_FAILURE(RunnerFrames(&menu, &play));
    for (const char* name : {"resources/dialogintro.bmp", "highscores.raw"}) {
        fs::remove(program_ / name);
        ASSERT_EQ(mkfifo((program_ / name).c_str(), 0644), 0) << name;
    }
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const std::string window = PlayFromWelcomeDialog();
    ASSERT_FALSE(window.empty()) << NoWindowReport();
    x_desktop::Geometry g;
    ASSERT_TRUE(x_desktop::WindowGeometry(display_, window, &g));
    const long menuDifferences = WaitForFrame(g, menu, kRestX, kRestY, 0, 600, 60s);
    if (menuDifferences != 0) SaveShown("menu-shown");
    ASSERT_EQ(menuDifferences, 0) << "the window does not show the runner's menu frame";
    ASSERT_NO_FATAL_FAILURE(ClickUntilTaken(g, kPlayX, kPlayY));
    const long playDifferences = WaitForFrame(g, play, kPlayX, kPlayY, 0, kStillTop, 60s);
    if (playDifferences != 0) SaveShown("play-shown");
    ASSERT_EQ(playDifferences, 0) << "play did not start";
    ASSERT_TRUE(x_desktop::RequestClose(display_, window));
    ExpectCleanExit("the close box");
    EXPECT_NE(GameErrors().find("cannot read " + (program_ / "highscores.raw").string() +
                                ": not a regular file"),
              std::string::npos)
        << GameErrors();
    for (const char* name : {"resources/dialogintro.bmp", "highscores.raw"}) {
        struct stat info {};
        ASSERT_EQ(lstat((program_ / name).c_str(), &info), 0) << name;
        EXPECT_TRUE(S_ISFIFO(info.st_mode)) << name << " is left as it was";
    }
}

// The HUD's score and lives, right-aligned at x 126 (rows 213 and 300, 16 high).
constexpr int kHudLeft = 20;
constexpr int kHudWidth = 110;
constexpr int kScoreTop = 211;
constexpr int kLivesTop = 298;
constexpr int kHudHeight = 20;

long HudDifferences(const x_desktop::Picture565& a, const x_desktop::Picture565& b) {
    return x_desktop::Differences(a, b, kHudLeft, kScoreTop, kHudWidth, kHudHeight) +
           x_desktop::Differences(a, b, kHudLeft, kLivesTop, kHudWidth, kHudHeight);
}

// A game closed in level 1 comes back: the program started again offers it, C goes on
// with it, and it comes back paused, with the score and the lives it was left with.
TEST_F(GameSessionTest, AGameClosedComesBackWithItsScore) {
    x_desktop::Geometry g;
    const std::string window = StartPlaying(false, &g);
    ASSERT_FALSE(window.empty());
    auto read = [&] { return x_desktop::ReadScreen(display_, g, (root_ / "screen.rgb").string()); };
    auto pointer = [&](int gx, int gy) {
        int x = 0;
        int y = 0;
        DesktopPoint(g, gx, gy, &x, &y);
        ASSERT_TRUE(x_desktop::MovePointer(display_, x, y));
    };
    // The ball launched at the left, it breaks crates, and the bat away to the right loses
    // it: the next one rests on the bat, so the score stands still.
    ASSERT_NO_FATAL_FAILURE(pointer(0, 300));
    std::this_thread::sleep_for(2500ms);
    const x_desktop::Picture565 start = read();
    ASSERT_NO_FATAL_FAILURE(ClickUntilTaken(g, 0, 300));
    ASSERT_NO_FATAL_FAILURE(pointer(790, 300));
    const auto end = Clock::now() + 60s;
    x_desktop::Picture565 left;
    while (Clock::now() < end && GameRunning()) {
        std::this_thread::sleep_for(200ms);
        left = read();
        if (left.width == start.width &&
            x_desktop::Differences(left, start, kHudLeft, kLivesTop, kHudWidth, kHudHeight) > 0) {
            break;
        }
    }
    ASSERT_GT(x_desktop::Differences(left, start, kHudLeft, kLivesTop, kHudWidth, kHudHeight), 0)
        << "the ball was never lost";
    std::this_thread::sleep_for(500ms);
    left = read();
    ASSERT_GT(x_desktop::Differences(left, start, kHudLeft, kScoreTop, kHudWidth, kHudHeight), 0)
        << "no crate was broken";
    ASSERT_TRUE(x_desktop::RequestClose(display_, window));
    ExpectCleanExit("the close box");
    ASSERT_TRUE(fs::exists(program_ / "continue.tzr")) << "the game was not kept";

    ASSERT_NO_FATAL_FAILURE(StartGame());
    const std::string again = PlayFromWelcomeDialog();
    ASSERT_FALSE(again.empty()) << NoWindowReport();
    ASSERT_TRUE(x_desktop::ClientArea(display_, again, &g));
    std::this_thread::sleep_for(1500ms);
    const x_desktop::Picture565 offered = read();
    x_desktop::Xdotool(display_, "windowfocus --sync " + again + " key c");
    ASSERT_TRUE(WaitForChange(g, offered, 60s)) << "Continue brought nothing back";
    std::this_thread::sleep_for(500ms);
    const x_desktop::Picture565 paused = read();
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(x_desktop::Differences(paused, read()), 0) << "the game did not come back paused";
    x_desktop::Xdotool(display_, "windowfocus --sync " + again + " key p");
    std::this_thread::sleep_for(800ms);
    const x_desktop::Picture565 back = read();
    if (HudDifferences(back, left) != 0) {
        shown_ = back;
        SaveShown("back-shown");
    }
    EXPECT_EQ(HudDifferences(back, left), 0) << "not the score and lives left";
    EXPECT_GT(x_desktop::Differences(back, paused), 0) << "P did not go on";
    ASSERT_TRUE(x_desktop::RequestClose(display_, again));
    ExpectCleanExit("the close box");
}

// The session's end in the middle of a game keeps it: SIGTERM and SIGHUP ask the program
// to end as the close box does, and it does, the game written down.
class EndOfSessionTest : public GameSessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndOfSessionTest, TheGameIsKept) {
    x_desktop::Geometry g;
    const std::string window = StartPlaying(false, &g);
    ASSERT_FALSE(window.empty());
    std::this_thread::sleep_for(3000ms);
    ASSERT_EQ(kill(game_, GetParam()), 0);
    ExpectCleanExit(strsignal(GetParam()));
    EXPECT_TRUE(fs::exists(program_ / "continue.tzr")) << "the game was not kept";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndOfSessionTest, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(param.param == SIGTERM ? "Sigterm" : "Sighup");
                         });

// The pointer moved as a plain mouse moves it, no button pressed: the bat follows it to
// either end of its track. (An X server driven through XTEST keeps the desktop-wide
// pointer state still; the window's own events tell where the pointer is.)
TEST_F(GameSessionTest, PlainPointerMovesSteerTheBat) {
    x_desktop::Geometry g;
    const std::string window = StartPlaying(false, &g);
    ASSERT_FALSE(window.empty());
    // The bat starts in the middle, where neither end's frame is empty.
    for (const auto& [end, x] :
         {std::pair{"right", 799}, std::pair{"left", 0}, std::pair{"right", 790}}) {
        SCOPED_TRACE(end);
        ASSERT_TRUE(x_desktop::MovePointer(display_, g.x + x, g.y + 300));
        EXPECT_EQ(WaitForBatAt(end, g), 0) << "the bat did not go " << end;
    }
    ASSERT_TRUE(x_desktop::RequestClose(display_, window));
    ExpectCleanExit("the close box");
}

// A gamepad plugged in after the start, with "Use gamepad" ticked: its stick at 70 % of
// its travel steers the bat to the right end of its track, its D-pad to the left end,
// and nothing moves the mouse meanwhile.
TEST_F(GameSessionTest, AGamepadPluggedInLaterSteersTheBat) {
    std::ofstream(program_ / "data/gamepad.stt", std::ios::binary) << '\x01';
    x_desktop::Geometry g;
    const std::string window = StartPlaying(true, &g);
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(x_desktop::ReadBytes((program_ / "data/gamepad.stt").string()),
              std::vector<unsigned char>{1});
    ASSERT_NO_FATAL_FAILURE(PadCommand("plug"));
    ASSERT_NO_FATAL_FAILURE(PadCommand("stick 22937"));
    EXPECT_EQ(WaitForBatAt("right", g), 0) << "the stick did not steer the bat right";
    ASSERT_NO_FATAL_FAILURE(PadCommand("stick 0"));
    ASSERT_NO_FATAL_FAILURE(PadCommand("dpad left"));
    EXPECT_EQ(WaitForBatAt("left", g), 0) << "the D-pad did not steer the bat left";
    ASSERT_NO_FATAL_FAILURE(PadCommand("dpad none"));
    ASSERT_TRUE(x_desktop::RequestClose(display_, window));
    ExpectCleanExit("the close box");
    EXPECT_NE(GameErrors().find("pad: plugged in as 0"), std::string::npos) << GameErrors();
}

// xdotool's instant click, its press and release with no time between them, is taken
// every time: Play starts a game, and the game-over screen's "Click to continue" ends.
TEST_F(GameSessionTest, AnInstantClickIsTakenEveryTime) {
    x_desktop::Picture565 menu;
    x_desktop::Picture565 play;
    ASSERT_NO_FATAL_FAILURE(RunnerFrames(&menu, &play));
    x_desktop::Geometry g;
    const std::string window = OpenMenu(menu, &g);
    ASSERT_FALSE(window.empty());
    const x_desktop::Picture565 gameOver =
        x_desktop::ReadPictureFile((program_ / "data/go/gameover.bmp").string());
    ASSERT_EQ(gameOver.width, 800);
    int taken = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int x = 0;
        int y = 0;
        DesktopPoint(g, kPlayX, kPlayY, &x, &y);
        ASSERT_TRUE(x_desktop::MovePointer(display_, x, y));
        std::this_thread::sleep_for(200ms);
        const x_desktop::Picture565 before =
            x_desktop::ReadScreen(display_, g, (root_ / "screen.rgb").string());
        x_desktop::Xdotool(display_, "click 1");
        // Within the menu's idle time, or the attract show would change the screen.
        if (!WaitForChange(g, before, 5s)) continue;
        ++taken;
        // Out of the game at once (the score enters no table), and the game-over
        // picture's click, as instant.
        ASSERT_EQ(WaitForFrame(g, play, kPlayX, kPlayY, 0, kStillTop, 60s), 0);
        x_desktop::Xdotool(display_, "windowfocus --sync " + window + " key Escape");
        ASSERT_EQ(WaitForRegion(g, gameOver, 0, 0, 800, 250, 60s), 0) << "no game-over screen";
        std::this_thread::sleep_for(300ms);
        x_desktop::Xdotool(display_, "click 1");
        ASSERT_EQ(WaitForFrame(g, menu, kRestX, kRestY, 0, 600, 60s), 0) << "not back in the menu";
    }
    EXPECT_EQ(taken, 10) << "instant clicks on Play taken";
    ASSERT_TRUE(x_desktop::RequestClose(display_, window));
    ExpectCleanExit("the close box");
}

// Ctrl+S pressed and let go at once in the editor saves the level, and S never also
// chooses the strongbox: the chosen crate stays the red one.
TEST_F(GameSessionTest, AnInstantCtrlSSavesAndLeavesTheCrateAlone) {
    x_desktop::Picture565 menu;
    x_desktop::Picture565 play;
    ASSERT_NO_FATAL_FAILURE(RunnerFrames(&menu, &play));
    // The editor as the runner shows it, a crate painted: the palette with the red crate
    // chosen.
    const auto editor = RunnerShots(
        "1000 key E\n2000 click 500 200\n2200 move 700 300\n"
        "3000 shot editor\n",
        3500);
    const x_desktop::Picture565& palette = editor.at("editor");
    x_desktop::Geometry g;
    const std::string window = OpenMenu(menu, &g);
    ASSERT_FALSE(window.empty());
    x_desktop::Xdotool(display_, "windowfocus --sync " + window + " key e");
    // The palette's crates, two rows from (182, 430).
    ASSERT_EQ(WaitForRegion(g, palette, 182, 430, 352, 52, 60s), 0) << "no editor";
    int x = 0;
    int y = 0;
    DesktopPoint(g, 500, 200, &x, &y);
    x_desktop::MovePointer(display_, x, y);
    std::this_thread::sleep_for(200ms);
    x_desktop::Xdotool(display_, "click 1");
    DesktopPoint(g, 700, 300, &x, &y);
    x_desktop::MovePointer(display_, x, y);
    const fs::path levels = root_ / "xdg/tazzlewick/levels";
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::this_thread::sleep_for(300ms);
        x_desktop::Xdotool(display_,
                           "keydown --delay 0 ctrl keydown --delay 0 s keyup --delay 0 s "
                           "keyup --delay 0 ctrl");
        const auto end = Clock::now() + 60s;
        bool saved = false;
        while (!saved && Clock::now() < end) {
            std::error_code ec;
            for (const auto& f : fs::directory_iterator(levels, ec)) {
                saved = saved || f.path().extension() == ".lvl";
            }
            std::this_thread::sleep_for(50ms);
        }
        EXPECT_TRUE(saved) << "no level saved";
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(WaitForRegion(g, palette, 182, 430, 352, 52, 5s), 0)
            << "the crate chosen changed";
    }
    ASSERT_TRUE(x_desktop::RequestClose(display_, window));
    ExpectCleanExit("the close box");
}

// Under a window manager five round trips through full screen (F11 and back) leave the
// window where it was.
TEST_F(GameSessionTest, FullScreenRoundTripsKeepTheWindowsPlace) {
    if (!x_desktop::Installed("/usr/bin/openbox")) GTEST_SKIP() << "openbox is not installed";
    x_desktop::PrivateWindowManager manager;
    ASSERT_TRUE(manager.Start(display_));
    x_desktop::Picture565 menu;
    x_desktop::Picture565 play;
    ASSERT_NO_FATAL_FAILURE(RunnerFrames(&menu, &play));
    x_desktop::Geometry before;
    const std::string window = OpenMenu(menu, &before);
    ASSERT_FALSE(window.empty());
    for (int trip = 1; trip <= 5; ++trip) {
        SCOPED_TRACE("round trip " + std::to_string(trip));
        x_desktop::Geometry g;
        x_desktop::Xdotool(display_, "windowfocus --sync " + window + " key F11");
        ASSERT_TRUE(WaitForPlace(
            window,
            [](const x_desktop::Geometry& p) {
                return p.width == kDesktopW && p.height == kDesktopH;
            },
            &g));
        x_desktop::Xdotool(display_, "windowfocus --sync " + window + " key F11");
        ASSERT_TRUE(WaitForPlace(
            window,
            [&](const x_desktop::Geometry& p) {
                return p.x == before.x && p.y == before.y && p.width == 800 && p.height == 600;
            },
            &g))
            << "back at " << g.x << "," << g.y << " " << g.width << "x" << g.height << ", not "
            << before.x << "," << before.y;
    }
    ASSERT_TRUE(x_desktop::RequestClose(display_, window));
    ExpectCleanExit("the close box");
}

// A gamepad alone, as SDL's game-controller API reads it, through the welcome dialog
// (Start plays, and ticks "Use gamepad"), a game (A starts and launches, Start pauses
// under the sign and goes on, Back ends it from the pause), the name typed with the
// D-pad, the table, the editor, the options, and Quit.
TEST_F(GameSessionTest, AGamepadAloneGoesThroughEveryScreen) {
    namespace cp = controlspictures;
    std::vector<unsigned char> table(9 * 260, 0);
    for (int i = 0; i < 9; ++i) {
        std::memcpy(table.data() + 260 * i, "ZZZ", 3);
        const int32_t score = -10 - i;
        std::memcpy(table.data() + 260 * i + 256, &score, sizeof score);
    }
    std::ofstream(program_ / "highscores.raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(table.data()),
               static_cast<std::streamsize>(table.size()));
    x_desktop::Picture565 menu;
    x_desktop::Picture565 play;
    ASSERT_NO_FATAL_FAILURE(RunnerFrames(&menu, &play));
    const x_desktop::Picture565 sign =
        x_desktop::ReadPictureFile((program_ / cp::kPausePicture).string());
    ASSERT_EQ(sign.width, cp::kSignWidth);

    ASSERT_NO_FATAL_FAILURE(StartGame(true));
    ASSERT_NO_FATAL_FAILURE(PadCommand("plug"));
    // SDL's game-controller buttons.
    enum { A = 0, B = 1, X = 2, Y = 3, Back = 4, Start = 6, Up = 11, Down = 12, Right = 14 };
    auto press = [this](int button) {
        PadCommand("button " + std::to_string(button) + " 1");
        std::this_thread::sleep_for(80ms);
        PadCommand("button " + std::to_string(button) + " 0");
        std::this_thread::sleep_for(250ms);
    };
    ASSERT_FALSE(FindDialog().empty()) << NoWindowReport();
    std::string window;
    const auto end = Clock::now() + 60s;
    while (window.empty() && Clock::now() < end && GameRunning()) {
        press(Start);
        std::this_thread::sleep_for(500ms);
        window = x_desktop::FindWindow(display_, "^Tazzlewick$");
    }
    ASSERT_FALSE(window.empty()) << NoWindowReport();
    EXPECT_EQ(x_desktop::ReadBytes((program_ / "data/gamepad.stt").string()),
              std::vector<unsigned char>{1});
    x_desktop::Geometry g;
    ASSERT_TRUE(WaitForPlace(
        window, [](const x_desktop::Geometry& p) { return p.width == 800 && p.height == 600; },
        &g));
    // The menu, by its title board.
    ASSERT_EQ(WaitForRegion(g, menu, 240, 80, 320, 60, 60s), 0) << "no menu";

    // The sign's pixels where it stands, the key left out.
    auto signDifferences = [&](const x_desktop::Picture565& frame) {
        long off = 0;
        for (int y = 0; y < cp::kSignHeight; ++y) {
            for (int x = 0; x < cp::kSignWidth; ++x) {
                const uint16_t want = sign.At(x, cp::kSignHeight + y);
                if (want != 0x001F && frame.At(cp::kSignX + x, cp::kSignY + y) != want) ++off;
            }
        }
        return off;
    };
    auto waitForSign = [&](bool shown) {
        const auto until = Clock::now() + 60s;
        do {
            std::this_thread::sleep_for(100ms);
            shown_ = x_desktop::ReadScreen(display_, g, (root_ / "screen.rgb").string());
            if (shown_.width == 800 && (signDifferences(shown_) == 0) == shown) return true;
        } while (Clock::now() < until && GameRunning());
        return false;
    };

    press(A);
    ASSERT_EQ(WaitForRegion(g, play, 0, 0, 800, kStillTop, 60s), 0) << "A started no game";
    press(A);
    press(Start);
    EXPECT_TRUE(waitForSign(true)) << "Start showed no pause sign";
    press(Start);
    EXPECT_TRUE(waitForSign(false)) << "Start did not go on";
    press(Start);
    EXPECT_TRUE(waitForSign(true));
    press(Back);
    std::this_thread::sleep_for(3s);

    // TOM with the D-pad: Down from an empty place is Z, Up is A; A moves on, Start ends.
    const struct {
        int button;
        int times;
    } name[] = {{Down, 7}, {A, 1}, {Down, 12}, {A, 1}, {Up, 13}, {Start, 1}};
    for (const auto& n : name) {
        for (int i = 0; i < n.times; ++i) press(n.button);
    }
    const auto named = Clock::now() + 60s;
    std::vector<unsigned char> scores;
    while (Clock::now() < named) {
        scores = x_desktop::ReadBytes((program_ / "highscores.raw").string());
        if (scores.size() == table.size() && std::memcmp(scores.data(), "TOM", 4) == 0) break;
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_EQ(scores.size(), table.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(scores.data())), "TOM");
    ASSERT_EQ(WaitForRegion(g, menu, 240, 80, 320, 60, 60s), 0) << "not back in the menu";

    // The table and back, the editor and back, the options with the music one up.
    press(X);
    std::this_thread::sleep_for(2s);
    press(B);
    std::this_thread::sleep_for(2s);
    press(Y);
    std::this_thread::sleep_for(2s);
    press(B);
    std::this_thread::sleep_for(2s);
    ASSERT_EQ(WaitForRegion(g, menu, 240, 80, 320, 60, 60s), 0) << "not back in the menu";
    press(Down);
    press(A);
    std::this_thread::sleep_for(2s);
    press(Right);
    press(B);
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(x_desktop::ReadBytes((program_ / "prefvol.raw").string()),
              (std::vector<unsigned char>{5, 0, 0, 0, 9, 0, 0, 0}));
    // B puts the focus on Quit, A quits (and the program is gone before A is let go).
    press(B);
    PadCommand("button " + std::to_string(A) + " 1");
    ExpectCleanExit("Quit with the pad");
}

// A close request or the end of the session (SIGTERM, which SDL turns into a quit
// request) ends the program normally, soon: also with another application in front,
// when the game stands still, instead of waiting to be brought back.
struct QuitCase {
    const char* name;
    bool inBackground;
    bool bySignal;
};

class QuitTest : public GameSessionTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitTest, AQuitRequestEndsTheProgramAtOnce) {
    const QuitCase& c = GetParam();
    x_desktop::Picture565 menu;
    x_desktop::Picture565 play;
    ASSERT_NO_FATAL_FAILURE(RunnerFrames(&menu, &play));
    x_desktop::Geometry g;
    const std::string window = OpenMenu(menu, &g);
    ASSERT_FALSE(window.empty());
    std::unique_ptr<x_desktop::FocusThief> other;
    if (c.inBackground) {
        x_desktop::Xdotool(display_, "windowfocus --sync " + window);
        other = std::make_unique<x_desktop::FocusThief>(display_);
        ASSERT_TRUE(other->HasFocus());
    }
    if (c.bySignal) {
        ASSERT_EQ(kill(game_, SIGTERM), 0);
    } else {
        ASSERT_TRUE(x_desktop::RequestClose(display_, window));
    }
    ExpectCleanExit(c.name);
}

INSTANTIATE_TEST_SUITE_P(Requests, QuitTest,
                         ::testing::Values(QuitCase{"SigtermInFront", false, true},
                                           QuitCase{"CloseBoxInTheBackground", true, false},
                                           QuitCase{"SigtermInTheBackground", true, true}),
                         [](const ::testing::TestParamInfo<QuitCase>& param) {
                             return std::string(param.param.name);
                         });

// F11 into full screen and Alt+Enter back, without a window manager and under openbox:
// the window covers the desktop and shows the frame scaled between black bars, the
// pointer lights the Play button through the letterbox, and the choice is kept in
// fullscreen.stt each time.
class DisplayModeSessionTest : public GameSessionTest,
                               public ::testing::WithParamInterface<bool> {};

TEST_P(DisplayModeSessionTest, F11AndAltEnterSwitchTheGameAndAreKept) {
    const bool withWindowManager = GetParam();
    if (withWindowManager && !x_desktop::Installed("/usr/bin/openbox")) {
        GTEST_SKIP() << "openbox is not installed";
    }
    x_desktop::PrivateWindowManager manager;
    if (withWindowManager) {
        ASSERT_TRUE(manager.Start(display_));
    }
    x_desktop::Picture565 menu;
    x_desktop::Picture565 play;
    x_desktop::Picture565 hover;
    ASSERT_NO_FATAL_FAILURE(RunnerFrames(&menu, &play, &hover));
    x_desktop::Geometry g;
    const std::string window = OpenMenu(menu, &g);
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(WaitForFile("data/fullscreen.stt", {1}));

    x_desktop::Xdotool(display_, "windowfocus --sync " + window + " key F11");
    ASSERT_TRUE(WaitForPlace(
        window,
        [](const x_desktop::Geometry& p) {
            return p.x == 0 && p.y == 0 && p.width == kDesktopW && p.height == kDesktopH;
        },
        &g))
        << "full screen left the window at " << g.x << "," << g.y << " " << g.width << "x"
        << g.height;
    EXPECT_TRUE(WaitForFile("data/fullscreen.stt", {0}));
    long differences = WaitForFrame(g, menu, kRestX, kRestY, 0, 600, 60s);
    if (differences != 0) SaveShown("fullscreen-menu");
    EXPECT_EQ(differences, 0) << "full screen does not show the scaled menu";
    differences = WaitForFrame(g, hover, kPlayX, kPlayY, 0, 600, 60s);
    if (differences != 0) SaveShown("fullscreen-hover");
    EXPECT_EQ(differences, 0) << "the pointer on Play through the letterbox does not light it";

    x_desktop::Xdotool(display_, "windowfocus --sync " + window + " key alt+Return");
    ASSERT_TRUE(WaitForPlace(
        window, [](const x_desktop::Geometry& p) { return p.width == 800 && p.height == 600; },
        &g));
    EXPECT_TRUE(WaitForFile("data/fullscreen.stt", {1}));
    differences = WaitForFrame(g, menu, kRestX, kRestY, 0, 600, 60s);
    if (differences != 0) SaveShown("windowed-menu");
    EXPECT_EQ(differences, 0) << "back in a window, the menu is not shown pixel for pixel";

    ASSERT_TRUE(x_desktop::RequestClose(display_, window));
    ExpectCleanExit("the close box");
}

INSTANTIATE_TEST_SUITE_P(Desktops, DisplayModeSessionTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return std::string(param.param ? "Openbox" : "NoWindowManager");
                         });

// The welcome dialog as the desktop shows it, at the desktop's scale of 1 and of 2: its
// picture, the two check boxes as the files tick them, the labels in an anti-aliased
// font, Play marked as the default button, the focus on the first control, and the
// game's icon.
class WelcomeDialogLookTest : public GameSessionTest, public ::testing::WithParamInterface<int> {
  protected:
    // A colour of the shown dialog, from its 5-6-5 reading.
    struct Rgb {
        int r, g, b;
    };
    static Rgb At(const x_desktop::Picture565& p, int x, int y) {
        const uint16_t v = p.At(x, y);
        return Rgb{(v >> 11) << 3, ((v >> 5) & 63) << 2, (v & 31) << 3};
    }
    static bool Near(Rgb c, int r, int g, int b) {
        return std::abs(c.r - r) <= 12 && std::abs(c.g - g) <= 12 && std::abs(c.b - b) <= 12;
    }
    static bool Accent(Rgb c) { return Near(c, 53, 132, 228); }
    static bool White(Rgb c) { return c.r >= 240 && c.g >= 240 && c.b >= 240; }
    static bool Grey(Rgb c) { return std::abs(c.r - c.g) <= 16 && std::abs(c.g - c.b) <= 16; }

    // How the pixels of a rectangle of the dialog's own pixels fall, at the scale.
    struct Census {
        int total = 0;
        int accent = 0;
        int white = 0;
        int dark = 0;  // the text's colour
        int ramp = 0;  // between the text and the ground: the glyphs' smooth edges
        int inkLeft = 1 << 20;
        int inkRight = -1;
    };
    Census Count(const x_desktop::Picture565& p, const plat::dialog::Rect& r, int inset) const {
        Census c;
        const int s = GetParam();
        for (int y = r.y * s + inset; y < (r.y + r.h) * s - inset; ++y) {
            for (int x = r.x * s + inset; x < (r.x + r.w) * s - inset; ++x) {
                const Rgb px = At(p, x, y);
                ++c.total;
                c.accent += Accent(px);
                c.white += White(px);
                const bool dark = px.r < 80 && px.g < 80 && px.b < 80;
                c.dark += dark;
                c.ramp += Grey(px) && px.r >= 80 && px.r < 200;
                if (dark) {
                    c.inkLeft = std::min(c.inkLeft, x);
                    c.inkRight = std::max(c.inkRight, x);
                }
            }
        }
        return c;
    }
};

TEST_P(WelcomeDialogLookTest, TheDialogShowsItsControlsInTheDesktopsLook) {
    const int s = GetParam();
    namespace dialog = plat::dialog;
    ASSERT_TRUE(x_desktop::SetXftDpi(display_, 96 * s));
    std::ofstream(program_ / "data/gamepad.stt", std::ios::binary) << '\x01';
    std::ofstream(program_ / "data/fullscreen.stt", std::ios::binary) << '\x01';
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const std::string window = FindDialog();
    ASSERT_FALSE(window.empty()) << NoWindowReport();
    x_desktop::Geometry g;
    ASSERT_TRUE(WaitForPlace(
        window,
        [s](const x_desktop::Geometry& p) {
            return p.width == dialog::kWidth * s && p.height == dialog::kHeight * s;
        },
        &g))
        << "the dialog is " << g.width << "x" << g.height;
    // Read until Play shows in its colour: the dialog has drawn itself.
    const dialog::Rect play = dialog::ControlArea(dialog::Control::Play);
    const auto end = Clock::now() + 60s;
    do {
        std::this_thread::sleep_for(100ms);
        shown_ = x_desktop::ReadScreen(display_, g, (root_ / "screen.rgb").string());
    } while ((shown_.width != g.width || !Accent(At(shown_, (play.x + 8) * s, (play.y + 8) * s))) &&
             Clock::now() < end && GameRunning());
    ASSERT_EQ(shown_.width, g.width);
    SaveShown(("dialog-" + std::to_string(s) + "x").c_str());

    // Play, the default button, in the accent colour with its label in white; Help and
    // Quit in grey with dark labels.
    const Census playButton = Count(shown_, play, 3 * s);
    EXPECT_GT(playButton.accent, playButton.total * 6 / 10);
    EXPECT_GT(playButton.white, 20 * s * s);
    for (dialog::Control c : {dialog::Control::Help, dialog::Control::Quit}) {
        SCOPED_TRACE(dialog::ControlLabel(c));
        const Census button = Count(shown_, dialog::ControlArea(c), 3 * s);
        EXPECT_EQ(button.accent, 0);
        EXPECT_GT(button.dark, 30 * s * s);
        EXPECT_GT(button.ramp, 20 * s * s);
    }
    // The ticks as the files gave them: "Use gamepad" ticked (the accent colour with a
    // white tick), "Play Full Screen" not (white inside a grey edge).
    const Census ticked = Count(shown_, dialog::CheckBoxSquare(dialog::Control::Gamepad), 2 * s);
    EXPECT_GT(ticked.accent, ticked.total / 3);
    EXPECT_GT(ticked.white, 8 * s * s);
    const Census empty = Count(shown_, dialog::CheckBoxSquare(dialog::Control::FullScreen), 3 * s);
    EXPECT_EQ(empty.white, empty.total);
    // The labels: dark text with smooth edges, as long as their words.
    for (dialog::Control c : {dialog::Control::Gamepad, dialog::Control::FullScreen}) {
        SCOPED_TRACE(dialog::ControlLabel(c));
        dialog::Rect label = dialog::ControlArea(c);
        label.x += dialog::kCheckBoxSize + dialog::kLabelGap - 2;
        label.w -= dialog::kCheckBoxSize + dialog::kLabelGap - 2;
        const Census text = Count(shown_, label, 0);
        EXPECT_GT(text.dark, 60 * s * s);
        EXPECT_GT(text.ramp, 40 * s * s);
        const int letters = static_cast<int>(std::string(dialog::ControlLabel(c)).size());
        EXPECT_GT(text.inkRight - text.inkLeft, letters * 6 * s);
        EXPECT_LT(text.inkRight - text.inkLeft, letters * 10 * s);
    }
    // The focus ring round the first control's square.
    dialog::Rect ring = dialog::CheckBoxSquare(dialog::Control::Gamepad);
    ring = dialog::Rect{ring.x - 5, ring.y - 5, ring.w + 10, 5};
    const Census focus = Count(shown_, ring, 0);
    int bluish = 0;
    for (int y = ring.y * s; y < (ring.y + ring.h) * s; ++y) {
        for (int x = ring.x * s; x < (ring.x + ring.w) * s; ++x) {
            const Rgb px = At(shown_, x, y);
            bluish += px.b > px.r + 30;
        }
    }
    EXPECT_GT(bluish, 20 * s) << focus.total;
    // The picture, pixel for pixel at a scale of 1, smoothly enlarged at 2.
    const x_desktop::Picture565 picture =
        x_desktop::ReadPictureFile((program_ / "resources/dialogintro.bmp").string());
    ASSERT_EQ(picture.width, dialog::kPictureArea.w);
    long off = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Rgb want = At(picture, x, y);
            const Rgb got = At(shown_, (dialog::kPictureArea.x + x) * s + s / 2,
                               (dialog::kPictureArea.y + y) * s + s / 2);
            off += std::abs(want.r - got.r) + std::abs(want.g - got.g) + std::abs(want.b - got.b);
        }
    }
    const long mean = off / (picture.width * picture.height);
    if (s == 1) {
        EXPECT_EQ(mean, 0);
    } else {
        EXPECT_LT(mean, 24);
    }
    // The game's icon, as the game window has it.
    int iconW = 0;
    int iconH = 0;
    EXPECT_TRUE(x_desktop::WindowIconSize(display_, window, &iconW, &iconH));
    EXPECT_EQ(iconW, 64);
    EXPECT_EQ(iconH, 64);

    // Return plays with the choices as they were.
    const std::string game = PlayFromWelcomeDialog();
    ASSERT_FALSE(game.empty()) << NoWindowReport();
    EXPECT_EQ(x_desktop::ReadBytes((program_ / "data/gamepad.stt").string()),
              std::vector<unsigned char>{1});
    ASSERT_TRUE(x_desktop::RequestClose(display_, game));
    ExpectCleanExit("the close box");
}

INSTANTIATE_TEST_SUITE_P(Scales, WelcomeDialogLookTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "Scale" + std::to_string(param.param);
                         });

}  // namespace
