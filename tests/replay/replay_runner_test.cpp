// Recordings through tazzlewick-runner: watched from the high-score table (a click on a
// marked row, Escape back), played four times as fast with Space held, and refused
// with their reason when they cannot replay here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/screens/recordingfile.h"
#include "tests/common/test_files.h"

namespace fs = std::filesystem;

namespace {

// A short game: Play, the ball launched, the first level skipped (its bonus enters the
// table at the top), Escape, the name ABC.
constexpr const char* kShortGame =
    "1000 click 400 225\n2600 click 400 300\n3000 move 300 300\n"
    "4000 hold Up\n4000 hold F4\n4060 release F4\n4060 release Up\n5000 move 500 300\n"
    "8000 key Escape\n11000 key A\n11200 key B\n11400 key C\n11600 key Return\n";
constexpr uint32_t kShortGameEnd = 13000;
// The table's first row and the replay's sign.
constexpr int kRowX = 600;
constexpr int kRowY = 272;
constexpr int kSignLeft = 606;
constexpr int kSignTop = 539;

struct RunnerRun {
    int status = -1;
    std::string out;
    std::string err;
    long frames = -1;
    std::string Line(const std::string& prefix) const {
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind(prefix, 0) == 0) return line;
        }
        return std::string();
    }
};

// A shot's pixels, RGB, through ImageMagick.
std::vector<uint8_t> Pixels(const fs::path& png) {
    std::vector<uint8_t> pixels(size_t{800} * 600 * 3 + 1);
    std::FILE* pipe = popen(("convert '" + png.string() + "' -depth 8 rgb:-").c_str(), "r");
    if (pipe == nullptr) return {};
    pixels.resize(std::fread(pixels.data(), 1, pixels.size(), pipe));
    pclose(pipe);
    return pixels;
}

class ReplayRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path data = test_files::GeneratedDataTree();
        if (data.empty()) GTEST_SKIP() << "no generated data tree";
        root_ = test_files::FreshFolderForTest("tazzle-replay-runner");
        program_ = root_ / "program";
        fs::create_directories(program_);
        fs::copy(data / "tazzle.ini", program_ / "tazzle.ini");
        fs::copy(data / "data", program_ / "data", fs::copy_options::recursive);
    }
    void TearDown() override {
        if (!root_.empty() && !HasFailure()) fs::remove_all(root_);
    }

    // The runner on the program directory: the script (if any) and the words after it.
    RunnerRun Runner(const std::string& script, const std::string& words) {
        const fs::path scriptFile = root_ / "script.txt";
        std::ofstream(scriptFile) << script;
        const fs::path out = root_ / "out.txt";
        const fs::path err = root_ / "err.txt";
        std::string command =
            "'" TAZZLE_BINARY_DIR "/tazzlewick-runner' '" + program_.string() + "' ";
        if (!script.empty()) command += "'" + scriptFile.string() + "' ";
        command += words + " --out '" + (root_ / "shots").string() + "' >'" + out.string() +
                   "' 2>'" + err.string() + "'";
        RunnerRun run;
        const int status = std::system(command.c_str());
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = test_files::ReadText(out);
        run.err = test_files::ReadText(err);
        const std::string frames = run.Line("frames: ");
        if (!frames.empty()) run.frames = std::stol(frames.substr(8));
        return run;
    }

    // Plays the short game; its recording is then the only one.
    fs::path RecordShortGame() {
        const RunnerRun run = Runner(kShortGame, "--until " + std::to_string(kShortGameEnd));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(run.Line("game: ").empty()) << run.out;
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(program_ / "recordings", ec)) {
            files.push_back(f.path());
        }
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? fs::path() : files.front();
    }

    std::vector<uint8_t> Shot(const std::string& name) {
        return Pixels(root_ / "shots" / (name + ".png"));
    }

    fs::path root_;
    fs::path program_;
};

// The sign's pixels as the frame shows them (the picture's own, keyed), counted where
// the frame differs from it.
int SignDifferences(const std::vector<uint8_t>& frame, const std::vector<uint8_t>& sign) {
    int differences = 0;
    for (int y = 0; y < 61; ++y) {
        for (int x = 0; x < 178; ++x) {
            const uint8_t* s = &sign[(static_cast<size_t>(y) * 178 + x) * 3];
            if (s[0] == 0 && s[1] == 0 && s[2] == 255) continue;
            const uint8_t* f =
                &frame[(static_cast<size_t>(kSignTop + y) * 800 + kSignLeft + x) * 3];
            if (std::memcmp(s, f, 3) != 0) ++differences;
        }
    }
    return differences;
}

// Pixels that differ between two frames with the pointer on the row, but for the
// cursor (its animation runs on).
int DifferencesBesideThePointer(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int differences = 0;
    for (size_t i = 0; i < a.size(); i += 3) {
        const int x = static_cast<int>((i / 3) % 800);
        const int y = static_cast<int>((i / 3) / 800);
        if (x >= kRowX && x < kRowX + 21 && y >= kRowY && y < kRowY + 34) continue;
        if (std::memcmp(&a[i], &b[i], 3) != 0) ++differences;
    }
    return differences;
}

TEST_F(ReplayRunnerTest, ARowOfTheTablePlaysItsGameAndEscapeComesBack) {
    const fs::path recording = RecordShortGame();
    ASSERT_FALSE(recording.empty());
    const std::string game = Runner("", "--replay '" + recording.string() + "'").Line("replay: ");

    // Space opens the table; the row is pointed at, clicked, watched, left with Escape.
    const RunnerRun run = Runner(
        "1000 move 10 10\n1500 hold Space\n1600 release Space\n3000 shot table\n"
        "3500 move " +
            std::to_string(kRowX) + " " + std::to_string(kRowY) +
            "\n4000 shot lit\n"
            "4500 click " +
            std::to_string(kRowX) + " " + std::to_string(kRowY) +
            "\n"
            "7500 shot replaying\n8000 key Escape\n10500 shot back\n",
        "--until 11000");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Line("message: "), "");
    const std::vector<uint8_t> table = Shot("table");
    const std::vector<uint8_t> lit = Shot("lit");
    const std::vector<uint8_t> replaying = Shot("replaying");
    const std::vector<uint8_t> back = Shot("back");
    std::vector<uint8_t> sign = Pixels(program_ / "data/sprites/replay.bmp");
    ASSERT_EQ(sign.size(), size_t{178} * 83 * 3);
    ASSERT_EQ(table.size(), size_t{800} * 600 * 3);
    // The row is lit under the pointer, the replay shows its sign, and Escape brings the
    // table back (without the sign).
    EXPECT_NE(std::vector<uint8_t>(table.begin() + 260 * 2400, table.begin() + 290 * 2400),
              std::vector<uint8_t>(lit.begin() + 260 * 2400, lit.begin() + 290 * 2400));
    EXPECT_EQ(SignDifferences(replaying, sign), 0);
    EXPECT_GT(SignDifferences(back, sign), 1000);
    EXPECT_GT(SignDifferences(table, sign), 1000);
    EXPECT_EQ(DifferencesBesideThePointer(back, lit), 0);
    EXPECT_FALSE(game.empty());
}

TEST_F(ReplayRunnerTest, SpaceHeldPlaysTheSameGameInAQuarterOfTheFrames) {
    const fs::path recording = RecordShortGame();
    ASSERT_FALSE(recording.empty());
    const RunnerRun normal = Runner("", "--replay '" + recording.string() + "'");
    const RunnerRun fast = Runner("0 hold Space\n", "--replay '" + recording.string() + "'");
    ASSERT_EQ(normal.status, 0) << normal.err << normal.out;
    ASSERT_EQ(fast.status, 0) << fast.err << fast.out;
    const std::string line = normal.Line("replay: ");
    EXPECT_EQ(fast.Line("replay: "), line);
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

    // Another seed, sealed again: a different game, which the replay notices.
    std::vector<uint8_t> reseeded = good;
    reseeded[32] ^= 0x5A;
    const uint32_t checksum =
        RecordingChecksum(std::span<const uint8_t>(reseeded.data(), reseeded.size() - 4));
    std::memcpy(reseeded.data() + reseeded.size() - 4, &checksum, 4);
    writeCopy(reseeded);
    RunnerRun run = Runner("", "--replay '" + copy.string() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.Line("replay: does"), "replay: does not match its recording") << run.out;

    // A byte changed: damaged.
    std::vector<uint8_t> damaged = good;
    damaged[good.size() / 2] ^= 1;
    writeCopy(damaged);
    run = Runner("", "--replay '" + copy.string() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("copy.tzr: This recording is damaged: its checksum does not match."),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.frames, 0);  // no window was opened

    // From the table, a damaged recording says so in a message.
    writeCopy(damaged);
    fs::copy_file(copy, recording, fs::copy_options::overwrite_existing);
    run = Runner("1000 hold Space\n1100 release Space\n3000 click " + std::to_string(kRowX) + " " +
                     std::to_string(kRowY) + "\n",
                 "--until 5000");
    EXPECT_EQ(run.Line("message: "),
              "message: Replay | This recording is damaged: its checksum does not match.");

    // Other levels: one level fewer in the list.
    writeCopy(good);
    std::string ini = test_files::ReadText(program_ / "tazzle.ini");
    const size_t at = ini.find("levelcount=40");
    ASSERT_NE(at, std::string::npos);
    ini.replace(at, 13, "levelcount=39");
    std::ofstream(program_ / "tazzle.ini") << ini;
    run = Runner("", "--replay '" + copy.string() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("This recording was played on other levels."), std::string::npos)
        << run.err;
    ini.replace(at, 13, "levelcount=40");
    std::ofstream(program_ / "tazzle.ini") << ini;

    // Other pictures: a medium bat of another size.
    ASSERT_EQ(std::system(("convert -size 110x130 xc:red -type TrueColor BMP3:'" +
                           (program_ / "data/sprites/batteM.bmp").string() + "'")
                              .c_str()),
              0);
    run = Runner("", "--replay '" + copy.string() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.Line("message: "),
              "message: Error | This recording was played with other game pictures.");
}

}  // namespace
