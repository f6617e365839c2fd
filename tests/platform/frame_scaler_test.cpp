// The software full-screen scaler, over a table of desktop sizes: thin strokes keep
// their weight wherever they lie, a flat colour stays flat, the bars are black, and a
// changed area rescaled alone gives what a whole rescale gives there.
#include "platform/common/frame_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

namespace c = plat::common;

namespace {

constexpr int kW = 800;
constexpr int kH = 600;

struct Desktop {
    const char* name;
    int w, h;
};

void PrintTo(const Desktop& d, std::ostream* os) {
    *os << d.name;
}

const Desktop kDesktops[] = {
    {"full_hd_side_bars", 1920, 1080},         {"wxga_side_bars", 1280, 800},
    {"xga_exact_aspect", 1024, 768},           {"double_size", 1600, 1200},
    {"sxga_bars_above_and_below", 1280, 1024}, {"smaller_than_the_game", 640, 400},
};

// The window as 0x00RRGGBB words.
struct Window {
    int w, h;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }
    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(pixels.data()); }
    int Pitch() const { return w * 4; }
};

class ScalerTest : public ::testing::TestWithParam<Desktop> {
  protected:
    void SetUp() override {
        scaler =
            std::make_unique<c::FrameScaler>(kW, kH, GetParam().w, GetParam().h, c::TargetFormat{});
        window = Window{
            GetParam().w, GetParam().h,
            std::vector<uint32_t>(static_cast<size_t>(GetParam().w) * GetParam().h, 0xDEADBEEF)};
    }
    void ScaleWhole(const std::vector<uint16_t>& frame) {
        scaler->FillBars(window.Bytes(), window.Pitch());
        scaler->Scale(frame.data(), window.Bytes(), window.Pitch(), scaler->GameArea());
    }
    std::unique_ptr<c::FrameScaler> scaler;
    Window window;
};

int Level(uint32_t rgb) {
    return static_cast<int>(rgb & 0xFF);  // strokes below are grey: blue stands for all
}

TEST_P(ScalerTest, TheGameAreaIsTheLetterboxAndTheBarsAreBlack) {
    const c::PixelRect area = scaler->GameArea();
    const c::Letterbox fit = c::FitGameArea(window.w, window.h, kW, kH);
    EXPECT_EQ(area.x, fit.offsetX);
    EXPECT_EQ(area.y, fit.offsetY);
    EXPECT_LE(area.x + area.w, window.w);
    EXPECT_LE(area.y + area.h, window.h);
    // One side fills the window; the other keeps the aspect within a pixel.
    EXPECT_TRUE(area.w == window.w || area.h == window.h);
    EXPECT_NEAR(static_cast<double>(area.w) / area.h, 4.0 / 3.0, 0.01);
    ScaleWhole(std::vector<uint16_t>(kW * kH, 0xFFFF));
    for (int y = 0; y < window.h; ++y) {
        for (int x = 0; x < window.w; ++x) {
            const bool inside =
                x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
            ASSERT_EQ(window.At(x, y), inside ? 0xFFFFFFu : 0u) << x << "," << y;
        }
    }
}

// Any flat colour stays exactly that colour, without a seam between frame pixels.
TEST_P(ScalerTest, AFlatColourStaysFlat) {
    for (const uint16_t colour : {uint16_t{0xF800}, uint16_t{0x07E0}, uint16_t{0x1234}}) {
        ScaleWhole(std::vector<uint16_t>(kW * kH, colour));
        const uint32_t want = (c::Red8(colour) << 16) | (c::Green8(colour) << 8) | c::Blue8(colour);
        const c::PixelRect a = scaler->GameArea();
        for (int y = a.y; y < a.y + a.h; ++y) {
            for (int x = a.x; x < a.x + a.w; ++x) ASSERT_EQ(window.At(x, y), want) << x << "," << y;
        }
    }
}

// A one-pixel white line on black, at every place along each axis: its light across the
// window (the sum over the pixels it touches) is the same wherever it lies, it never
// fades, and it spreads over no more pixels than its scaled width needs. Nearest-neighbour
// scaling would give one or two whole pixels, twice the light in some places.
TEST_P(ScalerTest, AOnePixelLineKeepsItsWeightWhereverItLies) {
    const c::PixelRect a = scaler->GameArea();
    const double scale = static_cast<double>(a.w) / kW;
    for (const bool vertical : {true, false}) {
        int lightMin = 1 << 30;
        int lightMax = 0;
        const int length = vertical ? kW : kH;
        std::vector<uint16_t> frame(kW * kH, 0);
        ScaleWhole(frame);
        for (int at = 0; at < length; at += 7) {
            const c::PixelRect line =
                vertical ? c::PixelRect{at, 0, 1, kH} : c::PixelRect{0, at, kW, 1};
            // Drawn, rescaled where it changed, measured, and wiped again the same way.
            for (int i = 0; i < (vertical ? kH : kW); ++i) {
                frame[vertical ? static_cast<size_t>(i) * kW + at
                               : static_cast<size_t>(at) * kW + i] = 0xFFFF;
            }
            scaler->Scale(frame.data(), window.Bytes(), window.Pitch(), scaler->WindowAreaOf(line));
            // Across the line through the middle of the window.
            int light = 0;
            int touched = 0;
            int peak = 0;
            const int across = vertical ? a.w : a.h;
            for (int i = 0; i < across; ++i) {
                const uint32_t p = vertical ? window.At(a.x + i, a.y + a.h / 2)
                                            : window.At(a.x + a.w / 2, a.y + i);
                light += Level(p);
                touched += Level(p) > 0 ? 1 : 0;
                peak = std::max(peak, Level(p));
            }
            lightMin = std::min(lightMin, light);
            lightMax = std::max(lightMax, light);
            EXPECT_LE(touched, static_cast<int>(scale) + 2) << "at " << at;
            // Enlarged, some window pixel lies at least half on the line.
            EXPECT_GE(peak, scale >= 1.0 ? 127 : static_cast<int>(255 * scale / 2) - 2)
                << "at " << at;
            std::fill(frame.begin(), frame.end(), 0);
            scaler->Scale(frame.data(), window.Bytes(), window.Pitch(), scaler->WindowAreaOf(line));
        }
        EXPECT_NEAR(lightMin, 255.0 * scale, 255.0 * scale * 0.02 + 2) << "vertical " << vertical;
        EXPECT_NEAR(lightMax, 255.0 * scale, 255.0 * scale * 0.02 + 2) << "vertical " << vertical;
    }
}

// A frame that changes in a few places, each place rescaled alone into the old picture,
// gives exactly the picture of a whole rescale.
TEST_P(ScalerTest, AChangedAreaRescalesExactlyAsAWholeRescale) {
    std::mt19937 random(7);
    std::vector<uint16_t> frame(kW * kH);
    for (uint16_t& p : frame) p = static_cast<uint16_t>(random());
    ScaleWhole(frame);
    for (int step = 0; step < 20; ++step) {
        const c::PixelRect changed{static_cast<int>(random() % kW), static_cast<int>(random() % kH),
                                   1 + static_cast<int>(random() % 60),
                                   1 + static_cast<int>(random() % 60)};
        for (int y = changed.y; y < std::min(changed.y + changed.h, kH); ++y) {
            for (int x = changed.x; x < std::min(changed.x + changed.w, kW); ++x) {
                frame[static_cast<size_t>(y) * kW + x] = static_cast<uint16_t>(random());
            }
        }
        const c::PixelRect redo = scaler->WindowAreaOf(changed);
        scaler->Scale(frame.data(), window.Bytes(), window.Pitch(), redo);
    }
    const std::vector<uint32_t> bySteps = window.pixels;
    ScaleWhole(frame);
    EXPECT_TRUE(bySteps == window.pixels);
}

INSTANTIATE_TEST_SUITE_P(Desktops, ScalerTest, ::testing::ValuesIn(kDesktops),
                         [](const auto& p) { return std::string(p.param.name); });

// Exact levels of known scalings, worked out by hand: each window pixel is the average
// of the frame pixels it covers, weighed by how much of each it covers, rounded to the
// nearest level. The frame is stripes of black and white one pixel wide, across the
// axis under test; the first window pixels of the game area along it are checked.
TEST(ScalerRoundingTest, KnownScalingsGiveTheAreaAverageRounded) {
    struct Case {
        const char* name;
        int windowW, windowH;
        std::vector<int> stripes;  // the levels of frame columns (rows) 0, 1, ... repeated
        std::vector<int> levels;   // of window columns (rows) 0, 1, ... from the area's edge
    };
    const Case cases[] = {
        // Each window pixel covers 2/3 of a frame pixel: pixel 1 half of each of the first
        // two, 127.5.
        {"enlarged 1.5 times", 1200, 900, {0, 255}, {0, 128, 255, 0, 128, 255}},
        // 0.8 of a frame pixel each: 1/4 + 3/4 gives 191.25, 1/2 + 1/2 127.5, 3/4 + 1/4 63.75.
        {"enlarged 1.25 times", 1000, 750, {0, 255}, {0, 191, 128, 64, 255, 0}},
        // 1.5 frame pixels each: 2/3 of one and 1/3 of the next, 170 and 85 exactly.
        {"reduced to 2/3", 640, 400, {255, 0, 0}, {170, 0}},
        {"reduced to 2/3, the other way", 640, 400, {0, 255, 255}, {85, 255}},
    };
    for (const Case& c : cases) {
        for (const bool alongX : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (alongX ? ", across" : ", down"));
            std::vector<uint16_t> frame(kW * kH);
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    const int at = alongX ? x : y;
                    frame[static_cast<size_t>(y) * kW + x] =
                        c.stripes[static_cast<size_t>(at) % c.stripes.size()] != 0 ? 0xFFFF : 0;
                }
            }
            c::FrameScaler scaler(kW, kH, c.windowW, c.windowH, c::TargetFormat{});
            std::vector<uint32_t> window(static_cast<size_t>(c.windowW) * c.windowH);
            scaler.Scale(frame.data(), reinterpret_cast<uint8_t*>(window.data()), c.windowW * 4,
                         scaler.GameArea());
            const c::PixelRect a = scaler.GameArea();
            for (size_t i = 0; i < c.levels.size(); ++i) {
                const int x = alongX ? a.x + static_cast<int>(i) : a.x + a.w / 2;
                const int y = alongX ? a.y + a.h / 2 : a.y + static_cast<int>(i);
                EXPECT_EQ(window[static_cast<size_t>(y) * c.windowW + x],
                          static_cast<uint32_t>(c.levels[i]) * 0x010101u)
                    << "window pixel " << i;
            }
        }
    }
}

// A 16-bit window gets the same picture, in its own pixels.
TEST(ScalerFormatTest, ASixteenBitWindowGetsTheSameColours) {
    const c::TargetFormat rgb565{2, 0xF800, 0x07E0, 0x001F, 0};
    c::FrameScaler scaler(kW, kH, 1280, 800, rgb565);
    std::vector<uint16_t> window(1280 * 800, 0x5555);
    std::vector<uint16_t> frame(kW * kH, 0xF81F);
    auto* bytes = reinterpret_cast<uint8_t*>(window.data());
    scaler.FillBars(bytes, 1280 * 2);
    scaler.Scale(frame.data(), bytes, 1280 * 2, scaler.GameArea());
    EXPECT_EQ(window[0], 0u);
    EXPECT_EQ(window[400 * 1280 + 640], 0xF81Fu);
    EXPECT_EQ(window[799 * 1280 + 1279], 0u);
}

}  // namespace
