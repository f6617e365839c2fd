// Two copies of the game at once on one player's files, as two runners: two games that
// finish together both keep their scores and recordings, two editors that save new levels
// under one name both keep their levels, and a copy killed in mid-session leaves nothing
// that stops or clutters the next.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "game/editor/editorlayout.h"
#include "tests/common/test_files.h"
#include "tests/e2e/runner_session.h"

namespace {

namespace fs = std::filesystem;
namespace el = editorlayout;
namespace rs = runner_session;

// Each round is a fresh race between two processes, since one round could pass by lucky timing
// alone. The killed-session test uses five rounds of its own.
constexpr int kRounds = 20;

// A short game whose score enters the table: Play, the ball launched, the first level
// skipped, Escape, then the name typed.
std::string ShortGame(const std::string& name) {
    std::string script =
        "1000 click 400 225\n2600 click 400 300\n3000 move 300 300\n"
        "4000 hold Up\n4000 hold F4\n4060 release F4\n4060 release Up\n5000 move 500 300\n"
        "8000 key Escape\n";
    // Typing starts three seconds after Escape, one key every 200 ms. "ABC" is typed at 11000,
    // 11200 and 11400, with Return at 11600.
    uint32_t at = 11000;
    for (char c : name) {
        script += std::to_string(at) + " key " + c + "\n";
        at += 200;
    }
    return script + std::to_string(at) + " key Return\n";
}
// Return must come before this end. With n letters it falls at 11000 + 200 * n, so a three-letter
// name leaves 1400 ms for the saves.
constexpr uint32_t kShortGameEnd = 13000;

struct Entry {
    std::string name;
    int32_t score;
};

// Reads the table as records of 260 bytes: a name ended by a zero byte, then at offset 256 a
// four-byte score in the machine's own byte order. A last record cut short is left out, so a file
// of 300 bytes gives one entry.
std::vector<Entry> Table(const fs::path& file) {
    const std::string bytes = rs::ReadText(file);
    std::vector<Entry> entries;
    for (size_t at = 0; at + 260 <= bytes.size(); at += 260) {
        int32_t score = 0;
        std::memcpy(&score, bytes.data() + at + 256, sizeof score);
        entries.push_back({std::string(bytes.c_str() + at), score});
    }
    return entries;
}

// The extension includes its dot. A folder that does not exist gives an empty set instead of an
// exception, so the caller's comparison reports it.
std::set<std::string> Names(const fs::path& folder, const std::string& extension) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& file : fs::directory_iterator(folder, ec)) {
        if (file.path().extension() == extension) names.insert(file.path().filename().string());
    }
    return names;
}

class TwoCopies : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path data = rs::DataDir();
        // A skip leaves root_ empty, which tells TearDown that there is no folder to remove.
        if (data.empty())
            GTEST_SKIP() << "no generated data tree (build it, or set TAZZLE_DATA_DIR)";
        root_ = test_files::FreshFolderForTest("tazzle-two-copies");
        program_ = root_ / "program";
        rs::CopyDataTree(data, program_);
    }
    void TearDown() override {
        // After a failure the folder stays on disk, so that the files the runners left can be
        // examined.
        if (!root_.empty() && !HasFailure()) fs::remove_all(root_);
    }

    // Both scripts at once, each runner in a folder of its own, on the one program
    // directory and player's folder.
    std::vector<rs::RunResult> RunBoth(const std::string& a, const std::string& b, uint32_t until,
                                       const std::string& options = "") {
        const std::string environment = "XDG_DATA_HOME='" + (root_ / "xdg").string() + "'";
        auto run = [&](const std::string& script, const char* folder) {
            fs::create_directories(root_ / folder);
            return rs::RunRunner(program_, root_ / folder, script, until, options, environment);
        };
        // Without std::launch::async the calls could be deferred until get(), and the runners
        // would then go one after the other with no race. The results come back in the order of
        // the scripts, whichever runner ends first.
        auto first = std::async(std::launch::async, run, a, "a");
        auto second = std::async(std::launch::async, run, b, "b");
        return {first.get(), second.get()};
    }

    fs::path root_;
    fs::path program_;
};

TEST_F(TwoCopies, TwoGamesFinishingAtOnceBothKeepTheirScoresAndRecordings) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Names left by the last round would hide a lost score, and old recordings would upset the
        // expected number 1 in the file names.
        fs::remove(program_ / "highscores.raw");
        fs::remove_all(program_ / "recordings");
        const std::vector<rs::RunResult> runs =
            RunBoth(ShortGame("ABC"), ShortGame("XYZ"), kShortGameEnd);
        for (const rs::RunResult& run : runs) {
            ASSERT_EQ(run.exitCode, 0) << run.errors;
            EXPECT_EQ(run.errors.find("held by another copy"), std::string::npos) << run.errors;
        }
        std::set<std::string> names;
        // -1 means that no entry has been seen yet. The two scripts differ only in the name typed
        // after play, so the second score must equal the first, and one key serves for both
        // recordings.
        int32_t score = -1;
        for (const Entry& entry : Table(program_ / "highscores.raw")) {
            if (entry.name != "ABC" && entry.name != "XYZ") continue;
            names.insert(entry.name);
            if (score >= 0) {
                EXPECT_EQ(entry.score, score);
            }
            score = entry.score;
        }
        EXPECT_EQ(names, (std::set<std::string>{"ABC", "XYZ"}));
        const std::string key = std::to_string(score);
        EXPECT_EQ(Names(program_ / "recordings", ".tzr"),
                  (std::set<std::string>{key + "-ABC-1.tzr", key + "-XYZ-1.tzr"}));
        // Stopping here keeps the failed round's files, which the next round would delete.
        if (HasFailure()) return;
    }
}

TEST_F(TwoCopies, TwoEditorsSavingNewLevelsUnderOneNameKeepBoth) {
    if (!fs::exists(program_ / "data/editor/board.bmp")) GTEST_SKIP() << "no editor pictures";
    // This lies below the XDG_DATA_HOME that RunBoth gives to both runners.
    const fs::path levels = root_ / "xdg/tazzlewick/levels";
    // Clicks the middle of a 40 x 20 grid cell, then the middle of the save button 300 ms later.
    // Cell (5, 5) is clicked at 220, 110 from the grid's corner.
    auto paintAndSave = [](int column, int row) {
        const el::Box& save = el::kButtons[el::kSave].box;
        return "1600 click " + std::to_string(el::kGrid.x + 40 * column + 20) + " " +
               std::to_string(el::kGrid.y + 20 * row + 10) + "\n1900 click " +
               std::to_string(save.x + save.w / 2) + " " + std::to_string(save.y + save.h / 2) +
               "\n";
    };
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(levels);
        const std::vector<rs::RunResult> runs =
            RunBoth(paintAndSave(0, 0), paintAndSave(5, 5), 2600, "--edit");
        for (const rs::RunResult& run : runs) {
            ASSERT_EQ(run.exitCode, 0) << run.errors;
            // The streamed part is evaluated only when the check fails, so front() is never called
            // on an empty list.
            EXPECT_TRUE(run.messages.empty()) << run.messages.front();
        }
        const std::set<std::string> saved = Names(levels, ".lvl");
        ASSERT_EQ(saved, (std::set<std::string>{"my_level.lvl", "my_level-2.lvl"}));
        // The editors painted different cells, so equal files would mean that one level was stored
        // twice and the other lost.
        EXPECT_NE(rs::ReadText(levels / "my_level.lvl"), rs::ReadText(levels / "my_level-2.lvl"));
        if (HasFailure()) return;
    }
}

// A copy killed at any moment of its session (often while it writes a file) leaves its
// lock, which stops no one, and at most its temporary files, which the next start clears.
TEST_F(TwoCopies, ACopyKilledInMidSessionLeavesNothingInTheWay) {
    const std::string script = ShortGame("ABC");
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path folder = root_ / "killed";
        fs::create_directories(folder);
        // The temporary stream closes at the end of this statement, so the script is whole before
        // the fork.
        std::ofstream(folder / "script.txt") << script;
        const pid_t child = fork();
        if (child == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string runner = TAZZLE_BINARY_DIR "/tazzlewick-runner";
            // No shell stands between, so the child's process id is the runner's own and SIGKILL
            // hits the runner itself.
            execl(runner.c_str(), runner.c_str(), program_.c_str(), (folder / "script.txt").c_str(),
                  "--out", (folder / "shots").c_str(), "--until", "13000",
                  static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit ends the child without running the test program's
            // exit handlers or flushing its copied buffers.
            _exit(127);
        }
        // The kill comes after 20, 60, 100, 140 and 180 ms in turn, to catch the session at
        // different points.
        usleep(static_cast<useconds_t>(20000 + 40000 * round));
        kill(child, SIGKILL);
        // Waits until the killed process is gone, so that it cannot overlap the next round or the
        // final run.
        waitpid(child, nullptr, 0);
    }
    // What a kill in mid-write would leave, by a writer that is gone.
    std::ofstream(program_ / "highscores.raw.tmp.999999999.0") << "half";

    fs::create_directories(root_ / "next");
    const rs::RunResult next = rs::RunRunner(program_, root_ / "next", script, kShortGameEnd);
    ASSERT_EQ(next.exitCode, 0) << next.errors;
    // Even a warning about the leftovers would fail here, not just a bad exit code.
    EXPECT_EQ(next.errors, "");
    bool entered = false;
    for (const Entry& entry : Table(program_ / "highscores.raw")) entered |= entry.name == "ABC";
    EXPECT_TRUE(entered);
    // The iterator does not descend, so each folder is named. It throws on a missing one, so the
    // finished game must have made "recordings" by now.
    for (const fs::path& folder : {program_, program_ / "data", program_ / "recordings"}) {
        for (const auto& file : fs::directory_iterator(folder)) {
            EXPECT_EQ(file.path().filename().string().find(".tmp."), std::string::npos)
                << file.path();
        }
    }
}

}  // namespace
