#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/kgraphic.h"
#include "game/screens/endscreen.h"
#include "game/screens/gameover.h"
#include "game/screens/gamepanel.h"
#include "tests/screens/screenfixture.h"

namespace {

namespace hl = plat::headless;

class GameOver : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(LoadGameOver());
    }
    void TearDown() override {
        FreeGameOver();
        ScreenTest::TearDown();
    }
};

constexpr uint64_t kOpeningFrames = 41;

TEST_F(GameOver, EndsByItselfAfter4200Frames) {
    const uint64_t before = Frames();
    RunGameOver();
    EXPECT_EQ(Frames() - before, kOpeningFrames + 4200);
}

TEST_F(GameOver, APressHeldThroughTheOpeningMustBeReleasedFirst) {
    // Held from the last frame of the game, released after the opening; a new click ends it.
    hl::AddButton(start, true);
    hl::AddButton(start + 1500, false);
    Click(3000, 400, 300);
    const uint64_t before = Frames();
    RunGameOver();
    const uint64_t frames = Frames() - before;
    EXPECT_GT(frames, kOpeningFrames + 50);  // the held press did not end it
    EXPECT_LT(frames, kOpeningFrames + 4200);
}

TEST_F(GameOver, ClosingTheWindowEndsIt) {
    hl::AddClose(start + 1500);
    const uint64_t before = Frames();
    RunGameOver();
    EXPECT_TRUE(gameScreen->IsQuitRequested());
    EXPECT_LT(Frames() - before, kOpeningFrames + 4200);
}

class EndScreen : public ScreenTest {};

TEST_F(EndScreen, WaitsForTheHeldPressToEndThenForAClick) {
    hl::AddButton(start, true);
    hl::AddButton(start + 1000, false);
    Click(2500, 400, 300);
    const uint64_t before = Frames();
    RunEndScreen();
    EXPECT_GT(Frames() - before, 50u);
    EXPECT_FALSE(gameScreen->IsQuitRequested());

    start = hl::Now();
    hl::AddClose(start + 500);
    RunEndScreen();
    EXPECT_TRUE(gameScreen->IsQuitRequested());
}

class GamePanel : public ScreenTest {};

TEST_F(GamePanel, ClosesOverAStillOfTheLastFrame) {
    // The last frame of play: a stripe pattern straight in the back buffer.
    uint16_t* pixels = KGraphic::GetBackBuffer()->GetSurfacePixels();
    for (int i = 0; i < 800 * 600; ++i) pixels[i] = static_cast<uint16_t>((i / 800) * 97 + i % 13);
    const std::vector<uint16_t> last(pixels, pixels + 800 * 600);
    const uint64_t before = Frames();
    CloseGamePanel();
    EXPECT_EQ(Frames() - before, 41u);
    // Without a panel picture only the still shows, frame after frame.
    EXPECT_EQ(hl::LastFrame(), last);
}

}  // namespace
