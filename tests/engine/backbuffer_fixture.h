// A width x height back buffer registered as the screen, and pictures whose surfaces the
// tests paint directly, keyed as a loaded picture is.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/kgraphic.h"
#include "platform/headless/headless.h"

template <int kWidth, int kHeight>
class BackBufferFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::headless::Reset();
        KGraphic::SetScreenSize(kWidth, kHeight, 16);
        screen = std::make_unique<KGraphic>();
        ASSERT_TRUE(screen->CreateSurface(kWidth, kHeight, 16));
        KGraphic::SetBackBuffer(screen.get());
    }
    void TearDown() override {
        KGraphic::SetBackBuffer(nullptr);
        plat::headless::Reset();
    }

    // A width x height picture filled by fill(x, y); the upload (with no decoded pixels)
    // keeps them and sets the key 0x001F.
    template <typename Fill>
    static std::unique_ptr<KGraphic> Picture(int width, int height, Fill fill) {
        auto picture = std::make_unique<KGraphic>();
        EXPECT_TRUE(picture->CreateSurface(width, height, 16));
        picture->EditPixels([&](uint16_t* p) {
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) p[y * width + x] = fill(x, y);
        });
        picture->UploadToSurface();
        return picture;
    }

    uint16_t At(int x, int y) const { return screen->GetSurfacePixels()[y * kWidth + x]; }

    std::unique_ptr<KGraphic> screen;
};
