// KGraphic: clipping, opaque and colour-keyed blits, clearing and grabbing the screen.
#include "engine/kgraphic.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "platform/headless/headless.h"
#include "tests/engine/backbuffer_fixture.h"

namespace {

// The clip cases below write these edges out as 800 and 600, so a change of either constant needs
// a change of the table too.
constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

class GraphicTest : public BackBufferFixture<kScreenW, kScreenH> {};

// Every source pixel names its own position, so a copied pixel tells where it came from.
uint16_t Code(int x, int y) {
    // Codes are unique only while x stays below 256 and y below 128, as in a 100 x 50 picture:
    // Code(99, 49) is 0x8000 | 0x3100 | 0x63 = 0xB163. The top bit keeps every code apart from the
    // 0 of an undrawn pixel.
    return static_cast<uint16_t>(0x8000 | (y << 8) | x);
}

// The six arguments of one ClipToScreen call, before and after. Where accepted is false, out is
// not compared and merely repeats the input.
struct ClipCase {
    const char* name;
    int32_t in[6];  // x1, y1, x2, y2, dstX, dstY
    bool accepted;
    int32_t out[6];
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

// A 100 x 50 picture on the 800 x 600 screen.
const ClipCase kClipCases[] = {
    {"inside", {0, 0, 100, 50, 10, 20}, true, {0, 0, 100, 50, 10, 20}},
    {"left_of_screen", {0, 0, 100, 50, -30, 0}, true, {30, 0, 100, 50, 0, 0}},
    {"above_screen", {0, 10, 100, 50, 5, -15}, true, {0, 25, 100, 50, 5, 0}},
    {"at_right_edge_is_empty", {0, 0, 100, 50, 800, 0}, true, {0, 0, 0, 50, 800, 0}},
    {"at_bottom_edge_is_empty", {0, 0, 100, 50, 0, 600}, true, {0, 0, 100, 0, 0, 600}},
    {"past_right_edge", {0, 0, 100, 50, 801, 0}, false, {0, 0, 100, 50, 801, 0}},
    {"past_bottom_edge", {0, 0, 100, 50, 0, 601}, false, {0, 0, 100, 50, 0, 601}},
    {"ends_left_of_column_0", {0, 0, 100, 50, -101, 0}, false, {0, 0, 100, 50, -101, 0}},
    {"ends_at_column_0", {0, 0, 100, 50, -100, 0}, true, {100, 0, 100, 50, 0, 0}},
    {"ends_above_row_0", {0, 0, 100, 50, 0, -51}, false, {0, 0, 100, 50, 0, -51}},
    {"source_beyond_picture", {0, 0, 150, 80, 0, 0}, true, {0, 0, 100, 50, 0, 0}},
    {"across_right_and_bottom", {0, 0, 100, 50, 750, 580}, true, {0, 0, 50, 20, 750, 580}},
    {"source_below_0_not_clipped", {-5, -6, 20, 20, 0, 0}, true, {-5, -6, 20, 20, 0, 0}},
    {"extreme_values",
     {0, 0, 100, 50, INT32_MIN, INT32_MIN},
     false,
     {0, 0, 100, 50, INT32_MIN, INT32_MIN}},
};

class ClipTest : public GraphicTest, public ::testing::WithParamInterface<ClipCase> {};

// Acceptance does not mean that anything is left to draw: at dstX 800 the right side x2 becomes 0,
// an empty rectangle, while 801 is refused.
TEST_P(ClipTest, ClipsAgainstPictureAndScreen) {
    const ClipCase& c = GetParam();
    auto picture = Picture(100, 50, Code);
    // ClipToScreen changes its arguments in place, so each case works on a copy of its const
    // input. With dstX -30, for instance, x1 goes from 0 to 30 and dstX to 0.
    int32_t v[6] = {c.in[0], c.in[1], c.in[2], c.in[3], c.in[4], c.in[5]};
    bool accepted = picture->ClipToScreen(v[0], v[1], v[2], v[3], v[4], v[5]);
    EXPECT_EQ(accepted, c.accepted);
    if (accepted) {
        for (int i = 0; i < 6; ++i) EXPECT_EQ(v[i], c.out[i]) << "value " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipTest, ::testing::ValuesIn(kClipCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Source columns 30 to 99 land on screen columns 0 to 69. Column 70 and row 6 lie just outside the
// drawn area and must still be black.
TEST_F(GraphicTest, BlitLeftOfTheScreenDrawsTheRemainingColumnsAtColumn0) {
    auto picture = Picture(100, 50, Code);
    picture->Blit(0, 0, 100, 50, -30, 7);
    EXPECT_EQ(At(0, 7), Code(30, 0));
    EXPECT_EQ(At(69, 7 + 49), Code(99, 49));
    EXPECT_EQ(At(70, 7), 0);
    EXPECT_EQ(At(0, 6), 0);
}

TEST_F(GraphicTest, BlitAcrossTheBottomRightCornerIsCutToTheScreen) {
    auto picture = Picture(100, 50, Code);
    // There is room for 800 - 750 = 50 columns and 600 - 580 = 20 rows, so the last pixel drawn
    // comes from source (49, 19).
    picture->Blit(0, 0, 100, 50, 750, 580);
    EXPECT_EQ(At(750, 580), Code(0, 0));
    EXPECT_EQ(At(799, 599), Code(49, 19));
}

TEST_F(GraphicTest, BlitWithMinusOneCopiesToThePicturesBottomRight) {
    auto picture = Picture(100, 50, Code);
    // A right or bottom of -1 stands for the picture's own edge, which gives 100 - 60 = 40 columns
    // and 50 - 30 = 20 rows.
    picture->Blit(60, 30, -1, -1, 0, 0);
    EXPECT_EQ(At(0, 0), Code(60, 30));
    EXPECT_EQ(At(39, 19), Code(99, 49));
    EXPECT_EQ(At(40, 0), 0);
    EXPECT_EQ(At(0, 20), 0);
}

TEST_F(GraphicTest, RectanglesThatCannotBeCopiedDrawNothing) {
    auto picture = Picture(100, 50, Code);
    picture->Blit(0, 0, 100, 50, 800, 0);   // empty at the right edge
    picture->Blit(0, 0, 100, 50, -101, 0);  // wholly left
    // ClipToScreen accepts a source that starts below 0 and leaves it unchanged, so the blit has
    // to refuse it by itself before it reads in front of the pixels.
    picture->Blit(-5, -5, 20, 20, 0, 0);    // source outside the picture
    picture->Blit(30, 0, 10, 50, 0, 0);     // right left of left
    picture->BlitTransparent(-5, 0, 20, 20, 0, 0);
    picture->BlitTransparent(0, 0, 100, 50, 0, 600);
    // Covers the whole screen, as a wrongly clipped blit could leave its pixels anywhere.
    for (int y = 0; y < kScreenH; ++y)
        for (int x = 0; x < kScreenW; ++x) ASSERT_EQ(At(x, y), 0) << x << "," << y;
}

// Exactly 0x001F is skipped; every neighbour of it is copied.
TEST_F(GraphicTest, ColourKeySkipsExactlyPureBlue) {
    // 0x001E is one below the key; 0x003F and 0x081F are the key with one more bit set.
    const uint16_t row[] = {0x001F, 0x001E, 0x003F, 0x081F, 0x0000, 0xFFFF};
    auto picture = Picture(6, 1, [&](int x, int) { return row[x]; });
    // A mark that is not black shows that the key pixel left the screen as it was, rather than
    // being drawn as 0.
    screen->EditPixels([](uint16_t* p) { p[0] = 0x1234; });
    picture->BlitTransparent(0, 0, 6, 1, 0, 0);
    EXPECT_EQ(At(0, 0), 0x1234);
    for (int x = 1; x < 6; ++x) EXPECT_EQ(At(x, 0), row[x]) << x;
    // The opaque blit copies the key pixel as well. It goes to row 1, clear of the keyed result in
    // row 0.
    picture->Blit(0, 0, 6, 1, 0, 1);
    for (int x = 0; x < 6; ++x) EXPECT_EQ(At(x, 1), row[x]) << x;
}

TEST_F(GraphicTest, ClearFillsBlackAndGrabCopiesTheWholeScreen) {
    auto picture = Picture(100, 50, Code);
    // 700 + 100 and 550 + 50 meet the screen's edges exactly, so the screen's last pixel is the
    // picture's last, Code(99, 49).
    picture->Blit(0, 0, 100, 50, 700, 550);
    auto still = std::make_unique<KGraphic>();
    EXPECT_TRUE(still->GrabBackBuffer());
    ASSERT_TRUE(still->HasSurface());
    EXPECT_EQ(still->GetSurfaceWidth(), kScreenW);
    EXPECT_EQ(still->GetSurfacePixels()[599 * kScreenW + 799], Code(99, 49));
    EXPECT_EQ(still->imageWidth, 0.0f);  // grabbing does not change the picture's size fields

    // Without this clearing, the last check would pass on the old pixels even if the grabbed
    // picture drew nothing.
    KGraphic::ClearBackBuffer(true);
    EXPECT_EQ(At(799, 599), 0);
    still->Blit(0, 0, -1, -1, 0, 0);
    EXPECT_EQ(At(799, 599), Code(99, 49));
}

// Held, neither blit draws; let go, the next blits draw as ever, also where the same
// picture was blitted while held.
TEST_F(GraphicTest, HeldDrawingDrawsNothingUntilLetGo) {
    auto picture = Picture(100, 50, Code);
    KGraphic::HoldDrawing(true);
    picture->Blit(0, 0, 100, 50, 0, 0);
    // This blit is not repeated after the release, so the final check at column 200 shows that
    // held blits are dropped, not drawn later.
    picture->BlitTransparent(0, 0, 100, 50, 200, 0);
    EXPECT_EQ(At(0, 0), 0);
    EXPECT_EQ(At(200, 0), 0);
    KGraphic::HoldDrawing(false);
    picture->Blit(0, 0, 100, 50, 0, 0);
    EXPECT_EQ(At(0, 0), Code(0, 0));
    EXPECT_EQ(At(99, 49), Code(99, 49));
    EXPECT_EQ(At(200, 0), 0);
}

// Messages are expected in the order of the calls: two for the absent back buffer, two for the
// screen size of 0, and one for the surface of width 0.
TEST_F(GraphicTest, MissingScreenSettingsAndSurfacesAreReported) {
    KGraphic::SetBackBuffer(nullptr);
    KGraphic::CheckBackBuffer();
    KGraphic::ClearBackBuffer(true);
    KGraphic::SetScreenSize(0, 0, 0);
    KGraphic unset;
    KGraphic empty;
    EXPECT_FALSE(empty.CreateSurface(0, 10, 16));
    const auto& m = plat::headless::Messages();
    // Stops the test on a wrong count, since the lines below index the list up to 4.
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[0].caption, "No BackBuffer initialiased");
    EXPECT_EQ(m[0].text, "Error");
    EXPECT_EQ(m[1].caption, "No BackBuffer initialiased");
    EXPECT_EQ(m[2].caption, "Screen Dimensions not specified, you will not see anything");
    EXPECT_EQ(m[2].text, "KGraphic::SetScreenSize Not Called!");
    EXPECT_EQ(m[3].caption, m[2].caption);
    EXPECT_EQ(m[4].caption, "Impossible to create surface");
    EXPECT_EQ(m[4].text, "dx surface");
}

}  // namespace
