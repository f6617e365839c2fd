// Frame presentation of the SDL backend on SDL's offscreen video driver, whose window
// surfaces live in memory: after any sequence of frames, each with the tiles it changed
// marked or not, the window surface holds what a whole conversion (or, at another size,
// a whole rescale) of the last frame gives.
// Also our 5-6-5 conversion against SDL's own for every pixel and many window formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <random>
#include <vector>

#include "platform/common/frame_scaler.h"
#include "platform/common/pixel_format.h"
#include "platform/platform.h"
#include "platform/sdl/gpu_probe.h"
#include "platform/sdl/sdl_backend.h"

namespace c = plat::common;

namespace {

constexpr int kW = 800;
constexpr int kH = 600;

c::TargetFormat Layout(Uint32 format) {
    int bpp = 0;
    c::TargetFormat t;
    SDL_PixelFormatEnumToMasks(format, &bpp, &t.rMask, &t.gMask, &t.bMask, &t.aMask);
    t.bytesPerPixel = SDL_BYTESPERPIXEL(format);
    return t;
}

struct FormatCase {
    const char* name;
    Uint32 format;
};

void PrintTo(const FormatCase& f, std::ostream* os) {
    *os << f.name;
}

class ConversionTest : public ::testing::TestWithParam<FormatCase> {};

// The colour a pixel value of the format stands for, read back by SDL, as 0xRRGGBB.
uint32_t ColourOf(uint32_t value, SDL_PixelFormat* pf) {
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, pf, &r, &g, &b);
    return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

int MaskWidth(uint32_t mask) {
    int n = 0;
    for (; mask != 0; mask >>= 1) n += static_cast<int>(mask & 1);
    return n;
}

// All 65536 colours through our tables: read back by SDL, each channel is within one
// level of SDL's own conversion (SDL rounds some levels down, so full green becomes 0xFE
// there; ours keeps full as full), a target with room for every source bit keeps them
// all, and alpha is opaque.
TEST_P(ConversionTest, EveryColourKeepsItsBitsAndAgreesWithSdl) {
    const Uint32 format = GetParam().format;
    std::vector<uint16_t> all(256 * 256);
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint16_t>(i);
    const int bytes = SDL_BYTESPERPIXEL(format);
    const int pitch = 256 * bytes;
    std::vector<uint8_t> ours(static_cast<size_t>(pitch) * 256);
    std::vector<uint8_t> sdls(ours.size());
    const c::TargetFormat layout = Layout(format);
    c::Rgb565Converter(layout).Convert(all.data(), 256, ours.data(), pitch,
                                       c::PixelRect{0, 0, 256, 256});
    ASSERT_EQ(SDL_ConvertPixels(256, 256, SDL_PIXELFORMAT_RGB565, all.data(), 512, format,
                                sdls.data(), pitch),
              0)
        << SDL_GetError();
    SDL_PixelFormat* pf = SDL_AllocFormat(format);
    ASSERT_NE(pf, nullptr);
    const bool roomForAll = MaskWidth(layout.rMask) >= 5 && MaskWidth(layout.gMask) >= 6 &&
                            MaskWidth(layout.bMask) >= 5;
    auto read = [&](const std::vector<uint8_t>& from, size_t i) {
        uint32_t v = 0;
        for (int k = 0; k < bytes; ++k) v |= uint32_t{from[i * bytes + k]} << (8 * k);
        return v;
    };
    for (size_t i = 0; i < all.size(); ++i) {
        const uint32_t mine = read(ours, i);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRGBA(mine, pf, &r, &g, &b, &a);
        const uint32_t theirs = ColourOf(read(sdls, i), pf);
        for (int shift = 0; shift <= 16; shift += 8) {
            const int d = static_cast<int>((ColourOf(mine, pf) >> shift) & 255) -
                          static_cast<int>((theirs >> shift) & 255);
            ASSERT_LE(std::abs(d), 1) << "pixel " << std::hex << i;
        }
        ASSERT_EQ(a, 255) << "pixel " << std::hex << i;
        if (roomForAll) {
            ASSERT_EQ(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3), static_cast<int>(i))
                << "pixel " << std::hex << i;
        }
    }
    EXPECT_EQ(ColourOf(read(ours, 0xFFFF), pf), 0xFFFFFFu);
    EXPECT_EQ(ColourOf(read(ours, 0), pf), 0u);
    SDL_FreeFormat(pf);
}

// Areas of every width from 1 to 19 at every offset of a row: each pixel of the area is
// its own table value, whichever way the row is worked out, and nothing around it moves.
TEST_P(ConversionTest, AreasOfAnyWidthAndOffsetConvertEachPixelAlone) {
    const c::TargetFormat layout = Layout(GetParam().format);
    const c::Rgb565Converter converter(layout);
    constexpr int kWidth = 40;
    constexpr int kRows = 3;
    std::vector<uint16_t> frame(kWidth * kRows);
    std::mt19937 random(7);
    for (uint16_t& p : frame) p = static_cast<uint16_t>(random());
    const int bytes = layout.bytesPerPixel;
    const int pitch = kWidth * bytes + 8;
    for (int w = 1; w <= 19; ++w) {
        for (int x = 0; x + w <= kWidth; ++x) {
            std::vector<uint8_t> out(static_cast<size_t>(pitch) * kRows, 0xA5);
            converter.Convert(frame.data(), kWidth, out.data(), pitch, c::PixelRect{x, 1, w, 1});
            for (int y = 0; y < kRows; ++y) {
                for (int i = 0; i < kWidth; ++i) {
                    uint32_t got = 0;
                    for (int k = 0; k < bytes; ++k)
                        got |= uint32_t{out[static_cast<size_t>(y) * pitch + i * bytes + k]}
                               << (8 * k);
                    const bool inside = y == 1 && i >= x && i < x + w;
                    const uint32_t all = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
                    const uint32_t want =
                        inside ? converter.Map(frame[y * kWidth + i]) & all : 0xA5A5A5A5u & all;
                    ASSERT_EQ(got, want)
                        << "width " << w << " at " << x << ", pixel " << i << " of row " << y;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ConversionTest,
                         ::testing::Values(FormatCase{"XRGB8888", SDL_PIXELFORMAT_RGB888},
                                           FormatCase{"ARGB8888", SDL_PIXELFORMAT_ARGB8888},
                                           FormatCase{"XBGR8888", SDL_PIXELFORMAT_BGR888},
                                           FormatCase{"ABGR8888", SDL_PIXELFORMAT_ABGR8888},
                                           FormatCase{"RGBA8888", SDL_PIXELFORMAT_RGBA8888},
                                           FormatCase{"BGRA8888", SDL_PIXELFORMAT_BGRA8888},
                                           FormatCase{"RGB565", SDL_PIXELFORMAT_RGB565},
                                           FormatCase{"BGR565", SDL_PIXELFORMAT_BGR565},
                                           FormatCase{"RGB555", SDL_PIXELFORMAT_RGB555},
                                           FormatCase{"ARGB1555", SDL_PIXELFORMAT_ARGB1555},
                                           FormatCase{"RGB24", SDL_PIXELFORMAT_RGB24},
                                           FormatCase{"BGR24", SDL_PIXELFORMAT_BGR24}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(GpuProbeTest, SoftwareOpenGlIsNoGpu) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"Google SwiftShader", true},
        {"", true},
        {nullptr, true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(plat::sdl::IsSoftwareGl(k.renderer), k.software)
            << (k.renderer != nullptr ? k.renderer : "(null)");
    }
}

// The game window on the offscreen driver, and frames to show on it.
class OffscreenPresentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_TRUE(plat::HasDisplay()) << plat::DisplayFailure();
        frame.assign(kW * kH, 0);
        for (uint16_t& p : frame) p = static_cast<uint16_t>(random());
        marks.assign(kColumns * kRows, 0);
    }
    void TearDown() override { plat::sdl::ShutdownVideo(); }

    SDL_Surface* Surface() { return SDL_GetWindowSurface(plat::sdl::GameWindow()); }

    // What the window surface must hold for the current frame: its whole conversion at
    // the game's size, its whole rescale with bars at another.
    std::vector<uint8_t> Expected(SDL_Surface* s) {
        std::vector<uint8_t> want(static_cast<size_t>(s->pitch) * s->h, 0);
        if (s->w == kW && s->h == kH) {
            c::Rgb565Converter(Layout(s->format->format))
                .Convert(frame.data(), kW, want.data(), s->pitch, c::PixelRect{0, 0, kW, kH});
        } else {
            c::FrameScaler scaler(kW, kH, s->w, s->h, Layout(s->format->format));
            scaler.FillBars(want.data(), s->pitch);
            scaler.Scale(frame.data(), want.data(), s->pitch, scaler.GameArea());
        }
        return want;
    }
    // The first row that differs, or -1.
    int FirstWrongRow() {
        SDL_Surface* s = Surface();
        if (s == nullptr) return -2;
        const std::vector<uint8_t> want = Expected(s);
        const size_t rowBytes = static_cast<size_t>(s->w) * s->format->BytesPerPixel;
        for (int y = 0; y < s->h; ++y) {
            const size_t at = static_cast<size_t>(y) * s->pitch;
            if (std::memcmp(static_cast<uint8_t*>(s->pixels) + at, want.data() + at, rowBytes) != 0)
                return y;
        }
        return -1;
    }
    // Presents the frame with the tiles changed since the last present marked, or without
    // marks, and starts marking afresh.
    void Present(bool marked = true) {
        plat::PresentFrame(frame.data(), kW, kH, marked ? marks.data() : nullptr);
        std::fill(marks.begin(), marks.end(), 0);
    }
    // A few rectangles of new colour, as a frame of play changes, their tiles marked.
    void SmallChanges() {
        const int count = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < count; ++i) {
            const int x = static_cast<int>(random() % kW);
            const int y = static_cast<int>(random() % kH);
            const int w = 1 + static_cast<int>(random() % 50);
            const int h = 1 + static_cast<int>(random() % 50);
            const auto colour = static_cast<uint16_t>(random());
            for (int j = y; j < std::min(y + h, kH); ++j) {
                for (int k = x; k < std::min(x + w, kW); ++k) {
                    frame[j * kW + k] = colour;
                    marks[j / plat::kFrameTileHeight * kColumns + k / plat::kFrameTileWidth] = 1;
                }
            }
        }
        // A caller marks what it drew over, changed or not.
        marks[random() % marks.size()] = 1;
    }
    void Resize(int w, int h) {
        SDL_SetWindowSize(plat::sdl::GameWindow(), w, h);
        plat::PumpOneMessage();  // the size change as the game's frame loop takes it
    }

    static constexpr int kColumns = (kW + plat::kFrameTileWidth - 1) / plat::kFrameTileWidth;
    static constexpr int kRows = (kH + plat::kFrameTileHeight - 1) / plat::kFrameTileHeight;
    std::mt19937 random{42};
    std::vector<uint16_t> frame;
    std::vector<uint8_t> marks;
};

class OffscreenSequenceTest : public OffscreenPresentTest,
                              public ::testing::WithParamInterface<bool> {};

TEST_P(OffscreenSequenceTest, TheSurfaceHoldsTheLastFrameAfterAnySequence) {
    const bool marked = GetParam();
    ASSERT_TRUE(plat::CreateGameWindow("Tazzlewick", kW, kH, false));
    Present(marked);
    ASSERT_EQ(FirstWrongRow(), -1) << "the first frame";
    for (int step = 0; step < 200; ++step) {
        const int kind = static_cast<int>(random() % 13);
        const char* what = "small changes";
        if (kind == 0) {
            what = "a whole new frame";
            for (uint16_t& p : frame) p = static_cast<uint16_t>(random());
            Present(false);
            ASSERT_EQ(FirstWrongRow(), -1) << "step " << step << ": " << what;
            continue;
        } else if (kind == 1) {
            what = "an unchanged frame";
        } else if (kind == 12) {
            // Not shown, so the next frame's marks, which count from this one, are not
            // all that changed since the window's frame.
            what = "after a frame of another size";
            SmallChanges();
            plat::PresentFrame(frame.data(), kW - 1, kH, marks.data());
            std::fill(marks.begin(), marks.end(), 0);
            SmallChanges();
        } else if (kind == 2) {
            // SDL makes a new, blank surface at each size change; the way back to the
            // game's size gives another.
            what = "a surface made anew";
            Resize(kW + 1, kH);
            if (random() % 2 == 0) Present(marked);
            Resize(kW, kH);
            SmallChanges();
        } else {
            SmallChanges();
        }
        Present(marked);
        ASSERT_EQ(FirstWrongRow(), -1) << "step " << step << ": " << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Marks, OffscreenSequenceTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "marked" : "whole"; });

// A window of another size gets the frame rescaled with bars; changed areas keep it
// equal to a whole rescale, and so does the way back to the game's size.
TEST_F(OffscreenPresentTest, AWindowOfAnotherSizeShowsTheRescaledFrame) {
    ASSERT_TRUE(plat::CreateGameWindow("Tazzlewick", kW, kH, false));
    Present();
    Resize(1024, 700);
    Present();
    ASSERT_EQ(FirstWrongRow(), -1) << "the first rescaled frame";
    for (int step = 0; step < 40; ++step) {
        if (step % 10 == 9) {
            Present();  // unchanged
        } else {
            SmallChanges();
            Present();
        }
        ASSERT_EQ(FirstWrongRow(), -1) << "step " << step;
    }
    Resize(kW, kH);
    SmallChanges();
    Present();
    EXPECT_EQ(FirstWrongRow(), -1) << "back at the game's size";
}

// Full screen fills the offscreen desktop, scaled in software where there is no GPU.
TEST_F(OffscreenPresentTest, FullScreenWithoutAGpuScalesIntoTheSurface) {
    ASSERT_TRUE(plat::CreateGameWindow("Tazzlewick", kW, kH, true));
    SDL_Rect desktop;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &desktop), 0);
    if (!plat::sdl::HasRenderNode()) {
        EXPECT_EQ(SDL_GetRenderer(plat::sdl::GameWindow()), nullptr) << "no renderer without a GPU";
    }
    plat::PumpOneMessage();
    for (int step = 0; step < 10; ++step) {
        SmallChanges();
        Present();
        SDL_Surface* s = Surface();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, desktop.w);
        EXPECT_EQ(s->h, desktop.h);
        ASSERT_EQ(FirstWrongRow(), -1) << "step " << step;
    }
}

}  // namespace
