/*
 * Runs the whole options screen on the headless backend: mouse and close events are queued at
 * times relative to start, then RunOptionsScreen plays them until the screen is left. Results are
 * read from the last frame's pixels, the volume globals and the files in the test's program
 * directory.
 */
#include "game/shell/options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/screens/highscoretable.h"
#include "game/sound/volumes.h"
#include "game/toolkit/gamescreen.h"
#include "tests/screens/screenfixture.h"

namespace {

namespace hl = plat::headless;
using Bytes = std::vector<unsigned char>;

// Pure green in 16-bit 5-6-5 pixels: 63 << 5, which the lime bar picture turns into.
constexpr uint16_t kGreen = 0x07E0;

class OptionsScreen : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(dir.Convert("-size 94x30 xc:lime", "data/sprites/progress.bmp"));
    }
    // Runs the screen until the window closes at closeMs.
    void RunUntil(uint32_t closeMs) {
        // The close must be queued before the screen runs, since the call returns once the screen
        // is left.
        hl::AddClose(start + closeMs);
        ASSERT_TRUE(RunOptionsScreen());
    }
    // A fresh window after the last one was closed.
    void Reopen() {
        delete gameScreen;
        gameScreen = new KScreen();
        ASSERT_TRUE(gameScreen->CreateGameWindow(800, 600, 16, true, "Tazzlewick"));
        // Event times are start plus an offset, so start is taken anew for each window.
        start = hl::Now();
    }
    // Rows are 800 pixels long: (518, 170) is element 170 * 800 + 518 = 136518.
    static uint16_t Pixel(int x, int y) { return hl::LastFrame()[y * 800 + x]; }
};

TEST_F(OptionsScreen, WithoutSavedVolumesTheBarsShowTheDefaults) {
    LoadVolumes();
    RunUntil(500);
    // Music step 8 is 84 pixels wide, effects step 5 is 50.
    EXPECT_EQ(Pixel(518 + 83, 170), kGreen);
    EXPECT_NE(Pixel(518 + 84, 170), kGreen);
    EXPECT_EQ(Pixel(518 + 49, 230), kGreen);
    EXPECT_NE(Pixel(518 + 50, 230), kGreen);
    // Leaving, also by the close box, saves the volumes: effects first.
    EXPECT_EQ(dir.Read("prefvol.raw"), Int32Bytes({5, 8}));
}

TEST_F(OptionsScreen, HeldArrowsStepTheirVolumeAndStopAtTheEnds) {
    struct Case {
        const char* what;
        int x, y;
        int32_t music, effects;  // after holding the arrow long enough for ten steps
    };
    // The longest way to an end is 8 steps, from 8 to 0, so ten steps would overrun 0 or 9 in each
    // case.
    const Case cases[] = {
        {"music down", 494, 178, 0, 5},
        {"music up", 630, 180, 9, 5},
        {"effects down", 494, 240, 8, 0},
        {"effects up", 630, 240, 8, 9},
    };
    for (const Case& c : cases) {
        // The previous case closed its window, so each one needs a new one.
        Reopen();
        musicVolume = 8;
        effectsVolume = 5;
        hl::AddMouseMove(start + 300, c.x, c.y);
        hl::AddButton(start + 300, true);
        hl::AddButton(start + 8000, false);
        RunUntil(8300);
        EXPECT_EQ(musicVolume, c.music) << c.what;
        EXPECT_EQ(effectsVolume, c.effects) << c.what;
        EXPECT_EQ(dir.Read("prefvol.raw"), Int32Bytes({c.effects, c.music})) << c.what;
    }
}

TEST_F(OptionsScreen, AShortClickStepsOnce) {
    musicVolume = 4;
    effectsVolume = 5;
    Click(300, 630, 180);
    // Running on long after the click would show a step that kept repeating.
    RunUntil(1500);
    EXPECT_EQ(musicVolume, 5);
    EXPECT_EQ(effectsVolume, 5);
}

TEST_F(OptionsScreen, ResetWritesTheDefaultTableAndLevelOne) {
    ResetHighScores();
    highScoreTable.Insert("TOP", 900);
    highScoreTable.SaveFile();
    dir.Write("al.raw", Int32Bytes({7}));
    const Bytes custom = dir.Read("highscores.raw");

    ResetHighScores();
    highScoreTable.SaveFile();
    const Bytes defaults = dir.Read("highscores.raw");
    // With equal files the check after the click would prove nothing.
    ASSERT_NE(custom, defaults);
    // Puts the custom table back on disk, so the defaults found later must come from the screen's
    // own reset.
    dir.Write("highscores.raw", custom);

    Click(300, 550, 378);
    RunUntil(800);
    EXPECT_EQ(dir.Read("highscores.raw"), defaults);
    EXPECT_EQ(dir.Read("al.raw"), Int32Bytes({1}));
}

TEST_F(OptionsScreen, BackLeavesOnAClickThatStaysPut) {
    const uint64_t before = Frames();
    Click(300, 400, 500);
    // A fallback that ends the run if the click misses; the checks below tell the two ways out
    // apart.
    hl::AddClose(start + 5000);
    ASSERT_TRUE(RunOptionsScreen());
    EXPECT_FALSE(gameScreen->IsQuitRequested());
    EXPECT_LT(Frames() - before, 100u);
}

}  // namespace
