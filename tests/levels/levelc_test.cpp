// The tazzle-levelc command line: what it writes, what it says and its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// Run changes to the test's folder before starting the tool, so a path relative to the build would
// no longer resolve there.
const std::string kTool = std::string(TAZZLE_BINARY_DIR) + "/tazzle-levelc";

// The name given here, Cli, is not kept in the map: printing good.map gives "name = good", after
// the file. The round trip therefore compares maps, not this text.
const char kGood[] =
    "name = Cli\nisland = island2.bmp\nmusic = level3.ogg\n"
    "gravity = 0.04\nmaxspeed = 6\nspeedstep = 0.5\n\ngrid:\n..rrr..........\n";

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class LevelcCommand : public testing::Test {
  protected:
    // The process id keeps test processes running at the same time in separate folders, and
    // remove_all clears what an earlier process with the same id left behind.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("levelc-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "good.lvl") << kGood;
        std::ofstream(dir_ / "bad.lvl") << "name = x\ngrid:\n..Q\n";
        // 70000 characters put the file past the 65536 bytes a source may have, although its
        // beginning is a valid level.
        std::ofstream(dir_ / "huge.lvl") << kGood << std::string(70000, '#');
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the tool in the temporary folder; returns its exit status.
    int Run(const std::string& args) {
        // The quotes let both paths contain spaces, while args stays bare so that the shell splits
        // it into words. The redirections empty both files on each run, so out_ and err_ hold the
        // last run only.
        const std::string command =
            "cd '" + dir_.string() + "' && '" + kTool + "' " + args + " >out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        out_ = Read(dir_ / "out.txt");
        err_ = Read(dir_ / "err.txt");
        // -1 equals no status the tests expect, so an abnormal end fails the comparison.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
    std::string out_, err_;
};

TEST_F(LevelcCommand, CompilesBesideTheSourceAndPrintsBack) {
    ASSERT_EQ(Run("compile good.lvl"), 0) << err_;
    EXPECT_EQ(fs::file_size(dir_ / "good.map"), 13052u);
    ASSERT_EQ(Run("print good.map -o again.lvl"), 0) << err_;
    ASSERT_EQ(Run("compile again.lvl -o again.map"), 0) << err_;
    EXPECT_EQ(Read(dir_ / "good.map"), Read(dir_ / "again.map"));
    ASSERT_EQ(Run("print good.map"), 0) << err_;
    EXPECT_EQ(out_, Read(dir_ / "again.lvl"));
    EXPECT_NE(out_.find("name = good\n"), std::string::npos) << out_;
}

TEST_F(LevelcCommand, ReportsErrorsWithFileAndLine) {
    struct Case {
        const char* args;
        int status;
        const char* message;  // the start of stderr
    };
    // Status 1 stands for a file that could not be handled, 2 for a wrong command line. The check
    // of three files shows that one bad source does not stop the next from being reported.
    const Case cases[] = {
        {"compile bad.lvl", 1, "bad.lvl:3: unknown brick code 'Q'\n"},
        {"check good.lvl bad.lvl missing.lvl", 1,
         "bad.lvl:3: unknown brick code 'Q'\nmissing.lvl: cannot open the file\n"},
        {"compile good.lvl -o good.lvl", 1, "good.lvl: the map would overwrite its source\n"},
        {"print good.lvl", 1, "good.lvl: a map file has 13052 bytes, this one"},
        {"compile good.lvl -o nowhere/x.map", 1, "nowhere/x.map: cannot write the file\n"},
        {"check huge.lvl", 1, "huge.lvl: larger than a level source may be (65536 bytes)\n"},
        {"", 2, "usage:"},
        {"compile", 2, "usage:"},
        {"compile good.lvl extra", 2, "usage:"},
        {"build good.lvl", 2, "usage:"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), c.status) << c.args;
        // rfind with position 0 matches only at the very start, so this asks whether stderr begins
        // with the message.
        EXPECT_EQ(err_.rfind(c.message, 0), 0u) << c.args << ": " << err_;
    }
    EXPECT_FALSE(fs::exists(dir_ / "bad.map"));
    // The refused "-o good.lvl" must leave the source as SetUp wrote it.
    EXPECT_EQ(Read(dir_ / "good.lvl"), kGood);
    EXPECT_EQ(Run("check good.lvl"), 0) << err_;
    EXPECT_FALSE(fs::exists(dir_ / "good.map"));
}

// Asked for, the help and the version go to standard output with status 0.
TEST_F(LevelcCommand, AnswersHelpAndVersion) {
    for (const char* option : {"--help", "-h"}) {
        EXPECT_EQ(Run(option), 0) << option;
        EXPECT_EQ(out_.rfind("usage:\n  tazzle-levelc compile", 0), 0u) << option << ": " << out_;
        EXPECT_EQ(err_, "") << option;
    }
    for (const char* option : {"--version", "-V"}) {
        EXPECT_EQ(Run(option), 0) << option;
        EXPECT_EQ(out_, "tazzle-levelc " TAZZLE_VERSION "\n") << option;
    }
    // Help with a further argument counts as a wrong command line.
    EXPECT_EQ(Run("--help extra"), 2);
    EXPECT_EQ(err_.rfind("usage:", 0), 0u) << err_;
}

}  // namespace
