// The full-screen fit of the 800 x 600 game area and the mouse mapping through it.
#include "platform/common/letterbox.h"

#include <gtest/gtest.h>

#include <ostream>

namespace c = plat::common;

namespace {

struct FitCase {
    const char* name;
    int windowW, windowH;
    float scale;
    int offsetX, offsetY;
};

void PrintTo(const FitCase& f, std::ostream* os) {
    *os << f.name;
}

const FitCase kFits[] = {
    {"same_size", 800, 600, 1.0f, 0, 0},
    {"double", 1600, 1200, 2.0f, 0, 0},
    {"wide_desktop_has_side_bars", 1920, 1080, 1.8f, 240, 0},
    {"tall_desktop_has_bars_above_and_below", 1280, 1024, 1.6f, 0, 32},
    {"odd_leftover_goes_right", 1281, 600, 1.0f, 240, 0},
    {"smaller_window", 400, 400, 0.5f, 0, 50},
    {"resized_window", 1000, 700, 700.0f / 600.0f, 33, 0},
    {"maximised_under_a_title_bar", 1280, 781, 781.0f / 600.0f, 119, 0},
};

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, ScalesWithTheAspectKept) {
    const FitCase& f = GetParam();
    c::Letterbox box = c::FitGameArea(f.windowW, f.windowH, 800, 600);
    EXPECT_FLOAT_EQ(box.scale, f.scale);
    EXPECT_EQ(box.offsetX, f.offsetX);
    EXPECT_EQ(box.offsetY, f.offsetY);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitTest, ::testing::ValuesIn(kFits),
                         [](const auto& p) { return std::string(p.param.name); });

// Setting the cursor on a game pixel and reading it back gives that pixel, also at the
// edges and outside the area, wherever the window has a pixel per game pixel or more;
// the bars read as outside.
TEST(LetterboxTest, MouseRoundTripsThroughEveryEnlargingFit) {
    for (const FitCase& f : kFits) {
        c::Letterbox box = c::FitGameArea(f.windowW, f.windowH, 800, 600);
        if (box.scale < 1.0f) continue;
        for (int gx : {-10, 0, 1, 399, 798, 799, 805}) {
            for (int gy : {-3, 0, 300, 599, 612}) {
                int wx = 0;
                int wy = 0;
                c::GameToWindow(box, gx, gy, &wx, &wy);
                int bx = 0;
                int by = 0;
                c::WindowToGame(box, wx, wy, &bx, &by);
                EXPECT_EQ(bx, gx) << f.name << " " << gx;
                EXPECT_EQ(by, gy) << f.name << " " << gy;
            }
        }
    }
    c::Letterbox wide = c::FitGameArea(1920, 1080, 800, 600);
    int gx = 0;
    int gy = 0;
    c::WindowToGame(wide, 100, 500, &gx, &gy);  // in the left bar
    EXPECT_LT(gx, 0);
    c::WindowToGame(wide, 1679, 1079, &gx, &gy);  // the game area's last pixel
    EXPECT_EQ(gx, 799);
    EXPECT_EQ(gy, 599);
    c::WindowToGame(wide, 1680, 0, &gx, &gy);  // the right bar
    EXPECT_EQ(gx, 800);
}

TEST(LetterboxTest, DegenerateSizesGiveTheIdentity) {
    c::Letterbox box = c::FitGameArea(0, 0, 800, 600);
    EXPECT_FLOAT_EQ(box.scale, 1.0f);
    int gx = 0;
    int gy = 0;
    c::WindowToGame(box, 17, -4, &gx, &gy);
    EXPECT_EQ(gx, 17);
    EXPECT_EQ(gy, -4);
}

}  // namespace
