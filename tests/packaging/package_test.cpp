// The Debian packages of the build tree, unpacked into a temporary root as dpkg would
// put them under /: what they hold and declare, what lintian says of them, and the
// installed programs run there, finding their data from their own folder.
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
#include <map>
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
const fs::path kGames = kUsr / TAZZLE_BINDIR;
const fs::path kData = kUsr / TAZZLE_DATADIR;
const std::string kAppId = TAZZLE_APP_ID;
const std::string kVersion = TAZZLE_VERSION;

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// The package file of that name in the package folder; empty when there is none.
fs::path PackageFile(const std::string& name) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(TAZZLE_PACKAGE_DIR, ec)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() == ".deb" && file.rfind(name + "_", 0) == 0) {
            return entry.path();
        }
    }
    return {};
}

// The plain files a package holds, as paths below the root ("usr/games/tazzlewick").
std::set<std::string> FilesOf(const fs::path& deb) {
    int status = -1;
    const std::string listing = x_desktop::Capture("dpkg-deb -c " + Quoted(deb), &status);
    std::set<std::string> files;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t at = line.find(" ./");
        if (at != std::string::npos && line[0] == '-') files.insert(line.substr(at + 3));
    }
    return files;
}

// A scratch folder of the test's own, removed when the test passed.
class InstalledTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"tazzlewick", "tazzlewick-data", "tazzlewick-tools"}) {
            ASSERT_FALSE(PackageFile(name).empty()) << "no " << name << " in " TAZZLE_PACKAGE_DIR;
        }
        ASSERT_TRUE(fs::is_directory(kUsr)) << "the packages were not unpacked";
        scratch_ = test_files::FreshFolderForTest("tazzle-package");
    }
    void TearDown() override {
        if (!scratch_.empty() && !HasFailure()) fs::remove_all(scratch_);
    }

    fs::path scratch_;
};

struct PackageCase {
    const char* name;
    bool ownArchitecture;  // else "all"
    std::vector<std::string> depends;
    std::vector<std::string> files;  // below the root, beside its doc folder's
};

std::vector<PackageCase> Packages() {
    std::vector<PackageCase> packages = {
        {"tazzlewick",
         true,
         // The data of the same version, and the shared libraries the game links, as
         // dpkg-shlibdeps names their packages.
         {"tazzlewick-data (= " + kVersion + ")", "libc6", "libstdc++6", "libsdl2-2.0-0",
          "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0", "libvorbisfile3", "libjpeg62-turbo"},
         {"usr/games/tazzlewick", "usr/share/applications/" + kAppId + ".desktop",
          "usr/share/metainfo/" + kAppId + ".metainfo.xml", "usr/share/man/man6/tazzlewick.6.gz"}},
        {"tazzlewick-data",
         false,
         {},
         {"usr/share/games/tazzlewick/tazzle.ini",
          "usr/share/games/tazzlewick/resources/dialogintro.bmp",
          "usr/share/games/tazzlewick/resources/gameicon.bmp",
          "usr/share/games/tazzlewick/data/help/english/index.html",
          "usr/share/lintian/overrides/tazzlewick-data"}},
        {"tazzlewick-tools",
         true,
         {"tazzlewick-data (= " + kVersion + ")", "libc6", "libsdl2-2.0-0"},
         {"usr/games/tazzle-levelc", "usr/games/tazzlewick-runner",
          "usr/share/man/man6/tazzle-levelc.6.gz", "usr/share/man/man6/tazzlewick-runner.6.gz"}},
    };
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string n = std::to_string(size);
        packages[1].files.push_back("usr/share/icons/hicolor/" + n + "x" + n +
                                    "/apps/tazzlewick.png");
    }
    for (const auto& entry : fs::recursive_directory_iterator(kBuilt / "data")) {
        if (!entry.is_regular_file() || entry.path().extension() == ".stt") continue;
        packages[1].files.push_back("usr/share/games/tazzlewick/" +
                                    fs::relative(entry.path(), kBuilt).string());
    }
    return packages;
}

// Each package's control fields: Debian's section and priority for a game, one source,
// the architecture, and what it depends on.
TEST_F(InstalledTest, EachPackageDeclaresItselfAndWhatItNeeds) {
    int status = -1;
    const std::string arch = x_desktop::Capture("dpkg --print-architecture", &status);
    ASSERT_EQ(status, 0);
    for (const PackageCase& p : Packages()) {
        SCOPED_TRACE(p.name);
        const std::string fields = x_desktop::Capture(
            "dpkg-deb -f " + Quoted(PackageFile(p.name)) +
                " Package Version Architecture Section Priority Source Maintainer Depends",
            &status);
        ASSERT_EQ(status, 0) << fields;
        for (const std::string& line :
             {"Package: " + std::string(p.name) + "\n", "Version: " + kVersion + "\n",
              "Architecture: " + (p.ownArchitecture ? arch : std::string("all\n")),
              std::string("Section: games\n"), std::string("Priority: optional\n"),
              std::string("Source: tazzlewick\n"), std::string("Maintainer: ")}) {
            EXPECT_NE(fields.find(line), std::string::npos) << line << " in\n" << fields;
        }
        for (const std::string& depend : p.depends) {
            EXPECT_NE(fields.find(depend), std::string::npos) << depend << " in\n" << fields;
        }
        if (p.depends.empty()) {
            EXPECT_EQ(fields.find("Depends:"), std::string::npos) << fields;
        }
    }
    const std::string game = x_desktop::Capture(
        "dpkg-deb -f " + Quoted(PackageFile("tazzlewick")) + " Recommends", &status);
    EXPECT_EQ(game, "xdg-utils, fonts-dejavu-core\n");
}

// Each package holds its own files, each file is in one package only, and none of the
// files a game played in the build folder leaves behind is in any.
TEST_F(InstalledTest, EachPackageHoldsItsOwnFiles) {
    std::map<std::string, std::string> owner;
    for (const PackageCase& p : Packages()) {
        SCOPED_TRACE(p.name);
        const std::set<std::string> files = FilesOf(PackageFile(p.name));
        std::vector<std::string> wanted = p.files;
        const std::string doc = "usr/share/doc/" + std::string(p.name) + "/";
        wanted.push_back(doc + "copyright");
        wanted.push_back(doc + "changelog.gz");
        for (const std::string& file : wanted) EXPECT_TRUE(files.count(file)) << file;
        for (const std::string& file : files) {
            EXPECT_TRUE(owner.emplace(file, p.name).second)
                << file << " is in " << owner[file] << " too";
            for (const char* kept : {".stt", ".raw", ".tmp.", ".damaged"}) {
                EXPECT_EQ(file.find(kept), std::string::npos) << file;
            }
        }
    }
}

// The copyright file is machine-readable and gives the project's licence; the changelog
// is Debian's form of CHANGELOG.md, its newest entry this version.
TEST_F(InstalledTest, TheLicenceAndTheChangelogGoWithEachPackage) {
    for (const char* name : {"tazzlewick", "tazzlewick-data", "tazzlewick-tools"}) {
        SCOPED_TRACE(name);
        const fs::path doc = kUsr / "share/doc" / name;
        const std::string copyright = test_files::ReadText(doc / "copyright");
        EXPECT_EQ(
            copyright.rfind(
                "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
            0u);
        EXPECT_NE(copyright.find("\nFiles: *\nCopyright: 2026-2027 The Tazzlewick developers\n"
                                 "License: Expat\n"),
                  std::string::npos);
        EXPECT_NE(copyright.find("\nLicense: Expat\n Permission is hereby granted"),
                  std::string::npos);
        int status = -1;
        const std::string changelog =
            x_desktop::Capture("gzip -dc " + Quoted(doc / "changelog.gz"), &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(
            changelog.rfind("tazzlewick (" + kVersion + ") unstable; urgency=medium\n\n  * ", 0),
            0u)
            << changelog;
        EXPECT_NE(changelog.find("\n -- "), std::string::npos) << changelog;
    }
}

// lintian, pedantic and with its informational tags, has nothing to say of the packages
// that they do not say themselves (their overrides, each with its reason).
TEST_F(InstalledTest, LintianFindsNothingToSay) {
    if (!x_desktop::Installed("/usr/bin/lintian")) {
        FAIL() << "lintian is not installed: scripts/install-deps.sh test installs it";
    }
    std::string debs;
    for (const char* name : {"tazzlewick", "tazzlewick-data", "tazzlewick-tools"}) {
        debs += " " + Quoted(PackageFile(name));
    }
    int status = -1;
    std::string said = x_desktop::Capture(
        "lintian --pedantic --display-info --display-experimental --fail-on "
        "error,warning,info,pedantic,experimental" +
            debs + " 2>&1",
        &status);
    // Said when the tests run as root, as in a container; not a tag.
    const std::string root = "running with root privileges is not recommended!\n";
    if (said.rfind(root, 0) == 0) said.erase(0, root.size());
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(said, "");
}

// As installed, the desktop entry, the metainfo and the icons fit together, validated as
// a distribution does: with no flags, so that nothing they name may fail to resolve.
TEST_F(InstalledTest, DesktopFilesValidateAsInstalled) {
    int status = -1;
    std::string said = x_desktop::Capture(
        "desktop-file-validate " + Quoted(kUsr / "share/applications" / (kAppId + ".desktop")) +
            " 2>&1",
        &status);
    EXPECT_EQ(status, 0) << said;
    said = x_desktop::Capture("appstreamcli validate " +
                                  Quoted(kUsr / "share/metainfo" / (kAppId + ".metainfo.xml")) +
                                  " 2>&1",
                              &status);
    EXPECT_EQ(status, 0) << said;
    said = x_desktop::Capture("appstreamcli validate-tree " + Quoted(kRoot) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << said;
}

// Each manual page renders without a warning, and every installed path it names is
// there: the pages were made for the prefix they are installed under.
TEST_F(InstalledTest, TheManualPagesRenderAndNameTheInstalledPaths) {
    for (const char* page : {"tazzlewick", "tazzle-levelc", "tazzlewick-runner"}) {
        SCOPED_TRACE(page);
        const fs::path file = kUsr / "share/man/man6" / (std::string(page) + ".6.gz");
        int status = -1;
        const std::string warnings = x_desktop::Capture(
            "MANWIDTH=80 man --warnings -P cat -l " + Quoted(file) + " 2>&1 >/dev/null", &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(warnings, "");
        const std::string text = x_desktop::Capture(
            "MANWIDTH=200 MAN_KEEP_FORMATTING= man -P cat -l " + Quoted(file) + " 2>/dev/null",
            &status);
        EXPECT_EQ(status, 0);
        EXPECT_NE(text.find(std::string(page) + " - "), std::string::npos) << text;
        std::istringstream words(text);
        std::string word;
        int named = 0;
        while (words >> word) {
            if (word.rfind("/usr/", 0) != 0) continue;
            while (!word.empty() &&
                   (word.back() == ',' || word.back() == ':' || word.back() == '.' ||
                    word.back() == ';' || word.back() == ')')) {
                word.pop_back();
            }
            ++named;
            EXPECT_TRUE(fs::exists(kRoot / word.substr(1))) << word;
            EXPECT_EQ(word.find("/usr/local"), std::string::npos) << word;
        }
        EXPECT_GT(named, 0) << "the page names no installed path";
    }
}

TEST_F(InstalledTest, TheProgramsAnswerTheirVersionAndHelp) {
    const struct {
        const char* program;
        const char* help;  // the start of its help
    } cases[] = {
        {"tazzlewick", "usage: tazzlewick"},
        {"tazzle-levelc", "usage:\n  tazzle-levelc compile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const fs::path program = kGames / c.program;
        int status = -1;
        EXPECT_EQ(x_desktop::Capture(Quoted(program) + " --version", &status),
                  std::string(c.program) + " " + kVersion + "\n");
        EXPECT_EQ(status, 0);
        const std::string help = x_desktop::Capture(Quoted(program) + " --help", &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(help.rfind(c.help, 0), 0u) << help;
    }
}

// The installed runner plays from the installed data; being given the data folder as
// its program directory, it writes there, so it gets an unpacked root of its own.
TEST_F(InstalledTest, TheRunnerPlaysASessionFromTheInstalledData) {
    const fs::path root = scratch_ / "root";
    int status = -1;
    for (const char* name : {"tazzlewick-data", "tazzlewick-tools"}) {
        x_desktop::Capture("dpkg-deb -x " + Quoted(PackageFile(name)) + " " + Quoted(root),
                           &status);
        ASSERT_EQ(status, 0);
    }
    const fs::path script = scratch_ / "play.txt";
    std::ofstream(script) << "1000 click 400 225\n"  // Play
                             "2500 click 400 300\n"  // launch the ball
                             "5000 shot play\n";
    const std::string output =
        x_desktop::Capture(Quoted(root / "usr" / TAZZLE_BINDIR / "tazzlewick-runner") + " " +
                               Quoted(root / "usr" / TAZZLE_DATADIR) + " " + Quoted(script) +
                               " --out " + Quoted(scratch_) + " --until 6000 2>&1",
                           &status);
    EXPECT_EQ(status, 0) << output;
    // A picture, sound or map that is not found shows as a message.
    EXPECT_EQ(output.find("message:"), std::string::npos) << output;
    EXPECT_NE(output.find("frames: "), std::string::npos) << output;
    EXPECT_EQ(x_desktop::ReadPictureFile((scratch_ / "play.png").string()).width, 800);
}

// The command of the installed desktop entry's Exec line.
std::string DesktopExec() {
    std::ifstream entry(kUsr / "share/applications" / (kAppId + ".desktop"));
    std::string line;
    while (std::getline(entry, line)) {
        if (line.rfind("Exec=", 0) == 0) return line.substr(5);
    }
    return {};
}

// The installed game on a private desktop, started as the desktop starts it: the
// desktop entry's Exec line, with the installed programs' folder on the PATH. It finds
// its data two folders away, shows its welcome window and its game window without a
// word of complaint, and keeps the player's files in the player's own folder, not in
// the installed tree (even as root, who could write there).
TEST_F(InstalledTest, TheGameFindsItsDataAndKeepsThePlayersFilesInTheirFolder) {
    const std::string exec = DesktopExec();
    ASSERT_EQ(exec, "tazzlewick");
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
        const std::string path = kGames.string() + ":/usr/bin:/bin";
        setenv("PATH", path.c_str(), 1);
        execl("/bin/sh", "sh", "-c", ("exec " + exec).c_str(), static_cast<char*>(nullptr));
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
    EXPECT_FALSE(fs::exists(kData / "data/fullscreen.stt"));
    EXPECT_FALSE(fs::exists(kGames / "data"));
}

}  // namespace
