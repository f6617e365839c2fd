// The mouse press latch: the position of the press, held until the button goes up.
#include "game/toolkit/mouselatch.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace h = plat::headless;

namespace {

class MouseLatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h::Reset();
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

}  // namespace
