#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/kclock.h"
#include "game/toolkit/buttons.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/numbers.h"
#include "game/toolkit/pictures.h"
#include "game/toolkit/spritesheet.h"
#include "platform/headless/headless.h"
#include "tests/shell/programdir.h"

namespace {

namespace hl = plat::headless;

// Lets the virtual clock run past events scheduled for the next millisecond.
void Settle() {
    const uint32_t until = hl::Now() + 3;
    while (hl::Now() < until) KClock::GetMilliseconds();
}
void MoveTo(int x, int y) {
    hl::AddMouseMove(hl::Now() + 1, x, y);
    Settle();
}
void SetButton(bool down) {
    hl::AddButton(hl::Now() + 1, down);
    Settle();
}

class ButtonTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.Convert("-size 40x20 xc:red", "button.bmp"));
        button.picture = LoadGamePicture("button.bmp");
        ASSERT_NE(button.picture, nullptr);
        SetButtonArea(button, 90, 95, 100, 100, 200, 150);
        SetButton(false);
        PollMouseButton();
    }
    void TearDown() override { DeletePicture(button.picture); }

    // One screen frame: the latch is read first, then the button.
    ButtonState Frame() {
        PollMouseButton();
        return TestButton(button);
    }

    ProgramDir dir;
    BackBuffer screen;
    MenuButton button;
};

TEST_F(ButtonTest, ClicksOnlyWhileThePressStaysWhereItBegan) {
    MoveTo(150, 120);
    SetButton(true);
    EXPECT_EQ(Frame(), ButtonState::Clicked);
    EXPECT_EQ(Frame(), ButtonState::Clicked);  // held still: every frame clicks
    MoveTo(151, 120);
    EXPECT_EQ(Frame(), ButtonState::Hover);
    MoveTo(150, 120);  // back on the spot of the press, but the press has moved
    EXPECT_EQ(Frame(), ButtonState::Clicked);
    MoveTo(151, 120);
    SetButton(false);
    EXPECT_EQ(Frame(), ButtonState::Hover);
    SetButton(true);  // a new press latches the new place
    EXPECT_EQ(Frame(), ButtonState::Clicked);
}

TEST_F(ButtonTest, APressDraggedOntoTheButtonNeverClicksIt) {
    MoveTo(50, 50);
    SetButton(true);
    EXPECT_EQ(Frame(), ButtonState::Outside);
    MoveTo(150, 120);
    EXPECT_EQ(Frame(), ButtonState::Hover);
    EXPECT_EQ(pressX, 50);
    EXPECT_EQ(pressY, 50);
}

TEST_F(ButtonTest, TheHotRectangleIsInclusiveAndOnlyAHoverDrawsThePicture) {
    struct Spot {
        int x, y;
        ButtonState state;
    };
    const Spot spots[] = {
        {100, 100, ButtonState::Hover},  {200, 150, ButtonState::Hover},
        {99, 120, ButtonState::Outside}, {201, 120, ButtonState::Outside},
        {150, 99, ButtonState::Outside}, {150, 151, ButtonState::Outside},
    };
    for (const Spot& s : spots) {
        screen.Fill(0);
        MoveTo(s.x, s.y);
        EXPECT_EQ(Frame(), s.state) << s.x << "," << s.y;
        // The whole picture goes to the draw position, not to the hot rectangle.
        const uint16_t expected = s.state == ButtonState::Outside ? 0 : 0xF800;
        EXPECT_EQ(screen.At(90, 95), expected) << s.x << "," << s.y;
        EXPECT_EQ(screen.At(129, 114), expected) << s.x << "," << s.y;
        EXPECT_EQ(screen.At(130, 115), 0) << s.x << "," << s.y;
    }
}

TEST(HoldDelay, WaitsWhileHeldAndEndsOnRelease) {
    ProgramDir dir;
    SetButton(false);
    uint32_t start = hl::Now();
    HoldDelay(100);
    EXPECT_EQ(hl::Now() - start, 0u) << "button up: returns at once";

    SetButton(true);
    start = hl::Now();
    HoldDelay(100);
    EXPECT_EQ(hl::Now() - start, 100u);

    start = hl::Now();
    hl::AddButton(start + 30, false);
    HoldDelay(100);
    EXPECT_EQ(hl::Now() - start, 30u);

    SetButton(true);
    start = hl::Now();
    HoldDelay(0);
    HoldDelay(-5);
    EXPECT_EQ(hl::Now() - start, 0u);
}

// A sprite sheet whose pixels tell their own column: red holds x / 64, green x % 64.
class DrawNumberTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(
            dir.Convert("-size 300x220 xc:black -channel R -fx 'floor(i/64)*8/255' "
                        "-channel G -fx 'mod(i,64)*4/255' -channel B -fx 0 +channel",
                        "sheet.bmp"));
        spriteSheet = LoadGamePicture("sheet.bmp");
        ASSERT_NE(spriteSheet, nullptr);
    }
    void TearDown() override { DeletePicture(spriteSheet); }

    static int SourceColumn(uint16_t pixel) { return ((pixel >> 11) << 6) | ((pixel >> 5) & 63); }

    ProgramDir dir;
    BackBuffer screen;
};

struct Placement {
    int screenX;  // first screen column of the glyph
    int sheetX;   // its first column in the sheet (strip offset 155 included)
    int width;
};

TEST_F(DrawNumberTest, GlyphsEndAtTheRightEdgeAndTouch) {
    struct Case {
        int32_t value;
        std::vector<Placement> glyphs;  // left to right
    };
    const Case cases[] = {
        {0, {{388, 155, 12}}},
        {-5, {{376, 155, 12}, {388, 215, 12}}},  // the minus sign shows as a 0
        {305, {{364, 191, 12}, {376, 155, 12}, {388, 215, 12}}},
    };
    for (const Case& c : cases) {
        screen.Fill(0xFFFF);
        DrawNumber(c.value, 400, 100);
        const int left = c.glyphs.front().screenX;
        EXPECT_EQ(screen.At(left - 1, 105), 0xFFFF) << c.value;
        EXPECT_EQ(screen.At(400, 105), 0xFFFF) << c.value;
        for (const Placement& g : c.glyphs) {
            for (int i = 0; i < g.width; ++i) {
                ASSERT_EQ(SourceColumn(screen.At(g.screenX + i, 105)), g.sheetX + i)
                    << "value " << c.value << " screen x " << g.screenX + i;
            }
        }
        // Rows 188 to 203 of the strip: 16 rows from the top y.
        EXPECT_NE(screen.At(395, 100), 0xFFFF) << c.value;
        EXPECT_NE(screen.At(395, 115), 0xFFFF) << c.value;
        EXPECT_EQ(screen.At(395, 99), 0xFFFF) << c.value;
        EXPECT_EQ(screen.At(395, 116), 0xFFFF) << c.value;
    }
}

}  // namespace
