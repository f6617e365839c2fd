// The mouse press latch: the position of the press, held until the button goes up.
#include "game/toolkit/mouselatch.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/kcontrols.h"
#include "game/toolkit/inputframes.h"
#include "platform/headless/headless.h"

namespace h = plat::headless;

namespace {

class MouseLatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h::Reset();
        // The latch lives in globals that outlast a test, so each test starts them at -1, the
        // value that stands for no press.
        pressX = -1;
        pressY = -1;
    }
    void TearDown() override { h::Reset(); }
};

TEST_F(MouseLatchTest, StartsUnlatchedWithTheGamepadOff) {
    EXPECT_EQ(gamepadFlag, 0);
    EXPECT_FALSE(PollMouseButton());
    EXPECT_EQ(pressX, -1);
    EXPECT_EQ(pressY, -1);
}

// The first argument of an event is its time in milliseconds. The second move is due at 50, so the
// poll after the 60 ms sleep runs with it due and still has to report 120, 45.
TEST_F(MouseLatchTest, KeepsTheFirstPositionOfAPressWhileTheMouseMoves) {
    h::AddMouseMove(0, 120, 45);
    h::AddButton(0, true);
    h::AddMouseMove(50, 300, 200);
    EXPECT_TRUE(PollMouseButton());
    EXPECT_EQ(pressX, 120);
    EXPECT_EQ(pressY, 45);
    plat::SleepMs(60);
    EXPECT_TRUE(PollMouseButton());
    EXPECT_EQ(pressX, 120);
    EXPECT_EQ(pressY, 45);
}

TEST_F(MouseLatchTest, ReleaseClearsAndTheNextPressLatchesTheNewPlace) {
    h::AddMouseMove(0, 10, 20);
    h::AddButton(0, true);
    h::AddButton(30, false);
    h::AddMouseMove(40, -5, 610);
    h::AddButton(40, true);
    EXPECT_TRUE(PollMouseButton());
    // The sleeps place the polls between events: about 35 falls after the release at 30, and about
    // 45 after the second press at 40.
    plat::SleepMs(35);
    EXPECT_FALSE(PollMouseButton());
    EXPECT_EQ(pressX, -1);
    EXPECT_EQ(pressY, -1);
    plat::SleepMs(10);
    EXPECT_TRUE(PollMouseButton());
    EXPECT_EQ(pressX, -5);
    EXPECT_EQ(pressY, 610);
}

TEST_F(MouseLatchTest, WaitMouseReleaseReturnsOnceTheButtonIsUp) {
    h::AddMouseMove(0, 7, 8);
    h::AddButton(0, true);
    h::AddButton(400, false);
    WaitMouseRelease();
    // The release is due at 400, so the wait itself has to let the clock run on that far.
    EXPECT_GE(h::Now(), 400u);
    EXPECT_EQ(pressX, -1);
    EXPECT_EQ(pressY, -1);
    uint32_t before = h::Now();
    WaitMouseRelease();  // already up: at once
    EXPECT_LE(h::Now() - before, 1u);
}

// A screen entered with the button held: that press is the screen before's. It reads as
// no press, wherever the cursor goes, until the button is up; the next press counts.
TEST_F(MouseLatchTest, AnIgnoredHeldPressReadsAsUpUntilReleased) {
    h::AddMouseMove(0, 360, 505);
    h::AddButton(0, true);
    h::AddMouseMove(100, 400, 300);
    h::AddButton(200, false);
    h::AddButton(300, true);
    EXPECT_TRUE(PollMouseButton());
    EXPECT_EQ(pressX, 360);
    IgnoreHeldPress();
    EXPECT_EQ(pressX, -1);
    EXPECT_EQ(pressY, -1);
    EXPECT_FALSE(PollMouseButton());
    plat::SleepMs(120);  // moved, still held
    EXPECT_FALSE(PollMouseButton());
    EXPECT_EQ(pressX, -1);
    plat::SleepMs(100);  // released
    EXPECT_FALSE(PollMouseButton());
    plat::SleepMs(100);  // a new press at the new place
    EXPECT_TRUE(PollMouseButton());
    EXPECT_EQ(pressX, 400);
    EXPECT_EQ(pressY, 300);
}

// Up at the last poll, there is nothing to ignore: a press that begins after the screen
// change counts from its first poll.
TEST_F(MouseLatchTest, IgnoringWithTheButtonUpLeavesTheNextPressAlone) {
    h::AddMouseMove(0, 50, 60);
    h::AddButton(50, true);
    EXPECT_FALSE(PollMouseButton());
    IgnoreHeldPress();
    plat::SleepMs(60);
    EXPECT_TRUE(PollMouseButton());
    EXPECT_EQ(pressX, 50);
    EXPECT_EQ(pressY, 60);
}

TEST_F(MouseLatchTest, WaitMouseReleaseWaitsOutAnIgnoredPress) {
    h::AddMouseMove(0, 7, 8);
    h::AddButton(0, true);
    h::AddButton(400, false);
    EXPECT_TRUE(PollMouseButton());
    IgnoreHeldPress();
    WaitMouseRelease();
    EXPECT_GE(h::Now(), 400u);
    h::AddButton(h::Now() + 10, true);
    plat::SleepMs(20);
    EXPECT_TRUE(PollMouseButton());
}

// Frames handed to a game from a list, with their window-close answers, as a
// recording (live: waits run) or a replay gives them.
class TestFrames : public InputFrameSource {
  public:
    TestFrames(bool live, std::vector<KInputFrame> frames, std::vector<bool> quits)
        : live_(live), frames_(std::move(frames)), quits_(std::move(quits)) {}
    bool NextFrame(KInputFrame* frame, bool* quit) override {
        ++asked;
        if (next_ == frames_.size()) return false;
        *quit = quits_[next_];
        *frame = frames_[next_++];
        return true;
    }
    bool IsLive() const override { return live_; }
    int asked = 0;

  private:
    bool live_;
    std::vector<KInputFrame> frames_;
    std::vector<bool> quits_;
    size_t next_ = 0;
};

KInputFrame Pressed(bool down) {
    KInputFrame frame;
    frame.mouseButton = down;
    frame.mouseX = 30;
    return frame;
}

// A replay does not wait: what the player waited for is in its next frame, which the
// wait takes, leaving the latch released as a wait does.
TEST_F(MouseLatchTest, InAReplayAWaitIsSkippedAndTakesTheNextFrame) {
    h::AddButton(0, true);  // the viewer's own button is not the game's
    TestFrames replay(false, {Pressed(true), Pressed(true), Pressed(false)}, {false, false, false});
    BeginInputFrames(&replay);
    EXPECT_TRUE(PollMouseButton());
    EXPECT_EQ(pressX, 30);
    WaitMouseRelease();
    EXPECT_EQ(replay.asked, 2);
    EXPECT_FALSE(MouseButtonHeld());
    EXPECT_EQ(pressX, -1);
    // The frame after the wait holds the button again: a new press.
    EXPECT_TRUE(PollMouseButton());
    NextInputFrameAfterFlip();
    EXPECT_FALSE(PollMouseButton());
    EXPECT_EQ(InputFramesTaken(), 3u);
    EXPECT_EQ(InputFramesFlipped(), 1u);
    EndInputFrames();
    EXPECT_TRUE(PollMouseButton());  // live again
}

// While a game is recorded, the wait runs on the live input, and the frame after it is
// read once the button is up.
TEST_F(MouseLatchTest, WhileRecordingAWaitRunsLive) {
    h::AddButton(0, true);
    h::AddButton(20, false);
    TestFrames recording(true, {Pressed(true), Pressed(false)}, {false, false});
    BeginInputFrames(&recording);
    EXPECT_TRUE(PollMouseButton());
    WaitMouseRelease();
    EXPECT_GE(h::Now(), 20u);
    EXPECT_EQ(recording.asked, 2);
    EXPECT_FALSE(PollMouseButton());
    EndInputFrames();
}

// The window's close as a game reads it: the frame's own answer, or live inside a wait;
// a replay also ends when the viewer closes the window, and when its frames run out.
TEST_F(MouseLatchTest, TheCloseIsReadWithTheFrame) {
    const struct {
        bool replay;
        bool frameQuit;
        bool liveQuit;
        bool inWait;
        bool quit;
    } cases[] = {
        {false, false, true, false, false}, {false, true, false, false, true},
        {false, false, true, true, true},   {true, false, true, false, true},
        {true, true, false, false, true},   {true, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.replay << c.frameQuit << c.liveQuit << c.inWait);
        TestFrames frames(!c.replay, {KInputFrame{}}, {c.frameQuit});
        BeginInputFrames(&frames);
        if (c.inWait) {
            ASSERT_TRUE(BeginInputWait());
        }
        EXPECT_EQ(InputFrameQuit(c.liveQuit), c.quit);
        EndInputFrames();
    }
    TestFrames empty(false, {}, {});
    BeginInputFrames(&empty);
    EXPECT_TRUE(InputFrameQuit(false));
    EXPECT_TRUE(KControls::IsInputFrameHeld());
    EXPECT_FALSE(KControls::IsMouseButtonDown());
    EndInputFrames();
    EXPECT_FALSE(InputFrameQuit(false));
}

}  // namespace
