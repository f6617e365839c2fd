// The whole program on the virtual clock, as the runner plays it: on the menu, under a
// held selector arrow and in play, frames come as far apart as a player sees them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/level/levelprogress.h"
#include "game/play/gamestate.h"
#include "game/shell/startup.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_dialog.h"

namespace fs = std::filesystem;
namespace hl = plat::headless;

namespace {

struct Frame {
    uint32_t ms = 0;
    int32_t selected = 0;
    bool demo = false;
};

// A program directory of the generated data: folders linked, files of its own.
class ProgramPacingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::path data = TAZZLE_BINARY_DIR;
        if (!fs::exists(data / "data.stamp")) {
            const char* env = std::getenv("TAZZLE_DATA_DIR");
            data = env != nullptr ? env : "";
        }
        if (data.empty() || !fs::exists(data / "data/sprites/bigplanche.bmp")) {
            GTEST_SKIP() << "no generated data tree";
        }
        dir_ = fs::temp_directory_path() / ("tazzle-pacing-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
        fs::copy_file(data / "tazzle.ini", dir_ / "tazzle.ini");
        // data/ itself is the program's own: the game writes its choices there.
        for (const auto& entry : fs::directory_iterator(data / "data")) {
            if (entry.is_directory()) {
                fs::create_directory_symlink(entry.path(), dir_ / "data" / entry.path().filename());
            }
        }
        hl::Reset();
        hl::ResetDialog();
        hl::SetExecutableDirectory(dir_.string());
    }

    void TearDown() override {
        hl::Reset();
        if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
    }

    // Runs the program to the window's close at closeMs, keeping every frame it shows.
    std::vector<Frame> Run(uint32_t closeMs) {
        std::vector<Frame> frames;
        hl::SetFrameCallback([&frames](uint64_t, uint32_t ms) {
            frames.push_back({ms, selectedLevel, gameState.attractMode});
        });
        hl::AddClose(closeMs);
        EXPECT_EQ(TazzleMain(), 0);
        hl::SetFrameCallback(nullptr);
        while (!frames.empty() && frames.back().ms >= closeMs) frames.pop_back();
        return frames;
    }

    fs::path dir_;
};

// The menu idles, the down arrow is held from level 40 for 1.5 s, the menu idles into
// the demonstration, and the window closes in its play. A frame is shown when its work is
// done and the wait then fills it up to 14 ms from the last mark, so every frame is shown
// 14 ms after the one before, except where the held arrow's delay moves them.
TEST_F(ProgramPacingTest, FramesCome14MillisecondsApartOnEveryScreen) {
    const int32_t unlocked = 40;
    std::ofstream(dir_ / "al.raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(&unlocked), sizeof unlocked);
    hl::AddMouseMove(500, 700, 100);
    hl::AddMouseMove(1500, 368, 321);  // the selector's down arrow
    hl::AddButton(1500, true);
    hl::AddButton(3000, false);
    const std::vector<Frame> frames = Run(16000);
    ASSERT_GT(frames.size(), 1000u);

    std::vector<uint32_t> otherGaps;
    size_t firstHeld = 0;
    size_t firstDemo = 0;
    for (size_t i = 1; i < frames.size(); ++i) {
        const uint32_t gap = frames[i].ms - frames[i - 1].ms;
        if (gap != 14) otherGaps.push_back(gap);
        if (firstHeld == 0 && gap != 14) firstHeld = i;
        if (firstDemo == 0 && frames[i].demo) firstDemo = i;
    }
    // The arrow's delay is 100 ms in the press's frame and 10 ms less in each next one,
    // down to 4. The press's frame shows 14 + 100 ms after the one before, the next ones
    // 90 ... 10 ms apart; the first with 4 ms comes 14 - 10 + 4 = 8 ms after the 10 ms
    // one, and the first frame after the release, with no delay, 14 - 4 = 10 ms after
    // the last held one.
    EXPECT_EQ(otherGaps, (std::vector<uint32_t>{114, 90, 80, 70, 60, 50, 40, 30, 20, 10, 8, 10}));
    ASSERT_GT(firstHeld, 0u);
    EXPECT_GE(frames[firstHeld].ms, 1500u + 100u);  // the first frame that saw the press
    EXPECT_LT(frames[firstHeld].ms, 1500u + 14u + 100u);
    // While the arrow is held the level steps down one a frame, to the bottom.
    for (size_t i = firstHeld; frames[i].ms < 3000; ++i) {
        EXPECT_EQ(frames[i].selected, std::max(1, 39 - static_cast<int32_t>(i - firstHeld)))
            << "frame " << i;
    }

    // The show starts in the first frame more than 8 s after the last press seen.
    ASSERT_GT(firstDemo, 0u);
    EXPECT_NEAR(static_cast<double>(frames[firstDemo].ms), 3000.0 + 8000.0, 14.0);
    EXPECT_TRUE(frames.back().demo);
    EXPECT_GT(frames.size() - firstDemo, 62u + 200u);  // past the level's opening, in play
}

}  // namespace
