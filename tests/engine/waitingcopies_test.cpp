// Blits onto the back buffer wait for the end of the frame. Whatever reads or changes a
// picture's pixels must find every blit before it made, from its source as it was then: each
// case draws over a frame already shown, then reads or changes pixels one way, and what it
// saw, the back buffer and the frame shown next must be what the blits draw in their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/kgraphic.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "tests/engine/backbuffer_fixture.h"

namespace {

// Three tiles by three, the last row narrow.
constexpr int kScreenW = 96;
constexpr int kScreenH = 40;
constexpr int kSpriteW = 21;
constexpr int kSpriteH = 13;
constexpr uint16_t kKey = 0x001F;

using Pixels = std::vector<uint16_t>;

// What the screen showed before, and the background drawn over it: no pixel alike.
uint16_t Shown(int x, int y) {
    return static_cast<uint16_t>(0x2000 | (y << 7) | x);
}
uint16_t Ground(int x, int y) {
    return static_cast<uint16_t>(0x8000 | (y << 7) | x);
}
// A round sprite on the key.
uint16_t Sprite(int x, int y) {
    const int dx = 2 * x - (kSpriteW - 1);
    const int dy = 2 * y - (kSpriteH - 1);
    return dx * dx * kSpriteH * kSpriteH + dy * dy * kSpriteW * kSpriteW <
                   kSpriteW * kSpriteW * kSpriteH * kSpriteH
               ? static_cast<uint16_t>(0xF000 | (y << 6) | x)
               : kKey;
}

Pixels Copy(const uint16_t* p) {
    return Pixels(p, p + kScreenW * kScreenH);
}

class WaitingCopiesTest : public BackBufferFixture<kScreenW, kScreenH> {
  public:
    void SetUp() override {
        BackBufferFixture::SetUp();
        ASSERT_TRUE(plat::CreateGameWindow("waiting copies", kScreenW, kScreenH, false));
        plat::headless::CheckChangedTiles(true);
        shown = Picture(kScreenW, kScreenH, Shown);
        ground = Picture(kScreenW, kScreenH, Ground);
        sprite = Picture(kSpriteW, kSpriteH, Sprite);
        // Made now, as making a surface makes the waiting blits.
        black = std::make_unique<KGraphic>();
        ASSERT_TRUE(black->CreateSurface(kScreenW, kScreenH, 16));
        shown->Blit(0, 0, -1, -1, 0, 0);
        screen->Present();
        // The frame the case reads: a background and a sprite over it, both still waiting.
        ground->Blit(0, 0, -1, -1, 0, 0);
        for (int y = 0; y < kScreenH; ++y)
            for (int x = 0; x < kScreenW; ++x) drawn.push_back(Ground(x, y));
        DrawSprite(30, 10);
    }

    // The sprite at (x, y) with the engine, and by the plain rule into drawn.
    void DrawSprite(int x, int y) {
        sprite->BlitTransparent(0, 0, kSpriteW, kSpriteH, x, y);
        for (int sy = 0; sy < kSpriteH; ++sy) {
            for (int sx = 0; sx < kSpriteW; ++sx) {
                const int tx = x + sx;
                const int ty = y + sy;
                if (tx >= kScreenW || ty >= kScreenH || Sprite(sx, sy) == kKey) continue;
                drawn[ty * kScreenW + tx] = Sprite(sx, sy);
            }
        }
    }

    using BackBufferFixture::screen;
    std::unique_ptr<KGraphic> shown;
    std::unique_ptr<KGraphic> ground;
    std::unique_ptr<KGraphic> sprite;
    std::unique_ptr<KGraphic> black;
    Pixels drawn;  // the screen the blits draw, by the plain rule
};

struct ReaderCase {
    const char* name;
    std::function<void(WaitingCopiesTest&)> readOrChange;
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

const ReaderCase kReaders[] = {
    {"GetSurfacePixels",
     [](WaitingCopiesTest& t) { EXPECT_EQ(Copy(t.screen->GetSurfacePixels()), t.drawn); }},
    {"EditPixels_reading",
     [](WaitingCopiesTest& t) {
         Pixels seen;
         t.screen->EditPixels([&](uint16_t* p) { seen = Copy(p); });
         EXPECT_EQ(seen, t.drawn);
     }},
    // A pixel written inside the sprite stays written: the sprite is not drawn over it later.
    {"EditPixels_writing",
     [](WaitingCopiesTest& t) {
         const int at = 16 * kScreenW + 40;
         t.screen->EditPixels([&](uint16_t* p) { p[at] = 0x1234; });
         t.drawn[at] = 0x1234;
     }},
    {"Present", [](WaitingCopiesTest& t) { EXPECT_TRUE(t.screen->Present()); }},
    {"GrabBackBuffer",
     [](WaitingCopiesTest& t) {
         KGraphic still;
         still.GrabBackBuffer();
         EXPECT_EQ(Copy(still.GetSurfacePixels()), t.drawn);
     }},
    {"ClearBackBuffer",
     [](WaitingCopiesTest& t) {
         KGraphic::ClearBackBuffer(true);
         t.drawn.assign(t.drawn.size(), 0);
     }},
    // The blits are onto the back buffer they were made for, not the next one.
    {"SetBackBuffer",
     [](WaitingCopiesTest& t) {
         KGraphic::SetBackBuffer(t.black.get());
         EXPECT_EQ(Copy(t.black->GetSurfacePixels()), Pixels(t.drawn.size(), 0));
         KGraphic::SetBackBuffer(t.screen.get());
     }},
    // A source changed, freed or gone after its blit: the blit copied it as it was.
    {"source_edited",
     [](WaitingCopiesTest& t) {
         t.sprite->EditPixels([](uint16_t* p) { std::fill_n(p, kSpriteW * kSpriteH, 0x7777); });
     }},
    {"source_freed", [](WaitingCopiesTest& t) { t.sprite->FreePicture(); }},
    {"source_destroyed", [](WaitingCopiesTest& t) { t.sprite.reset(); }},
    {"background_given_a_new_surface",
     [](WaitingCopiesTest& t) {
         t.ground->FreePicture();
         ASSERT_TRUE(t.ground->CreateSurface(kScreenW, kScreenH, 16));
     }},
    // More blits than wait at once, each over the one before.
    {"a_long_frame",
     [](WaitingCopiesTest& t) {
         for (int i = 0; i < 10000; ++i) t.DrawSprite(i * 7 % (kScreenW - 10), i % kScreenH);
         EXPECT_EQ(Copy(t.screen->GetSurfacePixels()), t.drawn);
     }},
};

class WaitingCopiesReaderTest : public WaitingCopiesTest,
                                public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(WaitingCopiesReaderTest, SeesEveryBlitBeforeItAsItsSourceWasThen) {
    GetParam().readOrChange(*this);
    EXPECT_EQ(Copy(screen->GetSurfacePixels()), drawn);
    EXPECT_TRUE(screen->Present());
    EXPECT_EQ(plat::headless::LastFrame(), drawn);
    EXPECT_EQ(plat::headless::FramesChangedOutsideTheirTiles(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Readers, WaitingCopiesReaderTest, ::testing::ValuesIn(kReaders),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
