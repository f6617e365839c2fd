// Full-screen and sprite-sized blits onto the 800 x 600 back buffer.
#include <benchmark/benchmark.h>

#include "engine/kgraphic.h"

namespace {

struct Screen {
    Screen() {
        KGraphic::SetScreenSize(800, 600, 16);
        back.CreateSurface(800, 600, 16);
        KGraphic::SetBackBuffer(&back);
    }
    KGraphic back;
};

// A picture whose every fourth pixel is the colour key, as sprites roughly are.
void Fill(KGraphic& picture, int w, int h) {
    picture.CreateSurface(w, h, 16);
    uint16_t* p = picture.GetSurfacePixels();
    for (int i = 0; i < w * h; ++i) p[i] = (i % 4 == 0) ? 0x001F : static_cast<uint16_t>(i);
    picture.UploadToSurface();
}

void BM_BlitFullScreen(benchmark::State& state) {
    Screen screen;
    KGraphic picture;
    Fill(picture, 800, 600);
    for (auto _ : state) {
        picture.Blit(0, 0, 800, 600, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlitFullScreen);

void BM_BlitTransparentFullScreen(benchmark::State& state) {
    Screen screen;
    KGraphic picture;
    Fill(picture, 800, 600);
    for (auto _ : state) {
        picture.BlitTransparent(0, 0, 800, 600, 0, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlitTransparentFullScreen);

// 200 bricks of 40 x 20, the most a level holds, clipped at the edges.
void BM_BlitTransparent200Bricks(benchmark::State& state) {
    Screen screen;
    KGraphic sheet;
    Fill(sheet, 400, 200);
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            int x = (i % 20) * 40 - 10;
            int y = (i / 20) * 20;
            sheet.BlitTransparent(40, 20, 80, 40, x, y);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlitTransparent200Bricks);

}  // namespace

BENCHMARK_MAIN();
