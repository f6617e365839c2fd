#include "game/toolkit/cursor.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/kclock.h"
#include "engine/kcontrols.h"
#include "platform/headless/headless.h"
#include "tests/shell/programdir.h"

namespace {

namespace hl = plat::headless;

void MoveTo(int x, int y) {
    hl::AddMouseMove(hl::Now() + 1, x, y);
    const uint32_t until = hl::Now() + 3;
    while (hl::Now() < until) KClock::GetMilliseconds();
}

// The five frames of the strip in five colours, red first.
constexpr uint16_t kFrameColours[5] = {0xF800, 0x07E0, 0xFFE0, 0xFFFF, 0xF81F};

class CursorTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Convert("-size 21x34 xc:red xc:lime xc:yellow xc:white xc:magenta +append",
                                "data/general/curseur.bmp"));
        ASSERT_TRUE(InitialiseCursors());
        UseArrowCursor();
    }
    void TearDown() override { FreeCursors(); }

    // Draws once at (100, 100) and tells which frame showed; -1 for none.
    int DrawnFrame() {
        screen.Fill(0);
        DrawCursor();
        for (int f = 0; f < 5; ++f) {
            if (screen.At(110, 120) == kFrameColours[f]) return f;
        }
        return -1;
    }

    ProgramDir dir;
    BackBuffer screen;
};

TEST_F(CursorTest, TheSystemCursorTakesOverOnceOffTheGameArea) {
    EXPECT_FALSE(hl::IsCursorVisible());
    MoveTo(100, 100);
    EXPECT_NE(DrawnFrame(), -1);
    EXPECT_FALSE(hl::IsCursorVisible());

    // y = -1 is off the area: the cursor is not drawn although it would partly show.
    MoveTo(100, -1);
    screen.Fill(0);
    DrawCursor();
    EXPECT_TRUE(hl::IsCursorVisible());
    EXPECT_EQ(screen.At(105, 10), 0);
    // Shown once, not in every frame: hidden behind its back, it stays hidden.
    KControls::HideMouseCursor();
    DrawCursor();
    EXPECT_FALSE(hl::IsCursorVisible());

    // 800 x 600 itself still counts as inside; one further is outside.
    MoveTo(800, 600);
    DrawCursor();
    EXPECT_FALSE(hl::IsCursorVisible());
    MoveTo(801, 300);
    DrawCursor();
    EXPECT_TRUE(hl::IsCursorVisible());
    MoveTo(100, 100);
    EXPECT_NE(DrawnFrame(), -1);
    EXPECT_FALSE(hl::IsCursorVisible());
}

TEST_F(CursorTest, RestsOnTheFirstFrameThenFlashesThroughTheOthers) {
    MoveTo(100, 100);
    // Wherever the animation stands, it reaches the second frame within one cycle.
    int draws = 0;
    while (DrawnFrame() != 1) ASSERT_LT(++draws, 500);
    for (int frame = 1; frame < 5; ++frame) {
        for (int i = frame == 1 ? 1 : 0; i < 6; ++i) ASSERT_EQ(DrawnFrame(), frame);
    }
    // Frames drawn off the area do not count.
    MoveTo(-10, 100);
    for (int i = 0; i < 50; ++i) DrawCursor();
    MoveTo(100, 100);
    for (int i = 0; i < 206; ++i) ASSERT_EQ(DrawnFrame(), 0) << "draw " << i;
    EXPECT_EQ(DrawnFrame(), 1);
}

}  // namespace
