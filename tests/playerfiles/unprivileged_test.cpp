// Whole sessions of the runner as a player without write rights where the data lies:
// the player's files go to the XDG folder, and on a full disk the earlier files
// survive whole while the game says, once a file, what it could not write. Root ignores
// write rights, so the test becomes the user nobody; it skips where it cannot.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/test_files.h"

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

// The user and group nobody and nogroup.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
constexpr const char* kSetpriv = "/usr/bin/setpriv";

Bytes ReadBytes(const fs::path& file) {
    const std::string text = test_files::ReadText(file);
    return Bytes(text.begin(), text.end());
}

std::string AsNobody() {
    return std::string(kSetpriv) + " --reuid=" + std::to_string(kNobody) +
           " --regid=" + std::to_string(kNogroup) + " --clear-groups";
}

// Names of the entries below a folder, for telling that nothing was added.
// The files of the folder, but for the lock that writers take there: the game leaves
// it, empty, for the next writer.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().filename() == ".tazzlewick.lock") continue;
        names.insert(fs::relative(entry.path(), folder).string());
    }
    return names;
}

// Nine entries named ZZZ with scores 1000 down to 992: a table the player earned.
Bytes EarnedTable() {
    Bytes table(9 * 260, 0);
    for (int i = 0; i < 9; ++i) {
        std::memcpy(table.data() + 260 * i, "ZZZ", 3);
        const int32_t score = 1000 - i;
        std::memcpy(table.data() + 260 * i + 256, &score, sizeof score);
    }
    return table;
}

struct RunResult {
    int exitCode = -1;
    std::string output;  // the runner's messages, frames and time
    std::string errors;  // standard error
};

class UnprivilegedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path data = test_files::GeneratedDataTree();
        if (data.empty())
            GTEST_SKIP() << "no generated data tree (build it, or set TAZZLE_DATA_DIR)";
        if (geteuid() != 0) GTEST_SKIP() << "only root can become the user nobody";
        if (access(kSetpriv, X_OK) != 0) GTEST_SKIP() << kSetpriv << " is not installed";
        if (std::system((AsNobody() + " true 2>/dev/null").c_str()) != 0) {
            GTEST_SKIP() << "cannot run a program as nobody here";
        }
        root_ = test_files::FreshFolderForTest("tazzle-unprivileged");
        // Every folder on the way stays open to nobody; only its own folder is writable.
        fs::permissions(root_, fs::perms(0755));
        program_ = root_ / "program";
        fs::create_directories(program_);
        for (const char* entry : {"tazzle.ini", "data", "resources"}) {
            if (fs::exists(data / entry)) {
                fs::copy(data / entry, program_ / entry, fs::copy_options::recursive);
            }
        }
        home_ = root_ / "home";
        fs::create_directories(home_);
        ASSERT_EQ(chown(home_.c_str(), kNobody, kNogroup), 0);
        // The runner must be nobody's to run; the build folder may be closed to others.
        runner_ = root_ / "tazzlewick-runner";
        fs::copy_file(fs::path(TAZZLE_BINARY_DIR) / "tazzlewick-runner", runner_);
        fs::permissions(runner_, fs::perms(0755));
    }

    void TearDown() override {
        if (!mounted_.empty()) umount2(mounted_.c_str(), MNT_DETACH);
        if (!root_.empty() && !HasFailure()) fs::remove_all(root_);
    }

    RunResult RunAsNobody(const std::string& script, const fs::path& dataHome, uint32_t until) {
        const fs::path scriptFile = root_ / "script.txt";
        std::ofstream(scriptFile) << script;
        fs::permissions(scriptFile, fs::perms(0644));
        const fs::path out = root_ / "stdout.txt";
        const fs::path err = root_ / "stderr.txt";
        const std::string command =
            "XDG_DATA_HOME='" + dataHome.string() + "' HOME='" + home_.string() + "' " +
            AsNobody() + " '" + runner_.string() + "' '" + program_.string() + "' '" +
            scriptFile.string() + "' --out '" + (root_ / "shots").string() + "' --until " +
            std::to_string(until) + " >'" + out.string() + "' 2>'" + err.string() + "'";
        RunResult result;
        const int status = std::system(command.c_str());
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.output = test_files::ReadText(out);
        result.errors = test_files::ReadText(err);
        return result;
    }

    fs::path root_;
    fs::path program_;
    fs::path home_;
    fs::path runner_;
    fs::path mounted_;
};

// Every file the game keeps: the dialog's two choices, then in the options the Reset
// (table and level), a music step and Back (volumes).
constexpr const char* kEveryFile =
    "0 dialog play fullscreen\n"
    "1200 click 400 400\n"   // Options
    "2000 click 630 178\n"   // music up, 8 -> 9
    "3000 click 550 378\n"   // Reset
    "3500 click 396 507\n";  // Back

TEST_F(UnprivilegedTest, AReadOnlyProgramDirectorySendsThePlayersFilesToTheirFolder) {
    const std::set<std::string> before = Listing(program_);
    const fs::path dataHome = home_ / "data";
    const RunResult first = RunAsNobody(kEveryFile, dataHome, 5000);
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_EQ(first.errors, "");
    EXPECT_EQ(first.output.find("message:"), std::string::npos) << first.output;

    const fs::path folder = dataHome / "tazzlewick";
    const struct {
        const char* name;
        size_t size;
    } files[] = {{"fullscreen.stt", 1},
                 {"gamepad.stt", 1},
                 {"prefvol.raw", 8},
                 {"al.raw", 4},
                 {"highscores.raw", 9 * 260}};
    for (const auto& f : files) {
        EXPECT_EQ(ReadBytes(folder / f.name).size(), f.size) << f.name;
    }
    EXPECT_EQ(ReadBytes(folder / "fullscreen.stt"), Bytes{0});
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(Listing(program_), before) << "the program directory was written";

    // The next start reads what the first wrote: the dialog, left as it was read, keeps
    // "Play Full Screen" ticked.
    const RunResult second = RunAsNobody("", dataHome, 1000);
    EXPECT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_EQ(ReadBytes(folder / "fullscreen.stt"), Bytes{0});
}

// The player's folder on a full disk: every save fails, the earlier high-score table
// stays byte for byte, no temporary is left (only the writers' lock, an empty file), each file's
// failure is said once (the table alone is saved three times over), and the game plays on to its
// end.
TEST_F(UnprivilegedTest, AFullDiskKeepsTheEarlierFilesWhole) {
    const fs::path dataHome = root_ / "full";
    fs::create_directories(dataHome);
    const std::string options =
        "size=64k,mode=0700,uid=" + std::to_string(kNobody) + ",gid=" + std::to_string(kNogroup);
    if (mount("tmpfs", dataHome.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
    }
    mounted_ = dataHome;
    const fs::path folder = dataHome / "tazzlewick";
    fs::create_directories(folder);
    ASSERT_EQ(chown(folder.c_str(), kNobody, kNogroup), 0);
    const Bytes earned = EarnedTable();
    {
        std::ofstream out(folder / "highscores.raw", std::ios::binary);
        out.write(reinterpret_cast<const char*>(earned.data()),
                  static_cast<std::streamsize>(earned.size()));
    }
    ASSERT_EQ(chown((folder / "highscores.raw").c_str(), kNobody, kNogroup), 0);
    // Fill what is left of the disk.
    {
        const int filler = open((dataHome / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(filler, 0);
        const std::vector<char> block(4096, 'f');
        while (write(filler, block.data(), block.size()) > 0) {
        }
        close(filler);
    }
    const std::set<std::string> before = Listing(folder);

    const RunResult run = RunAsNobody(std::string(kEveryFile) +
                                          "4000 key Space\n"       // the table, saved as it ends
                                          "5000 click 330 520\n",  // its Back
                                      dataHome, 7000);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const size_t time = run.output.find("time: ");
    ASSERT_NE(time, std::string::npos) << run.output;
    EXPECT_GE(std::stol(run.output.substr(time + 6)), 7000) << run.output;
    EXPECT_EQ(ReadBytes(folder / "highscores.raw"), earned);
    EXPECT_EQ(Listing(folder), before);

    std::istringstream lines(run.errors);
    std::vector<std::string> said;
    for (std::string line; std::getline(lines, line);) said.push_back(line);
    for (const char* name :
         {"fullscreen.stt", "gamepad.stt", "prefvol.raw", "al.raw", "highscores.raw"}) {
        const std::string wanted =
            "tazzlewick: cannot write " + (folder / name).string() + ": No space left on device";
        EXPECT_EQ(std::count(said.begin(), said.end(), wanted), 1) << wanted << " in\n"
                                                                   << run.errors;
    }
    EXPECT_EQ(said.size(), 5u) << run.errors;
}

}  // namespace
