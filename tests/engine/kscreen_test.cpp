// KScreen on the headless backend: creation, pacing, the close request, the inactive pause.
#include "engine/kscreen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/kgraphic.h"
#include "platform/headless/headless.h"

namespace h = plat::headless;

namespace {

// Opens a KScreen on the headless backend, queues focus and close events at chosen times and calls
// Flip until they take effect. Flip is where everything meets: it presents the back buffer, keeps
// the frames apart, takes in events and waits while the window is inactive. The tests therefore
// read the simulated clock, the frame count and the quit flag after it. The screen is a plain
// owned pointer, so that a test can destroy it early.
class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h::Reset();
        screen = new KScreen();
        ASSERT_TRUE(screen->CreateGameWindow(800, 600, 16, true, "Tazzlewick"));
    }
    void TearDown() override {
        // The screen goes before the backend is reset. Deleting a null pointer does nothing, which
        // the test that destroys the screen itself relies on.
        delete screen;
        h::Reset();
    }
    KScreen* screen = nullptr;
};

TEST_F(ScreenTest, CreationOpensTheWindowAndStartsWithBlackFrames) {
    EXPECT_TRUE(h::WindowCreated());
    EXPECT_EQ(h::WindowTitle(), "Tazzlewick");
    EXPECT_FALSE(h::WindowFullscreen());
    EXPECT_NE(screen->GetWindowHandle(), nullptr);
    EXPECT_EQ(h::FrameCount(), 3u);
    // The size comes first because all_of is also true for an empty frame.
    ASSERT_EQ(h::LastFrame().size(), 800u * 600u);
    EXPECT_TRUE(std::all_of(h::LastFrame().begin(), h::LastFrame().end(),
                            [](uint16_t p) { return p == 0; }));
    KGraphic* back = KGraphic::GetBackBuffer();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSurfaceWidth(), 800);
    EXPECT_TRUE(h::Messages().empty());
    EXPECT_FALSE(screen->ChangeDisplayMode(800, 600, 16));
    EXPECT_FALSE(screen->IsQuitRequested());
}

TEST_F(ScreenTest, FlipPresentsTheBackBuffer) {
    KGraphic::GetBackBuffer()->EditPixels([](uint16_t* p) { p[801] = 0xBEEF; });
    screen->Flip();
    EXPECT_EQ(h::FrameCount(), 4u);
    EXPECT_EQ(h::LastFrame()[801], 0xBEEF);
}

TEST_F(ScreenTest, FramesStayAtLeast14MillisecondsApart) {
    uint32_t mark = h::Now();  // creation ended with a Flip
    for (int i = 0; i < 20; ++i) {
        screen->Flip();
        uint32_t now = h::Now();
        EXPECT_EQ(now - mark, 14u) << "frame " << i;
        mark = now;
    }
    // A long frame is not made up for: the next Flip does not wait.
    plat::SleepMs(100);
    uint32_t before = h::Now();
    screen->Flip();
    EXPECT_EQ(h::Now() - before, 0u);
}

// The wait makes up a frame's work to 14 ms from the last mark, to the millisecond; a
// frame that took longer is shown at once and its mark taken then.
TEST_F(ScreenTest, TheWaitFillsAFrameUpTo14Milliseconds) {
    const struct {
        uint32_t workMs;
        uint32_t frameMs;
    } cases[] = {{0, 14}, {1, 14}, {13, 14}, {14, 14}, {15, 15}, {40, 40}};
    for (const auto& c : cases) {
        screen->Flip();
        const uint32_t mark = h::Now();
        plat::SleepMs(c.workMs);
        for (int i = 0; i < 700; ++i) plat::Milliseconds();  // and 0.7 ms more
        screen->Flip();
        EXPECT_EQ(h::Now() - mark, c.frameMs) << c.workMs << " ms of work";
    }
}

TEST_F(ScreenTest, PacingHoldsAcrossTheClockWrap) {
    h::SetNow(0xFFFFFFF8u);
    screen->Flip();  // takes its mark just before the wrap
    uint32_t mark = h::Now();
    screen->Flip();
    EXPECT_EQ(static_cast<uint32_t>(h::Now() - mark), 14u);
}

TEST_F(ScreenTest, ClosingSetsTheQuitFlagAndKeepsTheWindow) {
    h::AddClose(h::Now() + 40);
    int frames = 0;
    // At 14 to 16 ms a frame, the close at 40 ms is due by about the third Flip. The limit of 100
    // ends the loop should the flag never be set.
    while (!screen->IsQuitRequested() && frames < 100) {
        screen->Flip();
        ++frames;
    }
    EXPECT_TRUE(screen->IsQuitRequested());
    EXPECT_LE(frames, 5);
    EXPECT_TRUE(plat::WindowExists());
}

TEST_F(ScreenTest, InactiveWindowPausesUntilItIsInFrontAgain) {
    uint32_t start = h::Now();
    h::AddFocus(start + 20, false);
    h::AddFocus(start + 5000, true);
    while (h::Now() < start + 20) screen->Flip();
    // The Flip that saw the focus go presented once and then waited.
    EXPECT_GE(h::Now(), start + 5000);
    EXPECT_LT(h::LastFrameTime(), start + 5000);
    EXPECT_FALSE(screen->IsQuitRequested());
    // After the pause one Flip again presents exactly one frame.
    uint64_t frames = h::FrameCount();
    screen->Flip();
    EXPECT_EQ(h::FrameCount(), frames + 1);
}

// A game left in the background must not hold up its close box or the end of the
// session: the quit request ends the pause at once, and later flips do not pause again.
TEST_F(ScreenTest, CloseDuringThePauseEndsItAtOnce) {
    uint32_t start = h::Now();
    h::AddFocus(start + 5, false);
    h::AddClose(start + 200);
    h::AddFocus(start + 3000, true);
    plat::SleepMs(5);
    screen->Flip();
    EXPECT_TRUE(screen->IsQuitRequested());
    EXPECT_GE(h::Now(), start + 200);
    EXPECT_LT(h::Now(), start + 250);
    const uint64_t frames = h::FrameCount();
    screen->Flip();
    EXPECT_EQ(h::FrameCount(), frames + 1);
    EXPECT_LT(h::Now(), start + 300);
    EXPECT_FALSE(plat::IsForeground());
}

namespace switches {
int count = 0;
bool lastWindowed = true;
void Note(bool windowed) {
    ++count;
    lastWindowed = windowed;
}
}  // namespace switches

// F11 and Alt+Return switch the display mode; the screen tells its handler, in the
// Flip that follows, and the key that did it reads up until it is let go.
TEST_F(ScreenTest, TheModeSwitchKeysTellTheHandler) {
    switches::count = 0;
    screen->SetModeSwitchHandler(switches::Note);
    EXPECT_TRUE(screen->IsWindowed());
    const uint32_t t = h::Now() + 10;
    h::AddKey(t, plat::Key::F11, true);
    h::AddKey(t + 100, plat::Key::F11, false);
    h::AddKey(t + 200, plat::Key::LAlt, true);
    h::AddKey(t + 210, plat::Key::Return, true);
    h::AddKey(t + 300, plat::Key::Return, false);
    h::AddKey(t + 310, plat::Key::LAlt, false);
    h::AddKey(t + 400, plat::Key::Return, true);  // Return alone is the game's
    h::AddKey(t + 500, plat::Key::Return, false);
    struct Expected {
        uint32_t at;
        int switches;
        bool windowed;
        bool f11Down;
        bool returnDown;
    };
    const Expected steps[] = {
        {t + 50, 1, false, false, false}, {t + 150, 1, false, false, false},
        {t + 250, 2, true, false, false}, {t + 350, 2, true, false, false},
        {t + 450, 2, true, false, true},  {t + 550, 2, true, false, false},
    };
    for (const Expected& e : steps) {
        while (h::Now() < e.at) screen->Flip();
        SCOPED_TRACE(e.at - t);
        EXPECT_EQ(switches::count, e.switches);
        EXPECT_EQ(switches::lastWindowed, e.windowed);
        EXPECT_EQ(screen->IsWindowed(), e.windowed);
        EXPECT_EQ(h::WindowFullscreen(), !e.windowed);
        EXPECT_EQ(plat::IsKeyDown(plat::Key::F11), e.f11Down);
        EXPECT_EQ(plat::IsKeyDown(plat::Key::Return), e.returnDown);
    }
    screen->SetModeSwitchHandler(nullptr);
}

// With no event left to bring the focus back, the wait could never finish. It ends with the window
// gone, unlike a close request, which leaves it in place.
TEST_F(ScreenTest, PauseWithNothingLeftToComeEndsAsAClosedWindow) {
    h::AddFocus(h::Now() + 1, false);
    screen->Flip();
    EXPECT_TRUE(screen->IsQuitRequested());
    EXPECT_FALSE(plat::WindowExists());
}

TEST_F(ScreenTest, DestroyingTheScreenSetsTheQuitFlag) {
    delete screen;
    screen = nullptr;
    // The static back buffer must not point into the destroyed screen.
    EXPECT_EQ(KGraphic::GetBackBuffer(), nullptr);
    KScreen again;
    EXPECT_FALSE(again.IsQuitRequested());
}

}  // namespace
