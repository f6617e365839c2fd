// Recordings through tazzlewick-runner: watched from the high-score table (a click on a
// marked row, Escape back), played four times as fast with Space held, and refused
// with their reason when they cannot replay here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/screens/recordingfile.h"
#include "tests/common/test_files.h"
#include "tests/e2e/runner_session.h"
#include "tests/replay/replaygames.h"

namespace fs = std::filesystem;
namespace rs = runner_session;

namespace {

// A short game: Play, the ball launched, the first level skipped (its bonus enters the
// table at the top), Escape, the name ABC.
constexpr const char* kShortGame =
    "1000 click 400 225\n2600 click 400 300\n3000 move 300 300\n"
    "4000 hold Up\n4000 hold F4\n4060 release F4\n4060 release Up\n5000 move 500 300\n"
    "8000 key Escape\n11000 key A\n11200 key B\n11400 key C\n11600 key Return\n";
constexpr uint32_t kShortGameEnd = 13000;
// The table's first row, and the replay's sign in its picture and on the screen.
constexpr int kRowX = 600;
constexpr int kRowY = 272;
constexpr int kSignX = 606;
constexpr int kSignY = 539;
constexpr int kSignWidth = 178;
constexpr int kSignHeight = 61;

// The result line of the replay ("replay: score ...", not "replay: does not match").
std::string ReplayLine(const rs::RunResult& run) {
    for (const std::string& line : run.games) {
        if (line.rfind("replay: score", 0) == 0) return line;
    }
    return std::string();
}

bool Said(const rs::RunResult& run, const std::string& line) {
    for (const std::string& game : run.games) {
        if (game == line) return true;
    }
    return false;
}

class ReplayRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path data = rs::DataDir();
        if (data.empty()) GTEST_SKIP() << "no generated data tree";
        root_ = test_files::FreshFolderForTest("tazzle-replay-runner");
        program_ = root_ / "program";
        rs::CopyDataTree(data, program_);
    }
    void TearDown() override {
        if (!root_.empty() && !HasFailure()) fs::remove_all(root_);
    }

    rs::RunResult Run(const std::string& script, uint32_t until, const std::string& options = "") {
        return rs::RunRunner(program_, root_, script, until, options);
    }
    rs::RunResult Replay(const fs::path& file, const std::string& script = "") {
        return Run(script, 0, "--replay '" + file.string() + "'");
    }

    // Plays the short game; its recording is then the only one.
    fs::path RecordShortGame() {
        const rs::RunResult run = Run(kShortGame, kShortGameEnd);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.games.size(), 1u);
        return replay_games::OnlyRecording(program_);
    }

    rs::Picture Shot(const std::string& name) {
        rs::Picture picture;
        EXPECT_TRUE(rs::ReadPicture(root_ / "shots" / (name + ".png"), &picture)) << name;
        return picture;
    }

    fs::path root_;
    fs::path program_;
};

// A recording of the first format replays as its game was played: the short game's
// input is in both formats alike, so its file told as of format 1 (and sealed again)
// replays to the same end.
TEST_F(ReplayRunnerTest, AFirstFormatRecordingStillReplays) {
    const fs::path file = RecordShortGame();
    ASSERT_FALSE(file.empty());
    const std::string text = test_files::ReadText(file);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    ASSERT_GT(bytes.size(), kRecordingHeaderSize);
    bytes[4] = 1;
    bytes[5] = 0;
    const uint32_t checksum =
        RecordingChecksum(std::span<const uint8_t>(bytes.data(), bytes.size() - 4));
    std::memcpy(bytes.data() + bytes.size() - 4, &checksum, 4);
    const fs::path old = root_ / "old.tzr";
    std::ofstream(old, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const rs::RunResult played = Replay(file);
    const rs::RunResult first = Replay(old);
    EXPECT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_FALSE(ReplayLine(first).empty()) << first.errors;
    EXPECT_EQ(ReplayLine(first), ReplayLine(played));
    EXPECT_FALSE(Said(first, "replay: does not match its recording"));
}

TEST_F(ReplayRunnerTest, ARowOfTheTablePlaysItsGameAndEscapeComesBack) {
    ASSERT_FALSE(RecordShortGame().empty());

    // Space opens the table; the row is pointed at, clicked, watched, left with Escape.
    const std::string row = std::to_string(kRowX) + " " + std::to_string(kRowY);
    const rs::RunResult run =
        Run("1000 move 10 10\n1500 hold Space\n1600 release Space\n3000 shot table\n"
            "3500 move " +
                row + "\n4000 shot lit\n4500 click " + row +
                "\n"
                "7500 shot replaying\n8000 key Escape\n10500 shot back\n",
            11000);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    const rs::Picture table = Shot("table");
    const rs::Picture lit = Shot("lit");
    const rs::Picture replaying = Shot("replaying");
    const rs::Picture back = Shot("back");
    rs::Picture sign;
    ASSERT_TRUE(rs::ReadPicture(program_ / "data/sprites/replay.bmp", &sign));
    auto signShown = [&](const rs::Picture& frame) {
        return rs::KeyedDifferences(frame, kSignX, kSignY, sign, 0, 0, kSignWidth, kSignHeight);
    };
    // The row is lit under the pointer; the replay shows its sign; Escape brings the
    // table back, as it was, without the sign.
    int litRow = 0;
    for (int y = 260; y < 290; ++y) {
        for (int x = 440; x < 724; ++x) litRow += table.At(x, y) != lit.At(x, y);
    }
    EXPECT_GT(litRow, 100);
    EXPECT_EQ(signShown(replaying), 0);
    EXPECT_GT(signShown(table), 1000);
    EXPECT_GT(signShown(back), 1000);
    // The cursor at the row is left out: its animation runs on.
    EXPECT_EQ(rs::DifferencesOutside(back, lit, kRowX, kRowY, 21, 34), 0);
}

// The number keys choose rows too: 2, a row without a game, does nothing; 1 plays the
// first row's game.
TEST_F(ReplayRunnerTest, ARowsNumberKeyPlaysItsGame) {
    ASSERT_FALSE(RecordShortGame().empty());
    const rs::RunResult run =
        Run("1000 move 10 10\n1500 hold Space\n1600 release Space\n3000 shot table\n"
            "3500 key 2\n5500 shot after2\n6000 key 1\n9000 shot replaying\n9500 key Escape\n"
            "11500 shot back\n",
            12000);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.messages.empty()) << run.messages.front();
    rs::Picture sign;
    ASSERT_TRUE(rs::ReadPicture(program_ / "data/sprites/replay.bmp", &sign));
    auto signShown = [&](const rs::Picture& frame) {
        return rs::KeyedDifferences(frame, kSignX, kSignY, sign, 0, 0, kSignWidth, kSignHeight);
    };
    EXPECT_GT(signShown(Shot("after2")), 1000);
    EXPECT_EQ(signShown(Shot("replaying")), 0);
    EXPECT_GT(signShown(Shot("back")), 1000);
}

TEST_F(ReplayRunnerTest, SpaceHeldPlaysTheSameGameInAQuarterOfTheFrames) {
    const fs::path recording = RecordShortGame();
    ASSERT_FALSE(recording.empty());
    const rs::RunResult normal = Replay(recording);
    const rs::RunResult fast = Replay(recording, "0 hold Space\n");
    ASSERT_EQ(normal.exitCode, 0) << normal.errors;
    ASSERT_EQ(fast.exitCode, 0) << fast.errors;
    const std::string line = ReplayLine(normal);
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(ReplayLine(fast), line);
    // Of the game's frames one in four is shown; the rest of the session (the closing
    // panel after the game) keeps its pace.
    const long gameFrames = std::stol(line.substr(line.rfind(' ') + 1));
    EXPECT_EQ(fast.frames, normal.frames - gameFrames + gameFrames / 4);
}

TEST_F(ReplayRunnerTest, ARecordingThatCannotReplayHereIsRefused) {
    const fs::path recording = RecordShortGame();
    ASSERT_FALSE(recording.empty());
    const std::string file = test_files::ReadText(recording);
    const std::vector<uint8_t> good(file.begin(), file.end());
    const fs::path copy = root_ / "copy.tzr";
    auto writeCopy = [&](const std::vector<uint8_t>& bytes) {
        std::ofstream(copy, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    };

    // Another seed, sealed again: another game (with the same score), which the replay
    // notices.
    std::vector<uint8_t> reseeded = good;
    reseeded[32] ^= 0x5A;
    const uint32_t checksum =
        RecordingChecksum(std::span<const uint8_t>(reseeded.data(), reseeded.size() - 4));
    std::memcpy(reseeded.data() + reseeded.size() - 4, &checksum, 4);
    writeCopy(reseeded);
    rs::RunResult run = Replay(copy);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Said(run, "replay: does not match its recording"));

    // A byte changed: damaged, and no window opens.
    std::vector<uint8_t> damaged = good;
    damaged[good.size() / 2] ^= 1;
    writeCopy(damaged);
    run = Replay(copy);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("copy.tzr: This recording is damaged: its checksum does not match."),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.frames, 0);

    // From the table, a damaged recording says so in a message.
    fs::copy_file(copy, recording, fs::copy_options::overwrite_existing);
    run = Run("1000 hold Space\n1100 release Space\n3000 click " + std::to_string(kRowX) + " " +
                  std::to_string(kRowY) + "\n",
              5000);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0], "Replay | This recording is damaged: its checksum does not match.");

    // Other levels: one level fewer in the list.
    writeCopy(good);
    std::string ini = test_files::ReadText(program_ / "tazzle.ini");
    const size_t at = ini.find("levelcount=40");
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, 13, "levelcount=39");
    std::ofstream(program_ / "tazzle.ini") << ini;
    run = Replay(copy);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("This recording was played on other levels."), std::string::npos)
        << run.errors;
    ini.replace(at, 13, "levelcount=40");
    std::ofstream(program_ / "tazzle.ini") << ini;

    // Other pictures: a medium bat of another size.
    ASSERT_EQ(std::system(("convert -size 110x130 xc:red -type TrueColor BMP3:'" +
                           (program_ / "data/sprites/batteM.bmp").string() + "'")
                              .c_str()),
              0);
    run = Replay(copy);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0], "Error | This recording was played with other game pictures.");
}

}  // namespace
