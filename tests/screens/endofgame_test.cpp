#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/ksample.h"
#include "engine/kgraphic.h"
#include "game/screens/endscreen.h"
#include "game/screens/gameover.h"
#include "game/screens/gamepanel.h"
#include "game/sound/music.h"
#include "game/sound/volumes.h"
#include "game/toolkit/random.h"
#include "platform/headless/headless_audio.h"
#include "tests/audio/soundfiles.h"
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

TEST_F(GameOver, PicturesChangeAsTheSharedGeneratorDrawsThem) {
    const char* colours[6] = {"red", "lime", "yellow", "white", "magenta", "cyan"};
    const char* printed[6] = {"FF0000", "00FF00", "FFFF00", "FFFFFF", "FF00FF", "00FFFF"};
    FreeGameOver();
    ASSERT_TRUE(dir.Convert("-size 800x600 xc:black", "data/go/gameover.bmp"));
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(dir.Convert(std::string("-size 40x40 xc:") + colours[i],
                                "data/go/go" + std::to_string(i + 1) + ".bmp"));
    }
    ASSERT_TRUE(LoadGameOver());

    // A seed whose first two pictures differ from go1 and from each other, so that a
    // swapped pair of draws or a hold off by one shows.
    uint32_t seed = 1;
    int32_t first = 0, hold = 0, second = 0;
    for (;; ++seed) {
        RandomSeed() = seed;
        first = NextRandom() % 6;
        hold = NextRandom() % 6 + 4;
        second = NextRandom() % 6;
        if (first != 0 && second != first) break;
    }
    RandomSeed() = seed;

    // Loop frame k is presented after the 41 opening frames. go1 holds for 10 frames,
    // each later picture for its hold + 1.
    struct Capture {
        int loopFrame;
        int picture;
    };
    const Capture captures[] = {
        {1, 0}, {10, 0}, {11, first}, {11 + hold, first}, {12 + hold, second},
    };
    for (const Capture& c : captures) {
        hl::CaptureFrameNumber(Frames() + kOpeningFrames + c.loopFrame,
                               dir.Path("frame" + std::to_string(c.loopFrame) + ".png").string());
    }
    hl::AddClose(start + 3000);
    RunGameOver();
    for (const Capture& c : captures) {
        const std::string png = dir.Path("frame" + std::to_string(c.loopFrame) + ".png").string();
        EXPECT_EQ(PixelOf(png, 223 + 20, 288 + 20), printed[c.picture]) << "frame " << c.loopFrame;
        EXPECT_EQ(PixelOf(png, 223 - 1, 288 + 20), "000000") << "frame " << c.loopFrame;
    }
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
    KGraphic::GetBackBuffer()->EditPixels([](uint16_t* pixels) {
        for (int i = 0; i < 800 * 600; ++i)
            pixels[i] = static_cast<uint16_t>((i / 800) * 97 + i % 13);
    });
    const uint16_t* pixels = KGraphic::GetBackBuffer()->GetSurfacePixels();
    const std::vector<uint16_t> last(pixels, pixels + 800 * 600);
    const uint64_t before = Frames();
    CloseGamePanel();
    EXPECT_EQ(Frames() - before, 41u);
    // Without a panel picture only the still shows, frame after frame.
    EXPECT_EQ(hl::LastFrame(), last);
}

TEST_F(GamePanel, TheMusicFadesOnlyForTheClosingAndTheEffectsStay) {
    soundtest::TempFolder folder;
    const std::string track = folder.File("track.ogg");
    ASSERT_TRUE(soundtest::MakeOgg(track, 44100, 2, 20000));
    // The screens above leave their (silent) tracks behind; none may outlive the reset.
    StopMusicFile();
    hl::ResetAudio();
    PlayMusicFile(track.c_str());
    for (int32_t step : {0, 7, 9}) {
        musicVolume = step;
        SetGameVolumes(step * 10, 30);
        start = hl::Now();
        CloseGamePanel();
        // Silent at the end of the closing, the step is back for the next track.
        EXPECT_EQ(KSample::GetMusicVolume(), step * 10) << "step " << step;
        EXPECT_EQ(KSample::GetEffectsVolume(), 30) << "step " << step;
    }
    StopMusicFile();
    KSample::SetGlobalVolumes(100, 100);
    hl::ResetAudio();
}

}  // namespace
