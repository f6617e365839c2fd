// The kept game in whole sessions of tazzlewick-runner: which games are kept and which
// are not, the menu's Continue shown only while one waits, Play taking its place, and
// the game back paused; and how a start judges the file it finds, as the menu does.
#include "game/screens/keptgame.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/ksystem.h"
#include "game/level/levelprogress.h"
#include "game/screens/recordingfile.h"
#include "game/toolkit/settings.h"
#include "platform/headless/headless.h"
#include "tests/common/test_files.h"
#include "tests/e2e/runner_session.h"

namespace {

namespace fs = std::filesystem;
namespace hl = plat::headless;
namespace rs = runner_session;

// Play, the ball launched and the bat moved now and then.
constexpr const char* kPlay =
    "1000 click 400 225\n2500 click 400 300\n3000 move 300 300\n4000 move 500 300\n";
// Play, each ball launched at the left and the bat taken away to the right, until the
// lives are gone.
std::string LoseEveryBall() {
    std::string script = "1000 click 400 225\n";
    for (int t = 2500; t < 60000; t += 1500) {
        script += std::to_string(t) + " move 0 300\n" + std::to_string(t + 100) + " down\n" +
                  std::to_string(t + 140) + " up\n" + std::to_string(t + 750) + " move 790 300\n";
    }
    return script;
}
// Where Continue stands, and its plain picture.
constexpr int kContinueX = 462;
constexpr int kContinueY = 302;
constexpr const char* kContinuePicture = "data/general/ENGLISH/menu/continueoff.bmp";

// The frames of the game a session showed, by their number in the game (--progress).
std::vector<uint32_t> GameFrames(const fs::path& folder) {
    std::vector<uint32_t> frames;
    const std::string out = test_files::ReadText(folder / "stdout.txt");
    for (size_t at = 0; (at = out.find("play: ", at)) != std::string::npos; at += 6) {
        frames.push_back(static_cast<uint32_t>(std::stoul(out.substr(at + 6))));
    }
    return frames;
}

class KeptGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path data = test_files::GeneratedDataTree();
        if (data.empty()) GTEST_SKIP() << "no generated data tree";
        root_ = test_files::FreshFolderForTest("tazzle-kept-game");
        program_ = root_ / "program";
        rs::CopyDataTree(data, program_);
    }
    void TearDown() override {
        if (!root_.empty() && !HasFailure()) fs::remove_all(root_);
    }

    rs::RunResult Run(const std::string& script, uint32_t until) {
        fs::remove_all(root_ / "shots");
        return rs::RunRunner(program_, root_, script, until, "--progress");
    }
    rs::Picture Shot(const std::string& name) {
        rs::Picture picture;
        EXPECT_TRUE(rs::ReadPicture(root_ / "shots" / (name + ".png"), &picture)) << name;
        return picture;
    }
    fs::path Kept() const { return program_ / kKeptGameFileName; }
    // A game played and closed in mid-play: it is kept.
    void KeepAGame(uint32_t closeAt = 6000) {
        const rs::RunResult run = Run(std::string(kPlay) + std::to_string(closeAt) + " close\n", 0);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ASSERT_TRUE(fs::exists(Kept()));
    }

    fs::path root_;
    fs::path program_;
};

// A game the player did not end is kept; one ended, or one that was no game of the main
// levels, is not (the level editor's are in its own test).
TEST_F(KeptGameTest, OnlyAGameLeftUnfinishedIsKept) {
    const struct {
        const char* what;
        std::string script;
        uint32_t until;
        bool kept;
    } cases[] = {
        {"the window closed in play", std::string(kPlay) + "6000 close\n", 0, true},
        {"the window closed in the level's first panel", "1000 click 400 225\n1300 close\n", 0,
         true},
        {"the window closed in a pause", std::string(kPlay) + "5000 key P\n6000 close\n", 0, true},
        {"Escape", std::string(kPlay) + "5000 key Escape\n", 9000, false},
        {"every ball lost", LoseEveryBall(), 60000, false},
        {"the demonstration closed", "", 12000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Kept());
        const rs::RunResult run = Run(c.script, c.until);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(fs::exists(Kept()), c.kept);
        // A kept game has no score yet: the table is not shown, nothing is recorded.
        if (c.kept) {
            EXPECT_TRUE(run.games.empty()) << run.games.front();
        }
    }
}

// Continue shows beside the level selector only while a game waits; a click on it, or
// C, goes on with the game, which comes back paused and goes on with P or a click.
TEST_F(KeptGameTest, ContinueWaitsInTheMenuAndTheGameComesBackPaused) {
    rs::Picture plain;
    ASSERT_TRUE(rs::ReadPicture(program_ / kContinuePicture, &plain));
    auto continueShown = [&](const rs::Picture& menu) {
        for (int y = 0; y < plain.height; ++y) {
            for (int x = 0; x < plain.width; ++x) {
                if (menu.At(kContinueX + x, kContinueY + y) != plain.At(x, y)) return false;
            }
        }
        return true;
    };
    ASSERT_EQ(Run("900 shot menu\n", 1000).exitCode, 0);
    EXPECT_FALSE(continueShown(Shot("menu")));

    // The keys' focus goes from Play to Continue, and so does the pad's.
    const struct {
        const char* how;
        const char* goOn;
        const char* resume;
    } ways[] = {
        {"clicked, then P", "1000 click 505 320\n", "3000 key P\n"},
        {"C, then a click", "1000 key C\n", "3000 click 400 300\n"},
        {"Down and Return, then P", "1000 key Down\n1200 key Return\n", "3000 key P\n"},
        {"the pad's down and A, then its Start",
         "0 dialog play gamepad\n1000 pad Down\n1200 pad A\n", "3000 pad Start\n"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        KeepAGame();
        const std::string script = std::string("900 shot menu\n") + way.goOn +
                                   "2000 shot paused\n2900 shot stillPaused\n" + way.resume +
                                   "4000 shot goingOn\n6000 close\n";
        const rs::RunResult run = Run(script, 0);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_TRUE(continueShown(Shot("menu")));
        const std::vector<uint32_t> frames = GameFrames(root_);
        ASSERT_FALSE(frames.empty()) << "the game did not come back";
        const rs::Picture paused = Shot("paused");
        EXPECT_EQ(rs::DifferencesOutside(paused, Shot("stillPaused"), 0, 0, 0, 0), 0);
        EXPECT_GT(rs::DifferencesOutside(paused, Shot("goingOn"), 0, 0, 0, 0), 0);
        // Closed again, it is kept again, further on.
        EXPECT_TRUE(fs::exists(Kept()));
        EXPECT_GT(frames.back(), frames.front() + 100);
    }
}

// Play starts a new game while one waits; the new one takes its place once it is kept,
// at its first frame of play, so that Escape before that leaves the old one waiting.
TEST_F(KeptGameTest, PlayStartsANewGameThatTakesTheKeptOnesPlace) {
    KeepAGame(20000);
    const std::string old = test_files::ReadText(Kept());
    ASSERT_EQ(Run("1000 click 400 225\n1000 hold Escape\n2500 release Escape\n", 6000).exitCode, 0);
    EXPECT_EQ(test_files::ReadText(Kept()), old) << "Escape before the first frame of play";
    const rs::RunResult run = Run(std::string(kPlay) + "5000 close\n", 0);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<uint32_t> frames = GameFrames(root_);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), 1u) << "a new game, not the kept one";
    EXPECT_NE(test_files::ReadText(Kept()), old);
    EXPECT_LT(test_files::ReadText(Kept()).size(), old.size());
}

// ---- what a start makes of the file it finds ----

// Seals the bytes again after a change, as a maker of a hostile file would.
std::string Sealed(std::string bytes) {
    const uint32_t checksum = RecordingChecksum(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size() - 4));
    std::memcpy(bytes.data() + bytes.size() - 4, &checksum, 4);
    return bytes;
}

template <typename T>
std::string Patched(std::string bytes, size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
    return Sealed(bytes);
}

// What went to standard error while body ran.
std::string SaidWhile(const std::function<void()>& body, const fs::path& file) {
    std::fflush(stderr);
    const int saved = dup(2);
    const int into = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(into, 2);
    body();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(into);
    return test_files::ReadText(file);
}

// Offsets of the header (docs/replay-format.md).
constexpr size_t kFlagsAt = 6;
constexpr size_t kLevelSetAt = 8;
constexpr size_t kPicturesAt = 16;
constexpr size_t kLevelCountAt = 24;

TEST_F(KeptGameTest, AStartOffersOnlyAGameItCanBringBack) {
    KeepAGame();
    const std::string good = test_files::ReadText(Kept());
    hl::Reset();
    hl::SetExecutableDirectory(program_.string());
    InitAppDirectory();
    OpenSettings();
    levelCount = GetDataInt("levelcount");
    uint16_t flags = 0;
    std::memcpy(&flags, good.data() + kFlagsAt, sizeof flags);

    const std::string path = Kept().string();
    const std::string isDamaged = path + " is damaged; it is kept as " + path + ".damaged\n";
    const struct {
        const char* what;
        std::function<void()> make;
        bool offered;
        std::string said;
        bool movedAside;
    } cases[] = {
        {"the game as it was kept", [&] { std::ofstream(path) << good; }, true, "", false},
        {"none", [] {}, false, "", false},
        {"a link to nothing", [&] { fs::create_symlink(root_ / "gone", path); }, false, "", false},
        {"cut short", [&] { std::ofstream(path) << good.substr(0, good.size() - 9); }, false,
         isDamaged, true},
        {"a bit turned",
         [&] {
             std::string bad = good;
             bad[good.size() / 2] ^= 0x10;
             std::ofstream(path) << bad;
         },
         false, isDamaged, true},
        {"a finished game",
         [&] { std::ofstream(path) << Patched(good, kFlagsAt, uint16_t(flags & ~(1u << 3))); },
         false, isDamaged, true},
        {"other levels", [&] { std::ofstream(path) << Patched(good, kLevelSetAt, uint64_t{42}); },
         false, path + " holds a game played on other levels; it is kept as " + path + ".damaged\n",
         true},
        {"another level count",
         [&] { std::ofstream(path) << Patched(good, kLevelCountAt, int32_t{levelCount + 1}); },
         false, path + " holds a game played on other levels; it is kept as " + path + ".damaged\n",
         true},
        {"other pictures", [&] { std::ofstream(path) << Patched(good, kPicturesAt, uint64_t{42}); },
         false,
         path + " holds a game played with other game pictures; it is kept as " + path +
             ".damaged\n",
         true},
        {"a named pipe", [&] { mkfifo(path.c_str(), 0600); }, false,
         "cannot read " + path + ": not a regular file\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(path);
        fs::remove(path + ".damaged");
        c.make();
        const Recording* kept = nullptr;
        const std::string said = SaidWhile([&] { kept = ReadKeptGame(); }, root_ / "said.txt");
        EXPECT_EQ(kept != nullptr, c.offered);
        EXPECT_EQ(said, c.said.empty() ? "" : "tazzlewick: " + c.said);
        EXPECT_EQ(fs::exists(path + ".damaged"), c.movedAside);
        if (c.movedAside) {
            EXPECT_FALSE(fs::exists(path));
        }
    }
    // A damaged one beside an earlier one: that one stays.
    fs::remove(path);
    std::ofstream(path) << "TZRC";
    std::ofstream(path + ".damaged") << "earlier";
    SaidWhile([] { ReadKeptGame(); }, root_ / "said.txt");
    EXPECT_EQ(test_files::ReadText(path + ".damaged"), "earlier");
    EXPECT_EQ(test_files::ReadText(path + ".damaged.1"), "TZRC");
}

}  // namespace
