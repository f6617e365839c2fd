// The back buffer leaves alone the tiles an opaque blit would only put back, and tells
// the window which tiles may have changed: not those drawn again as they were. Random sequences of
// the engine's drawing operations, frames repeated as a still screen repeats them, checked at every
// present: the back buffer holds what plain per-pixel rules draw, and the frame differs from the
// one shown before only in tiles it marked.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/kgraphic.h"
#include "platform/headless/headless.h"
#include "tests/engine/backbuffer_fixture.h"

namespace {

// Neither size is a whole number of tiles, so the last column and row are narrow.
constexpr int kScreenW = 200;
constexpr int kScreenH = 120;
constexpr uint16_t kKey = 0x001F;

// A picture and the plain copy of its pixels the rules draw from.
struct Source {
    std::unique_ptr<KGraphic> picture;
    std::vector<uint16_t> pixels;
    int width = 0;
    int height = 0;
    bool keyed = true;
};

enum class Draw {
    WholeBackground,  // Blit (0, 0, -1, -1, 0, 0) of a screen-sized picture
    PartOfAPicture,   // an opaque rectangle of any picture, anywhere, clipped
    PartInPlace,      // an opaque rectangle of a background put back where it belongs
    Sprite,           // BlitTransparent of a keyed picture
    ClearScreen,      // ClearBackBuffer
    EditScreen,       // EditPixels on the back buffer
    EditSource,       // EditPixels on a picture, between frames
    GrabScreen,       // GrabBackBuffer into the still picture
    ShowAnother,      // another picture presented in between
};

struct Step {
    Draw draw;
    int source = 0;
    int32_t v[6] = {};  // x1, y1, x2, y2, dstX, dstY; or a position and a colour
};

class ChangedTilesTest : public BackBufferFixture<kScreenW, kScreenH> {
  protected:
    void SetUp() override {
        BackBufferFixture::SetUp();
        ASSERT_TRUE(plat::CreateGameWindow("changed tiles", kScreenW, kScreenH, false));
        plat::headless::CheckChangedTiles(true);
        // Two backgrounds, a picture larger than the screen, two sprites (one with a key
        // too scattered for runs) and a still the screen is grabbed into.
        Add(kScreenW, kScreenH,
            [](int x, int y) { return static_cast<uint16_t>(x * 7 + y * 300); });
        Add(kScreenW, kScreenH,
            [](int x, int y) { return static_cast<uint16_t>(0x8000 | (x * 3 + y * 131)); });
        Add(kScreenW + 70, kScreenH + 50, [](int x, int y) {
            return (x / 9 + y / 5) % 4 == 0 ? kKey : static_cast<uint16_t>(x * 11 + y * 17);
        });
        Add(37, 23, [](int x, int y) {
            const int dx = 2 * x - 36;
            const int dy = 2 * y - 22;
            return dx * dx + dy * dy * 2 < 1200 ? static_cast<uint16_t>(0xF000 | (y << 6) | x)
                                                : kKey;
        });
        Add(20, 50, [](int x, int y) {
            return (x + y) % 2 == 0 ? kKey : static_cast<uint16_t>(0x0700 | (y << 5) | x);
        });
        Source still;
        still.picture = std::make_unique<KGraphic>();
        ASSERT_TRUE(still.picture->CreateSurface(kScreenW, kScreenH, 16));
        still.pixels.assign(kScreenW * kScreenH, 0);
        still.width = kScreenW;
        still.height = kScreenH;
        still.keyed = false;
        sources.push_back(std::move(still));
        plain.assign(kScreenW * kScreenH, 0);
    }

    template <typename Fill>
    void Add(int w, int h, Fill fill) {
        Source s;
        s.picture = Picture(w, h, fill);
        s.pixels.assign(s.picture->GetSurfacePixels(), s.picture->GetSurfacePixels() + w * h);
        s.width = w;
        s.height = h;
        sources.push_back(std::move(s));
    }

    int Random(int low, int high) {  // inclusive
        return std::uniform_int_distribution<int>(low, high)(random);
    }

    Step RandomStep() {
        Step s;
        const int roll = Random(0, 19);
        if (roll < 5) {
            s.draw = Draw::WholeBackground;
            s.source = Random(0, 1);
            if (Random(0, 2) == 0) s.source = kStill;
        } else if (roll < 7) {
            s.draw = Draw::PartInPlace;
            s.source = Random(0, 1);
            s.v[0] = Random(0, kScreenW - 1);
            s.v[1] = Random(0, kScreenH - 1);
            s.v[2] = Random(s.v[0] + 1, kScreenW);
            s.v[3] = Random(s.v[1] + 1, kScreenH);
            s.v[4] = s.v[0];
            s.v[5] = s.v[1];
        } else if (roll < 9) {
            s.draw = Draw::PartOfAPicture;
            s.source = Random(0, kStill);
            const Source& from = sources[s.source];
            s.v[0] = Random(0, from.width - 1);
            s.v[1] = Random(0, from.height - 1);
            s.v[2] = Random(0, 5) == 0 ? -1 : Random(s.v[0] + 1, from.width + 10);
            s.v[3] = Random(0, 5) == 0 ? -1 : Random(s.v[1] + 1, from.height + 10);
            s.v[4] = Random(-60, kScreenW + 2);
            s.v[5] = Random(-40, kScreenH + 2);
        } else if (roll < 15) {
            s.draw = Draw::Sprite;
            s.source = Random(2, 4);
            const Source& from = sources[s.source];
            s.v[0] = Random(0, from.width / 2);
            s.v[1] = Random(0, from.height / 2);
            s.v[2] = Random(s.v[0] + 1, from.width + 3);
            s.v[3] = Random(s.v[1] + 1, from.height + 3);
            s.v[4] = Random(-30, kScreenW);
            s.v[5] = Random(-30, kScreenH);
        } else if (roll == 15) {
            s.draw = Draw::ClearScreen;
        } else if (roll == 16) {
            s.draw = Draw::EditScreen;
            s.v[0] = Random(0, kScreenW - 1);
            s.v[1] = Random(0, kScreenH - 1);
            s.v[2] = Random(0, 0xFFFF);
        } else if (roll == 17) {
            s.draw = Draw::EditSource;
            s.source = Random(0, 3);
            s.v[0] = Random(0, sources[s.source].width - 1);
            s.v[1] = Random(0, sources[s.source].height - 1);
            s.v[2] = Random(0, 0xFFFF);
        } else if (roll == 18) {
            s.draw = Draw::GrabScreen;
        } else {
            s.draw = Draw::ShowAnother;
            s.source = Random(0, 1);
        }
        return s;
    }

    // Draws with the engine and, by the plain rules, into the plain screen.
    void Apply(const Step& s) {
        Source& from = sources[s.source];
        switch (s.draw) {
            case Draw::WholeBackground:
                from.picture->Blit(0, 0, -1, -1, 0, 0);
                Plain(from, 0, 0, from.width, from.height, 0, 0, false);
                break;
            case Draw::PartOfAPicture:
            case Draw::PartInPlace:
                from.picture->Blit(s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5]);
                Plain(from, s.v[0], s.v[1], s.v[2] == -1 ? from.width : s.v[2],
                      s.v[3] == -1 ? from.height : s.v[3], s.v[4], s.v[5], false);
                break;
            case Draw::Sprite:
                from.picture->BlitTransparent(s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5]);
                Plain(from, s.v[0], s.v[1], s.v[2], s.v[3], s.v[4], s.v[5], from.keyed);
                break;
            case Draw::ClearScreen:
                KGraphic::ClearBackBuffer(true);
                std::fill(plain.begin(), plain.end(), 0);
                break;
            case Draw::EditScreen:
                screen->EditPixels([&](uint16_t* p) {
                    p[s.v[1] * kScreenW + s.v[0]] = static_cast<uint16_t>(s.v[2]);
                });
                plain[s.v[1] * kScreenW + s.v[0]] = static_cast<uint16_t>(s.v[2]);
                break;
            case Draw::EditSource:
                from.picture->EditPixels([&](uint16_t* p) {
                    p[s.v[1] * from.width + s.v[0]] = static_cast<uint16_t>(s.v[2]);
                });
                from.pixels[s.v[1] * from.width + s.v[0]] = static_cast<uint16_t>(s.v[2]);
                break;
            case Draw::GrabScreen:
                sources[kStill].picture->GrabBackBuffer();
                sources[kStill].pixels = plain;
                break;
            case Draw::ShowAnother:
                from.picture->Present();
                break;
        }
    }

    // Every pixel of the source rectangle that lies in the picture and lands on the
    // screen is copied, unless keyed and within the key.
    void Plain(const Source& from, int x1, int y1, int x2, int y2, int dstX, int dstY, bool keyed) {
        for (int sy = y1; sy < std::min(y2, from.height); ++sy) {
            for (int sx = x1; sx < std::min(x2, from.width); ++sx) {
                const int tx = dstX + sx - x1;
                const int ty = dstY + sy - y1;
                const uint16_t p = from.pixels[sy * from.width + sx];
                if (tx < 0 || tx >= kScreenW || ty < 0 || ty >= kScreenH) continue;
                if (keyed && p == kKey) continue;
                plain[ty * kScreenW + tx] = p;
            }
        }
    }

    // The back buffer against the plain screen, the first pixel that differs.
    ::testing::AssertionResult ScreenIsPlain() const {
        const uint16_t* got = screen->GetSurfacePixels();
        for (int i = 0; i < kScreenW * kScreenH; ++i) {
            if (got[i] != plain[i]) {
                return ::testing::AssertionFailure()
                       << "pixel (" << i % kScreenW << "," << i / kScreenW << ") is " << got[i]
                       << ", not " << plain[i];
            }
        }
        return ::testing::AssertionSuccess();
    }

    static constexpr int kStill = 5;
    std::vector<Source> sources;
    std::vector<uint16_t> plain;
    std::mt19937 random;
};

TEST_F(ChangedTilesTest, RandomFramesDrawThePlainPixelsAndMarkEveryChange) {
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        random.seed(seed);
        std::vector<Step> frame;
        for (int n = 0; n < 250; ++n) {
            // Mostly the frame before again, as a still screen draws it, or with one step
            // changed (a cursor that moved); now and then a new one.
            const int roll = Random(0, 9);
            if (frame.empty() || roll < 2) {
                frame.clear();
                for (int i = Random(1, 8); i > 0; --i) frame.push_back(RandomStep());
            } else if (roll < 6) {
                frame[Random(0, static_cast<int>(frame.size()) - 1)] = RandomStep();
            }
            for (const Step& s : frame) Apply(s);
            screen->Present();
            const std::string where =
                "seed " + std::to_string(seed) + ", frame " + std::to_string(n);
            ASSERT_TRUE(ScreenIsPlain()) << where;
            ASSERT_EQ(plat::headless::LastFrame(), plain) << where;
            ASSERT_EQ(plat::headless::FramesChangedOutsideTheirTiles(), 0u) << where;
        }
    }
}

// The marked tiles of the last frame as rows of 'x' (marked) and '.'; "none" without marks.
std::string Marks() {
    const std::vector<uint8_t>& marks = plat::headless::LastFrameChangedTiles();
    if (marks.empty()) return "none";
    const int columns = (kScreenW + plat::kFrameTileWidth - 1) / plat::kFrameTileWidth;
    std::string rows;
    for (size_t i = 0; i < marks.size(); ++i) {
        if (i > 0 && i % columns == 0) rows += '|';
        rows += marks[i] != 0 ? 'x' : '.';
    }
    return rows;
}

// A still screen, as the main menu draws it: the background, then a sprite over it. Drawn
// again the same, nothing is marked; with the sprite moved, only its tiles; a background
// from another picture, or after another picture was shown, marks everything.
TEST_F(ChangedTilesTest, AStillScreenMarksOnlyWhatMovedOverIt) {
    auto draw = [this](int background, int spriteX) {
        sources[background].picture->Blit(0, 0, -1, -1, 0, 0);
        sources[3].picture->BlitTransparent(0, 0, 37, 23, spriteX, 20);
        screen->Present();
    };
    const std::string nothing = ".......|.......|.......|.......|.......|.......|.......|.......";
    draw(0, 70);
    EXPECT_EQ(Marks(), "none") << "the first frame";
    draw(0, 70);
    EXPECT_EQ(Marks(), nothing);
    draw(0, 71);
    EXPECT_EQ(Marks(), ".......|..xx...|..xx...|.......|.......|.......|.......|.......");
    draw(0, 71);
    EXPECT_EQ(Marks(), nothing);
    draw(1, 71);
    EXPECT_EQ(Marks(), "xxxxxxx|xxxxxxx|xxxxxxx|xxxxxxx|xxxxxxx|xxxxxxx|xxxxxxx|xxxxxxx");
    sources[1].picture->Present();
    draw(1, 71);
    EXPECT_EQ(Marks(), "none") << "after another picture was shown";
    draw(1, 71);
    EXPECT_EQ(Marks(), nothing);
    EXPECT_EQ(plat::headless::FramesChangedOutsideTheirTiles(), 0u);
}

}  // namespace
