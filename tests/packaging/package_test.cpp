// The Debian package of the build tree, unpacked into a temporary root as dpkg would
// put it under /: what it holds and declares, and the installed programs run there,
// finding their data from their own folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/test_files.h"
#include "tests/sdl/x_close_request.h"
#include "tests/sdl/x_desktop.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

const fs::path kBuilt = TAZZLE_BINARY_DIR;
const fs::path kRoot = TAZZLE_PACKAGE_ROOT;
const fs::path kUsr = kRoot / "usr";
const std::string kAppId = TAZZLE_APP_ID;

fs::path PackageFile() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(TAZZLE_PACKAGE_DIR, ec)) {
        if (entry.path().extension() == ".deb") return entry.path();
    }
    return {};
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// A scratch folder of the test's own, removed when the test passed.
class InstalledTest : public ::testing::Test {
  protected:
    void SetUp() override {
        deb_ = PackageFile();
        ASSERT_FALSE(deb_.empty()) << "no package in " TAZZLE_PACKAGE_DIR;
        ASSERT_TRUE(fs::is_directory(kUsr)) << "the package was not unpacked";
        scratch_ = test_files::FreshFolderForTest("tazzle-package");
    }
    void TearDown() override {
        if (!scratch_.empty() && !HasFailure()) fs::remove_all(scratch_);
    }

    fs::path deb_;
    fs::path scratch_;
};

TEST_F(InstalledTest, DeclaresItselfAndTheLibrariesItNeeds) {
    int status = -1;
    const std::string fields = x_desktop::Capture(
        "dpkg-deb -f " + Quoted(deb_) + " Package Version Section Maintainer Depends Recommends",
        &status);
    ASSERT_EQ(status, 0) << fields;
    EXPECT_NE(fields.find("Package: tazzlewick\n"), std::string::npos) << fields;
    EXPECT_NE(fields.find("Version: " TAZZLE_VERSION "\n"), std::string::npos) << fields;
    EXPECT_NE(fields.find("Section: games\n"), std::string::npos) << fields;
    EXPECT_NE(fields.find("Maintainer: "), std::string::npos) << fields;
    EXPECT_NE(fields.find("Recommends: xdg-utils"), std::string::npos) << fields;
    // The shared libraries the programs link, as dpkg-shlibdeps names their packages.
    for (const char* library : {"libc6", "libstdc++6", "libsdl2-2.0-0", "libsdl2-image-2.0-0",
                                "libvorbisfile3", "libjpeg62-turbo"}) {
        EXPECT_NE(fields.find(library), std::string::npos) << library << " in\n" << fields;
    }
}

// Every file under the usual prefixes, the whole generated data tree, and none of the
// files a game played in the build folder leaves behind.
TEST_F(InstalledTest, HoldsTheGameUnderTheUsualPrefixes) {
    int status = -1;
    const std::string listing = x_desktop::Capture("dpkg-deb -c " + Quoted(deb_), &status);
    ASSERT_EQ(status, 0);
    std::set<std::string> files;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t at = line.find(" ./");
        if (at != std::string::npos && line[0] == '-') files.insert(line.substr(at + 3));
    }
    std::vector<std::string> wanted = {
        "usr/bin/tazzlewick",
        "usr/bin/tazzlewick-runner",
        "usr/bin/tazzle-levelc",
        "usr/share/tazzlewick/tazzle.ini",
        "usr/share/tazzlewick/resources/dialogintro.bmp",
        "usr/share/tazzlewick/resources/gameicon.bmp",
        "usr/share/applications/" + kAppId + ".desktop",
        "usr/share/metainfo/" + kAppId + ".metainfo.xml",
        "usr/share/man/man6/tazzlewick.6.gz",
    };
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string n = std::to_string(size);
        wanted.push_back("usr/share/icons/hicolor/" + n + "x" + n + "/apps/tazzlewick.png");
    }
    for (const auto& entry : fs::recursive_directory_iterator(kBuilt / "data")) {
        if (!entry.is_regular_file() || entry.path().extension() == ".stt") continue;
        wanted.push_back("usr/share/tazzlewick/" + fs::relative(entry.path(), kBuilt).string());
    }
    for (const std::string& file : wanted) EXPECT_TRUE(files.count(file)) << file;
    for (const std::string& file : files) {
        for (const char* kept : {".stt", ".raw", ".tmp.", ".damaged"}) {
            EXPECT_EQ(file.find(kept), std::string::npos) << file;
        }
    }
}

// As installed, the desktop entry, the metainfo and the icons fit together.
TEST_F(InstalledTest, DesktopFilesValidateAsInstalled) {
    int status = -1;
    std::string said = x_desktop::Capture(
        "desktop-file-validate " + Quoted(kUsr / "share/applications" / (kAppId + ".desktop")) +
            " 2>&1",
        &status);
    EXPECT_EQ(status, 0) << said;
    said = x_desktop::Capture(
        "appstreamcli validate-tree --no-net --explain " + Quoted(kRoot) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << said;
}

TEST_F(InstalledTest, TheGameAnswersItsVersionAndHelp) {
    const fs::path game = kUsr / "bin/tazzlewick";
    int status = -1;
    EXPECT_EQ(x_desktop::Capture(Quoted(game) + " --version", &status),
              "tazzlewick " TAZZLE_VERSION "\n");
    EXPECT_EQ(status, 0);
    const std::string help = x_desktop::Capture(Quoted(game) + " --help", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(help.rfind("usage: tazzlewick", 0), 0u) << help;
}

// The installed runner plays from the installed data; being given the data folder as
// its program directory, it writes there, so it gets an unpacked root of its own.
TEST_F(InstalledTest, TheRunnerPlaysASessionFromTheInstalledData) {
    const fs::path root = scratch_ / "root";
    int status = -1;
    x_desktop::Capture("dpkg-deb -x " + Quoted(deb_) + " " + Quoted(root), &status);
    ASSERT_EQ(status, 0);
    const fs::path script = scratch_ / "play.txt";
    std::ofstream(script) << "1000 click 400 225\n"  // Play
                             "2500 click 400 300\n"  // launch the ball
                             "5000 shot play\n";
    const std::string output = x_desktop::Capture(
        Quoted(root / "usr/bin/tazzlewick-runner") + " " + Quoted(root / "usr/share/tazzlewick") +
            " " + Quoted(script) + " --out " + Quoted(scratch_) + " --until 6000 2>&1",
        &status);
    EXPECT_EQ(status, 0) << output;
    // A picture, sound or map that is not found shows as a message.
    EXPECT_EQ(output.find("message:"), std::string::npos) << output;
    EXPECT_NE(output.find("frames: "), std::string::npos) << output;
    EXPECT_EQ(x_desktop::ReadPictureFile((scratch_ / "play.png").string()).width, 800);
}

// The installed game on a private desktop: it finds its data two folders away, shows
// its welcome window and its game window without a word of complaint, and keeps the
// player's files in the player's own folder, not in the installed tree (even as root,
// who could write there).
TEST_F(InstalledTest, TheGameFindsItsDataAndKeepsThePlayersFilesInTheirFolder) {
    for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool"}) {
        if (!x_desktop::Installed(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    x_desktop::PrivateXServer server;
    ASSERT_TRUE(server.Start(1024, 768));
    const std::string display = server.Display();
    const fs::path home = scratch_ / "home";
    fs::create_directories(home);
    const pid_t game = fork();
    if (game == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        setenv("DISPLAY", display.c_str(), 1);
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("TAZZLE_MESSAGES", "stderr", 1);
        const std::string err = (scratch_ / "game.err").string();
        if (std::freopen(err.c_str(), "w", stderr) == nullptr) _exit(126);
        const std::string exe = (kUsr / "bin/tazzlewick").string();
        execl(exe.c_str(), "tazzlewick", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(game, 0);
    int exitStatus = -1;
    auto running = [&] {
        if (waitpid(game, &exitStatus, WNOHANG) == game) return false;
        return true;
    };

    // Return presses Play, the welcome window's default button.
    std::string window;
    const auto end = Clock::now() + 90s;
    auto lastPress = Clock::now() - 10s;
    while (window.empty() && Clock::now() < end && running()) {
        const std::string dialog = x_desktop::FindWindow(display, "^Welcome to Tazzlewick !$");
        if (!dialog.empty() && Clock::now() - lastPress > 3s) {
            x_desktop::Xdotool(display, "windowfocus " + dialog + " key Return");
            lastPress = Clock::now();
        }
        std::this_thread::sleep_for(100ms);
        window = x_desktop::FindWindow(display, "^Tazzlewick$");
    }
    const bool shown = !window.empty();
    if (shown) {
        // The menu loads its pictures and music; a file it cannot find is said at once.
        std::this_thread::sleep_for(2s);
        // The desktop entry's StartupWMClass names the game window's class.
        EXPECT_EQ(x_desktop::Xdotool(display, "search --class '^tazzlewick$'"), window + "\n");
        // The icon comes from the installed data, not from beside the executable.
        EXPECT_GT(x_desktop::IconWidth(display, window), 0);
        EXPECT_TRUE(x_desktop::RequestClose(display, window));
    }
    const auto closing = Clock::now() + 60s;
    while (running() && Clock::now() < closing) std::this_thread::sleep_for(20ms);
    if (running()) {
        kill(game, SIGKILL);
        waitpid(game, &exitStatus, 0);
    }
    const std::string said = test_files::ReadText(scratch_ / "game.err");
    ASSERT_TRUE(shown) << "no game window; the game said:\n" << said;
    ASSERT_TRUE(WIFEXITED(exitStatus));
    EXPECT_EQ(WEXITSTATUS(exitStatus), 0);
    EXPECT_EQ(said, "");

    const fs::path folder = home / ".local/share/tazzlewick";
    EXPECT_EQ(x_desktop::ReadBytes((folder / "fullscreen.stt").string()),
              std::vector<unsigned char>{1});
    EXPECT_EQ(x_desktop::ReadBytes((folder / "gamepad.stt").string()),
              std::vector<unsigned char>{0});
    // Made for the player alone, and every missing folder above it too.
    for (const fs::path& made : {home / ".local", home / ".local/share", folder}) {
        struct stat info {};
        ASSERT_EQ(stat(made.c_str(), &info), 0) << made;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    EXPECT_FALSE(fs::exists(kUsr / "share/tazzlewick/data/fullscreen.stt"));
    EXPECT_FALSE(fs::exists(kUsr / "bin/data"));
}

}  // namespace
