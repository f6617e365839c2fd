// Where the game finds its data and keeps the player's files, on the headless backend:
// beside the executable, or installed with the data in ../share/tazzlewick (or
// ../share/games/tazzlewick) and the player's files in the XDG data folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/ksystem.h"
#include "game/toolkit/gamefiles.h"
#include "game/toolkit/rawfile.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/common/test_files.h"

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

constexpr const char* kInstalled = "../share/tazzlewick";

using test_files::ScopedEnv;

// A prefix of the test's own: bin/ for the executable, share/tazzlewick/ for installed
// data, home/ for the player.
class GameFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = test_files::FreshFolderForTest("tazzle-gamefiles");
        fs::create_directories(root_ / "bin");
        plat::headless::Reset();
        plat::headless::SetExecutableDirectory((root_ / "bin").string());
    }
    void TearDown() override {
        LocateGameData(nullptr);
        plat::headless::Reset();
        if (!HasFailure()) fs::remove_all(root_);
    }

    void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    static Bytes Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    static unsigned Mode(const fs::path& path) {
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) return 0;
        return info.st_mode & 07777;
    }

    fs::path root_;
};

// The executable's own folder wins when it holds the data; an installed folder only
// stands in for it, the one the game was installed with first, then either layout;
// with none, names still resolve beside the executable.
TEST_F(GameFilesTest, TheDataIsBesideTheExecutableOrInstalledTwoFoldersAway) {
    const struct {
        const char* what;
        bool besideHasData;
        std::vector<const char*> installedWithData;  // below root_
        const char* programDir;                      // below root_
        bool installed;
    } cases[] = {
        {"build tree", true, {}, "bin", false},
        {"installed", false, {"share/tazzlewick"}, "share/tazzlewick", true},
        {"installed in Debian's layout for games",
         false,
         {"share/games/tazzlewick"},
         "share/games/tazzlewick",
         true},
        {"both layouts: the one it was installed with first",
         false,
         {"share/tazzlewick", "share/games/tazzlewick"},
         "share/tazzlewick",
         true},
        {"both: the executable's folder first", true, {"share/tazzlewick"}, "bin", false},
        {"neither", false, {}, "bin", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(root_ / "bin/tazzle.ini");
        fs::remove_all(root_ / "share");
        if (c.besideHasData) Write(root_ / "bin/tazzle.ini", "[DATA]\r\n");
        for (const char* folder : c.installedWithData) {
            Write(root_ / folder / "tazzle.ini", "[DATA]\r\n");
        }
        LocateGameData(kInstalled);
        EXPECT_EQ(std::string(ResolveAppPath("data/x.bmp")),
                  (root_ / c.programDir / "data/x.bmp").string());
        EXPECT_EQ(IsAppDirectoryInstalled(), c.installed);
        // The welcome dialog records the directory again, with the same result.
        InitAppDirectory();
        EXPECT_EQ(std::string(ResolveAppPath("tazzle.ini")),
                  (root_ / c.programDir / "tazzle.ini").string());
    }
    // Without the rule the executable's folder is the program directory, as before.
    LocateGameData(nullptr);
    EXPECT_EQ(std::string(ResolveAppPath("tazzle.ini")), (root_ / "bin/tazzle.ini").string());
    EXPECT_FALSE(IsAppDirectoryInstalled());
}

TEST_F(GameFilesTest, TheUsersDataFolderFollowsTheXdgRules) {
    const std::string home = (root_ / "home").string();
    const struct {
        const char* what;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string folder;
    } cases[] = {
        {"XDG_DATA_HOME", "/srv/ann/data/", home, "/srv/ann/data"},
        {"a relative XDG_DATA_HOME is ignored", "data", home, home + "/.local/share"},
        {"an empty XDG_DATA_HOME is ignored", "", home, home + "/.local/share"},
        {"HOME", std::nullopt, home + "/", home + "/.local/share"},
        {"a home at the root", std::nullopt, "/", "/.local/share"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        const ScopedEnv homeVar("HOME", c.home);
        EXPECT_EQ(plat::UserDataDirectory(), c.folder);
        EXPECT_EQ(PlayerFolder(), c.folder + "/tazzlewick");
    }
    // Without HOME the password database names the home.
    const ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    const ScopedEnv homeVar("HOME", std::nullopt);
    const std::string folder = plat::UserDataDirectory();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(fs::path(folder).filename(), "share");
}

// Built or unpacked, the player's files stay beside the data; installed, they go to
// the player's folder under their own names, with the folders made for the player
// alone, and are read back from there.
TEST_F(GameFilesTest, AnInstalledGameKeepsThePlayersFilesInTheirFolder) {
    const ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    const ScopedEnv home("HOME", (root_ / "home").string());
    fs::create_directories(root_ / "home");
    const fs::path folder = root_ / "home/.local/share/tazzlewick";

    Write(root_ / "bin/tazzle.ini", "[DATA]\r\n");
    fs::create_directories(root_ / "bin/data");
    LocateGameData(kInstalled);
    EXPECT_EQ(PlayerFilePath("data/gamepad.stt"), (root_ / "bin/data/gamepad.stt").string());
    EXPECT_EQ(PlayerFilePath("al.raw"), (root_ / "bin/al.raw").string());

    fs::remove(root_ / "bin/tazzle.ini");
    Write(root_ / "share/tazzlewick/tazzle.ini", "[DATA]\r\n");
    fs::create_directories(root_ / "share/tazzlewick/data");
    LocateGameData(kInstalled);
    EXPECT_EQ(PlayerFilePath("data/gamepad.stt"), (folder / "gamepad.stt").string());
    EXPECT_EQ(PlayerFilePath("highscores.raw"), (folder / "highscores.raw").string());

    unsigned char value = 0;
    EXPECT_FALSE(ReadPlayerFile("data/gamepad.stt", &value, 1));
    EXPECT_FALSE(fs::exists(root_ / "home/.local")) << "nothing is made before a write";
    const unsigned char one = 1;
    ASSERT_TRUE(WritePlayerFile("data/gamepad.stt", &one, 1));
    EXPECT_EQ(Read(folder / "gamepad.stt"), Bytes{1});
    EXPECT_TRUE(ReadPlayerFile("data/gamepad.stt", &value, 1));
    EXPECT_EQ(value, 1);
    for (const fs::path& made : {root_ / "home/.local", root_ / "home/.local/share", folder}) {
        EXPECT_EQ(Mode(made), 0700u) << made;
    }
    EXPECT_FALSE(fs::exists(root_ / "share/tazzlewick/data/gamepad.stt"));
    EXPECT_FALSE(fs::exists(root_ / "share/tazzlewick/gamepad.stt"));
}

// The player's own levels live in the player's folder also for a game run from its
// build folder: they outlive the data tree, and every copy of the game finds them.
TEST_F(GameFilesTest, ThePlayersLevelsAlwaysLiveInTheirFolder) {
    const ScopedEnv xdg("XDG_DATA_HOME", (root_ / "xdg").string());
    Write(root_ / "bin/tazzle.ini", "[DATA]\r\n");
    LocateGameData(kInstalled);
    const fs::path levels = root_ / "xdg/tazzlewick/levels";
    EXPECT_EQ(PlayerLevelsFolder(), levels.string());
    EXPECT_EQ(PlayerFilePath("al.raw"), (root_ / "bin/al.raw").string());
    EXPECT_EQ(PlayerFilePath(PlayerLevelFile("cove.lvl").c_str()), (levels / "cove.lvl").string());
    const std::string text = "name = Cove\n";
    ASSERT_TRUE(WritePlayerFile("levels/cove.lvl", text.data(), text.size()));
    EXPECT_EQ(Read(levels / "cove.lvl"), Bytes(text.begin(), text.end()));
    for (const fs::path& made : {root_ / "xdg/tazzlewick", levels}) {
        EXPECT_EQ(Mode(made), 0700u) << made;
    }
    EXPECT_FALSE(fs::exists(root_ / "bin/levels"));
}

// A file that cannot be written is said on standard error with its path and the
// reason, once however often the game tries, and the call reports the failure.
TEST_F(GameFilesTest, AFileThatCannotBeWrittenIsSaidOnce) {
    Write(root_ / "bin/tazzle.ini", "[DATA]\r\n");
    // In the program directory: a folder stands where the file should be.
    fs::create_directories(root_ / "bin/highscores.raw/inside");
    // In the player's folder: its parent is a plain file, so it cannot be made.
    Write(root_ / "plain", "x");
    const ScopedEnv xdg("XDG_DATA_HOME", (root_ / "plain/data").string());
    Write(root_ / "share/tazzlewick/tazzle.ini", "[DATA]\r\n");
    const struct {
        const char* what;
        bool installed;
        const char* name;
        std::string path;
        const char* reason;
    } cases[] = {
        {"beside the data", false, "highscores.raw", (root_ / "bin/highscores.raw").string(),
         "Is a directory"},
        {"in the player's folder", true, "data/fullscreen.stt",
         (root_ / "plain/data/tazzlewick/fullscreen.stt").string(), "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.installed) fs::remove(root_ / "bin/tazzle.ini");
        LocateGameData(kInstalled);
        ::testing::internal::CaptureStderr();
        const unsigned char byte = 7;
        EXPECT_FALSE(WritePlayerFile(c.name, &byte, 1));
        EXPECT_FALSE(WritePlayerFile(c.name, &byte, 1));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "tazzlewick: cannot write " + c.path + ": " + c.reason + "\n");
    }
    EXPECT_TRUE(fs::is_directory(root_ / "bin/highscores.raw/inside"));
}

// A pid that no process has: a child's, once it has ended and been waited for.
pid_t GonePid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

// What a kill in mid-write leaves is cleared at the next start: the temporary files of the
// game's own kinds of file whose writer is gone, and nothing else.
TEST_F(GameFilesTest, TemporaryFilesOfAWriterThatIsGoneAreRemovedAndNothingElse) {
    const fs::path folder = root_ / "player";
    const std::string gone = std::to_string(GonePid());
    const std::string alive = std::to_string(getpid());
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {"highscores.raw.tmp." + gone + ".0", true},
        {"gamepad.stt.tmp." + gone + ".12", true},
        {"cove.lvl.tmp." + gone + ".3", true},
        {"100-ABC-1.tzr.tmp." + gone + ".7", true},
        {"highscores.raw.tmp." + alive + ".0", false},  // still being written
        {"notes.txt.tmp." + gone + ".0", false},        // not a file of the game's
        {"highscores.raw.tmp." + gone + ".x", false},
        {"highscores.raw.tmp." + gone, false},
        {"highscores.raw", false},
        {"highscores.raw.damaged", false},
    };
    for (const auto& c : cases) Write(folder / c.name, "x");
    // A link or a folder of such a name is not a temporary file of the game's.
    fs::create_symlink(root_ / "elsewhere", folder / ("al.raw.tmp." + gone + ".1"));
    fs::create_directory(folder / ("al.raw.tmp." + gone + ".2"));

    EXPECT_EQ(RemoveLeftTemporaryFiles(folder.string()), 4);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_symlink(folder / ("al.raw.tmp." + gone + ".1")));
    EXPECT_TRUE(fs::is_directory(folder / ("al.raw.tmp." + gone + ".2")));
    EXPECT_EQ(RemoveLeftTemporaryFiles((root_ / "no-such-folder").string()), 0);
}

// A new file takes its name only while nothing has it: a file there stays as it was.
TEST_F(GameFilesTest, ANewFileNeverReplacesOne) {
    const fs::path path = root_ / "cove.lvl";
    int error = 0;
    ASSERT_TRUE(WriteNewRawFile(path.c_str(), "one", 3, &error));
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(WriteNewRawFile(path.c_str(), "two", 3, &error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(Read(path), (Bytes{'o', 'n', 'e'}));
    // Nothing of the refused write is left beside it.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(root_)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);
}

// The player's files of a folder are written under a lock beside them: a write waits
// while another copy of the game holds it, and a lock left by a copy that was killed
// stops nothing, since the system lets it go with the process.
TEST_F(GameFilesTest, AWriteWaitsForAnotherCopysLockButNotForAKilledOne) {
    Write(root_ / "bin/tazzle.ini", "[DATA]\r\n");
    LocateGameData(nullptr);
    const fs::path lock = root_ / "bin/.tazzlewick.lock";
    // Another copy, holding the lock until it is told to let go, or killed.
    auto holder = [&](int* release) {
        int ready[2];
        int go[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(go), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            close(go[1]);
            const int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0600);
            if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
            char byte = 1;
            if (write(ready[1], &byte, 1) != 1) _exit(1);
            if (read(go[0], &byte, 1) < 0) _exit(1);
            _exit(0);
        }
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        close(ready[1]);
        close(go[0]);
        *release = go[1];
        return child;
    };

    int release = -1;
    pid_t child = holder(&release);
    // Lets the other copy go after a while, from a thread of its own.
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        close(release);
    });
    const auto start = std::chrono::steady_clock::now();
    const unsigned char level = 5;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(WritePlayerFile("al.raw", &level, 1));
    const auto waited = std::chrono::steady_clock::now() - start;
    later.join();
    waitpid(child, nullptr, 0);
    EXPECT_GE(waited, std::chrono::milliseconds(250));

    child = holder(&release);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(release);
    EXPECT_TRUE(WritePlayerFile("al.raw", &level, 1));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Read(root_ / "bin/al.raw"), Bytes{5});
    EXPECT_TRUE(fs::is_regular_file(lock));
}

}  // namespace
