// The real program, tazzlewick, on the SDL backend as a player meets it: on a private
// Xvfb desktop, on a fresh copy of the generated data tree, steered with xdotool. The
// frames it shows are compared with those of the scripted runner on the same data:
// both present the same 16-bit frame, so the window must show it pixel for pixel.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/sdl/x_close_request.h"
#include "tests/sdl/x_desktop.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kDesktopW = 1024;
constexpr int kDesktopH = 768;
// Where the pointer rests in the menu: off every button, so that nothing is lit.
constexpr int kRestX = 700;
constexpr int kRestY = 100;
// The middle of the menu's Play button.
constexpr int kPlayX = 400;
constexpr int kPlayY = 225;
// The top of the playfield (the title board and the bricks) stands still during play;
// lower down the bonus counts and the boat sails.
constexpr int kStillTop = 120;

const fs::path kBuilt = TAZZLE_BINARY_DIR;

bool CopyProgram(const fs::path& to, bool withExecutable) {
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const char* entry : {"tazzle.ini", "data", "resources"}) {
        if (fs::exists(kBuilt / entry)) {
            fs::copy(kBuilt / entry, to / entry, fs::copy_options::recursive, ec);
            if (ec) return false;
        }
    }
    // The game finds its data beside its own executable (/proc/self/exe, with links
    // resolved), so the copy gets the executable too.
    if (withExecutable) {
        fs::copy_file(kBuilt / "tazzlewick", to / "tazzlewick", ec);
        if (ec) return false;
    }
    return true;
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
        root_ = fs::temp_directory_path() /
                ("tazzle-sdlgame-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
            setenv("DISPLAY", display_.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", (root_ / "audio.raw").c_str(), 1);
            setenv("TAZZLE_MESSAGES", "stderr", 1);
            setenv("LSAN_OPTIONS", ("suppressions=" + (root_ / "lsan.supp").string()).c_str(), 1);
            const std::string out = (root_ / "game.out").string();
            const std::string err = (root_ / "game.err").string();
            if (std::freopen(out.c_str(), "w", stdout) == nullptr) _exit(126);
            if (std::freopen(err.c_str(), "w", stderr) == nullptr) _exit(126);
            const std::string exe = (program_ / "tazzlewick").string();
            execl(exe.c_str(), "tazzlewick", static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(game_, 0);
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

    // Answers the welcome dialog with Return (Play is its default button) and waits
    // for the game window; its id, or empty.
    std::string PlayFromWelcomeDialog() {
        const auto end = Clock::now() + 90s;
        std::string dialog;
        while (dialog.empty() && Clock::now() < end && GameRunning()) {
            dialog = x_desktop::FindWindow(display_, "^Welcome to Tazzlewick !$");
            if (dialog.empty()) std::this_thread::sleep_for(100ms);
        }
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

    // The frames of the runner on its own fresh copy of the data: the menu with the
    // pointer at rest, and play after a click on Play.
    void RunnerFrames(x_desktop::Picture565* menu, x_desktop::Picture565* play) {
        const fs::path copy = root_ / "runner";
        ASSERT_TRUE(CopyProgram(copy, false));
        const fs::path script = root_ / "runner.txt";
        std::ofstream(script) << "0 move " << kRestX << " " << kRestY << "\n"
                              << "1000 shot menu\n"
                              << "1500 click " << kPlayX << " " << kPlayY << "\n"
                              << "8000 shot play\n";
        int status = -1;
        const std::string output = x_desktop::Capture(
            "'" + (kBuilt / "tazzlewick-runner").string() + "' '" + copy.string() + "' '" +
                script.string() + "' --out '" + root_.string() + "' --until 8500 2>&1",
            &status);
        ASSERT_EQ(status, 0) << output;
        *menu = x_desktop::ReadPictureFile((root_ / "menu.png").string());
        *play = x_desktop::ReadPictureFile((root_ / "play.png").string());
        ASSERT_EQ(menu->width, 800);
        ASSERT_EQ(play->width, 800);
    }

    // Reads the window until its frame matches (only rows top to bottom when given);
    // the differences of the last read, or -1 when it could not be read at all.
    // Each try first puts the pointer at (pointerX, pointerY) of the game area, which
    // also keeps the menu's idle show away.
    long WaitForFrame(const x_desktop::Geometry& g, const x_desktop::Picture565& want, int pointerX,
                      int pointerY, int top, int bottom, std::chrono::seconds limit) {
        const auto end = Clock::now() + limit;
        long differences = -1;
        do {
            // A step aside that lasts some frames: a pointer that seems not to move
            // leaves the menu idle, and after 8 s its show would start.
            x_desktop::MovePointer(display_, g.x + pointerX + 1, g.y + pointerY);
            std::this_thread::sleep_for(60ms);
            x_desktop::MovePointer(display_, g.x + pointerX, g.y + pointerY);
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

    // A click held as a hand holds it, until the window shows that the game took it (the
    // panel starts to close over the menu): a press and release that both fall between
    // two frames is never seen, and on a loaded machine frames can be far apart.
    void ClickUntilTaken(const x_desktop::Geometry& g, int x, int y) {
        ASSERT_TRUE(x_desktop::MovePointer(display_, g.x + x, g.y + y));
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
        std::ofstream out(root_ / (std::string(name) + ".ppm"), std::ios::binary);
        out << "P6\n" << shown_.width << " " << shown_.height << "\n255\n";
        for (uint16_t p : shown_.pixels) {
            const unsigned char rgb[3] = {static_cast<unsigned char>((p >> 11) << 3),
                                          static_cast<unsigned char>(((p >> 5) & 63) << 2),
                                          static_cast<unsigned char>((p & 31) << 3)};
            out.write(reinterpret_cast<const char*>(rgb), 3);
        }
    }

    x_desktop::PrivateXServer server_;
    std::string display_;
    fs::path root_;
    fs::path program_;
    pid_t game_ = -1;
    int exitStatus_ = -1;
    x_desktop::Picture565 shown_;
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

// SDL turns SIGTERM into a quit request, which the game takes as the close box.
TEST_F(GameSessionTest, SigtermAtTheMenuEndsTheProgramNormally) {
    x_desktop::Picture565 menu;
    x_desktop::Picture565 play;
    ASSERT_NO_FATAL_FAILURE(RunnerFrames(&menu, &play));
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const std::string window = PlayFromWelcomeDialog();
    ASSERT_FALSE(window.empty()) << NoWindowReport();
    x_desktop::Geometry g;
    ASSERT_TRUE(x_desktop::WindowGeometry(display_, window, &g));
    ASSERT_EQ(WaitForFrame(g, menu, kRestX, kRestY, 0, 600, 60s), 0);
    ASSERT_EQ(kill(game_, SIGTERM), 0);
    ExpectCleanExit("SIGTERM");
}

}  // namespace
