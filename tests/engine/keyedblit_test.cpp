// BlitTransparent copies runs of opaque pixels found once per change of a picture; what it
// draws must stay, pixel for pixel, what testing every pixel against the key draws.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/kgraphic.h"
#include "tests/engine/backbuffer_fixture.h"

namespace {

// A small screen, so that every blit can be checked against the whole of it.
constexpr int kScreenW = 64;
constexpr int kScreenH = 48;
constexpr uint16_t kKey = 0x001F;

using Pattern = std::function<uint16_t(int x, int y)>;

// Opaque pixels name their position; the background is a colour no picture holds.
uint16_t Opaque(int x, int y) {
    return static_cast<uint16_t>(0x8000 | (y << 7) | x);
}
uint16_t Background(int i) {
    return static_cast<uint16_t>(0x4000 | (i & 0x3FFF));
}

struct PictureCase {
    const char* name;
    int width;
    int height;
    Pattern pattern;
    bool hasRuns;  // false: the key is too scattered for runs
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

const PictureCase kPictures[] = {
    // A round sprite on the key, odd-sized: runs start and end inside every row.
    {"blob_37x23", 37, 23,
     [](int x, int y) {
         const int dx = 2 * x - 36;
         const int dy = 2 * y - 22;
         return dx * dx * 121 + dy * dy * 324 < 36 * 36 * 121 ? Opaque(x, y) : kKey;
     },
     true},
    // Rows wholly key, wholly opaque, and mixed, with a run at each edge of the picture.
    {"whole_rows_41x19", 41, 19,
     [](int x, int y) {
         if (y % 3 == 0) return kKey;
         if (y % 3 == 1) return Opaque(x, y);
         return (x < 3 || x > 37 || (x / 5) % 2 == 1) ? Opaque(x, y) : kKey;
     },
     true},
    // Slanted bars of uneven widths, the way a sheet of sprites side by side looks.
    {"bars_53x29", 53, 29, [](int x, int y) { return (x + y / 2) % 11 < 4 ? kKey : Opaque(x, y); },
     true},
    // A picture with no key at all, and one that is all key.
    {"opaque_13x7", 13, 7, Opaque, true},
    {"all_key_13x7", 13, 7, [](int, int) { return kKey; }, true},
    // Larger than the screen, so that one blit is clipped on all four sides.
    {"beyond_the_screen_90x70", 90, 70,
     [](int x, int y) { return ((x / 4) + (y / 3)) % 3 == 0 ? kKey : Opaque(x, y); }, true},
    // A checkerboard: every pixel is tested instead.
    {"checkerboard_31x17", 31, 17,
     [](int x, int y) { return (x + y) % 2 == 0 ? kKey : Opaque(x, y); }, false},
};

class ScreenFixture : public BackBufferFixture<kScreenW, kScreenH> {
  protected:
    void FillBackground() {
        screen->EditPixels([](uint16_t* p) {
            for (int i = 0; i < kScreenW * kScreenH; ++i) p[i] = Background(i);
        });
    }

    // The plain rule on the background: every pixel of the source rectangle that lies in
    // the picture, lands on the screen and is outside the key is copied.
    static std::vector<uint16_t> Expected(const KGraphic& picture, int x1, int y1, int x2, int y2,
                                          int dstX, int dstY) {
        std::vector<uint16_t> out(kScreenW * kScreenH);
        for (int i = 0; i < kScreenW * kScreenH; ++i) out[i] = Background(i);
        const int w = picture.GetSurfaceWidth();
        const int h = picture.GetSurfaceHeight();
        const uint16_t* p = picture.GetSurfacePixels();
        for (int sy = y1; sy < std::min(y2, h); ++sy) {
            for (int sx = x1; sx < std::min(x2, w); ++sx) {
                const int tx = dstX + sx - x1;
                const int ty = dstY + sy - y1;
                const uint16_t v = p[sy * w + sx];
                const bool keyed = v >= picture.colorKeyLow && v <= picture.colorKeyHigh;
                if (tx >= 0 && tx < kScreenW && ty >= 0 && ty < kScreenH && !keyed)
                    out[ty * kScreenW + tx] = v;
            }
        }
        return out;
    }

    // Blits onto the background and compares the whole screen with the plain rule.
    ::testing::AssertionResult Matches(KGraphic& picture, int x1, int y1, int x2, int y2, int dstX,
                                       int dstY) {
        FillBackground();
        picture.BlitTransparent(x1, y1, x2, y2, dstX, dstY);
        const std::vector<uint16_t> want = Expected(picture, x1, y1, x2, y2, dstX, dstY);
        const uint16_t* got = screen->GetSurfacePixels();
        for (int i = 0; i < kScreenW * kScreenH; ++i) {
            if (got[i] != want[i]) {
                return ::testing::AssertionFailure()
                       << "blit (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") at ("
                       << dstX << "," << dstY << "): pixel (" << i % kScreenW << "," << i / kScreenW
                       << ") is " << got[i] << ", not " << want[i];
            }
        }
        return ::testing::AssertionSuccess();
    }
};

class KeyedBlitTest : public ScreenFixture, public ::testing::WithParamInterface<PictureCase> {};

// Every column window of the picture, placed inside the screen and across each of its
// edges, so that runs begin and end at every clip edge there is.
TEST_P(KeyedBlitTest, EveryColumnWindowAcrossEveryEdgeMatchesThePerPixelRule) {
    const PictureCase& c = GetParam();
    auto picture = Picture(c.width, c.height, c.pattern);
    EXPECT_EQ(picture->GetRunBytes() > 0, c.hasRuns);
    const int w = c.width;
    const int h = c.height;
    for (int x1 = 0; x1 < w; ++x1) {
        for (int x2 = x1 + 1; x2 <= w + 2; ++x2) {  // also beyond the picture's right
            const int span = x2 - x1;
            const int places[][2] = {
                {3, 2},                               // inside, when it fits
                {-span / 2, 1},                       // across the left edge
                {kScreenW - span / 2, 5},             // across the right edge
                {1, -h / 2},                          // across the top
                {2, kScreenH - h / 2},                // across the bottom
                {-span / 3, -h / 3},                  // across the top left corner
                {kScreenW - span / 3, kScreenH - 4},  // across the bottom right corner
            };
            for (const auto& at : places) {
                ASSERT_TRUE(Matches(*picture, x1, 0, x2, h, at[0], at[1]));
            }
        }
    }
}

// Row windows and whole-picture blits, from partial rectangles to ones clipped on all
// four sides at once.
TEST_P(KeyedBlitTest, RowWindowsAndClippedRectanglesMatchThePerPixelRule) {
    const PictureCase& c = GetParam();
    auto picture = Picture(c.width, c.height, c.pattern);
    const int w = c.width;
    const int h = c.height;
    for (int y1 = 0; y1 < h; ++y1) {
        for (int y2 = y1 + 1; y2 <= h + 1; ++y2) {
            ASSERT_TRUE(Matches(*picture, w / 3, y1, w - w / 4, y2, 5, 3));
            ASSERT_TRUE(Matches(*picture, 0, y1, w, y2, -w / 2, kScreenH - (y2 - y1) / 2));
        }
    }
    const int rects[][6] = {
        {0, 0, w, h, -7, -5},          // all four sides, when larger
        {1, 2, w - 1, h - 1, -3, -2},  // inner rectangle over the top left
        {2, 1, w, h, kScreenW - w + 3, kScreenH - h + 2},
        {0, 0, w, h, kScreenW, 0},                         // empty at the right edge
        {0, 0, w, h, -w, 0},                               // ends at column 0
        {0, 0, w, h, 0, -h - 1},                           // wholly above
        {w - 1, h - 1, w, h, kScreenW - 1, kScreenH - 1},  // one pixel at the corner
    };
    for (const auto& r : rects) ASSERT_TRUE(Matches(*picture, r[0], r[1], r[2], r[3], r[4], r[5]));
}

INSTANTIATE_TEST_SUITE_P(Pictures, KeyedBlitTest, ::testing::ValuesIn(kPictures),
                         [](const auto& p) { return std::string(p.param.name); });

// The ways a picture's pixels or key change after its runs were found; the next blit must
// draw what the picture holds then.
struct ChangeCase {
    const char* name;
    std::function<void(KGraphic& picture, KGraphic& screen)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

const ChangeCase kChanges[] = {
    {"edited",
     [](KGraphic& picture, KGraphic&) {
         picture.EditPixels([](uint16_t* p) {
             for (int x = 0; x < kScreenW; ++x) {
                 p[5 * kScreenW + x] = kKey;          // a row wholly key
                 p[6 * kScreenW + x] = Opaque(x, 6);  // and one wholly opaque
                 if (x % 3 == 0) p[7 * kScreenW + x] = kKey;
             }
         });
     }},
    {"cleared", [](KGraphic& picture, KGraphic&) { picture.Clear(); }},
    {"drawn_into",
     [](KGraphic& picture, KGraphic& screen) {
         auto ink = std::make_unique<KGraphic>();
         ink->CreateSurface(20, 10, 16);
         ink->EditPixels([](uint16_t* p) {
             for (int i = 0; i < 200; ++i) p[i] = i % 7 == 0 ? kKey : 0x1234;
         });
         KGraphic::SetBackBuffer(&picture);
         ink->Blit(0, 0, 20, 10, 30, 4);             // opaque, key pixels included
         ink->BlitTransparent(0, 0, 20, 10, 1, 30);  // never keyed: copied whole
         KGraphic::SetBackBuffer(&screen);
     }},
    {"grabbed",
     [](KGraphic& picture, KGraphic& screen) {
         screen.EditPixels([](uint16_t* p) {
             for (int i = 0; i < kScreenW * kScreenH; ++i) p[i] = i % 5 < 2 ? kKey : 0x0F0F;
         });
         picture.GrabBackBuffer();
     }},
    {"key_moved",
     [](KGraphic& picture, KGraphic&) {
         picture.colorKeyLow = Opaque(10, 0);
         picture.colorKeyHigh = Opaque(40, 0);
     }},
    {"key_widened",
     [](KGraphic& picture, KGraphic&) {
         picture.colorKeyLow = 0x0001;
         picture.colorKeyHigh = Opaque(kScreenW - 1, kScreenH / 2);
     }},
};

class PictureChangeTest : public ScreenFixture, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(PictureChangeTest, TheNextBlitDrawsThePicturesNewPixels) {
    // A screen-sized picture, so that grabbing the screen fills it.
    auto picture = Picture(kScreenW, kScreenH,
                           [](int x, int y) { return (x + 2 * y) % 9 < 4 ? kKey : Opaque(x, y); });
    ASSERT_GT(picture->GetRunBytes(), 0u);
    ASSERT_TRUE(Matches(*picture, 0, 0, kScreenW, kScreenH, 0, 0));
    GetParam().change(*picture, *screen);
    EXPECT_TRUE(Matches(*picture, 0, 0, kScreenW, kScreenH, 0, 0));
    EXPECT_TRUE(Matches(*picture, 3, 2, kScreenW - 5, kScreenH - 1, -4, 6));
}

INSTANTIATE_TEST_SUITE_P(Changes, PictureChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
