// Full-screen and sprite-sized blits onto the 800 x 600 back buffer, each beside a memcpy
// of one 800 x 600 16-bit frame: the figures are the blits' times as multiples of it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <vector>

#include "bench/common/figures.h"
#include "engine/kgraphic.h"

namespace {

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;
constexpr uint16_t kKey = 0x001F;

struct Screen {
    Screen() {
        KGraphic::SetScreenSize(kScreenW, kScreenH, 16);
        back.CreateSurface(kScreenW, kScreenH, 16);
        KGraphic::SetBackBuffer(&back);
    }
    ~Screen() { KGraphic::SetBackBuffer(nullptr); }
    KGraphic back;
};

// A keyed picture as loading makes one: its pixels, then the upload that sets the key.
void Fill(KGraphic& picture, int w, int h, const std::function<uint16_t(int, int)>& pixel) {
    picture.CreateSurface(w, h, 16);
    picture.EditPixels([&](uint16_t* p) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p[y * w + x] = pixel(x, y);
    });
    picture.UploadToSurface();
}

uint16_t Colour(int x, int y) {
    return static_cast<uint16_t>(0x8000 | ((x * 31 + y) & 0x7FE0));
}

// A menu screen or an island: opaque but for blocks of the key here and there.
void FullScreenPicture(KGraphic& picture) {
    Fill(picture, kScreenW, kScreenH,
         [](int x, int y) { return (x / 50 + y / 40) % 7 == 0 ? kKey : Colour(x, y); });
}

// The worst case for runs: every fourth pixel is the key.
void ScatteredPicture(KGraphic& picture) {
    Fill(picture, kScreenW, kScreenH,
         [](int x, int y) { return (x + y * kScreenW) % 4 == 0 ? kKey : Colour(x, y); });
}

// A 400 x 200 sheet of 40 x 20 bricks, each with its corners cut off by the key.
void BrickSheet(KGraphic& sheet) {
    Fill(sheet, 400, 200, [](int x, int y) {
        const int bx = x % 40;
        const int by = y % 20;
        const int cx = bx < 3 ? 3 - bx : (bx > 36 ? bx - 36 : 0);
        const int cy = by < 3 ? 3 - by : (by > 16 ? by - 16 : 0);
        return cx + cy > 3 ? kKey : Colour(x, y);
    });
}

void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<uint16_t> from(kScreenW * kScreenH, 0x1234);
    std::vector<uint16_t> to(kScreenW * kScreenH);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFrame);

// One full-screen picture blitted whole, frame after frame. Opaque, the same blit again
// finds every tile holding its pixels already; with the picture changed in between, every
// tile is copied.
void FullScreen(benchmark::State& state, void (*make)(KGraphic&), bool keyed,
                bool changedBetween = false) {
    Screen screen;
    KGraphic picture;
    make(picture);
    uint16_t next = 0;
    for (auto _ : state) {
        if (changedBetween) picture.EditPixels([&next](uint16_t* p) { p[0] = ++next; });
        if (keyed) {
            picture.BlitTransparent(0, 0, kScreenW, kScreenH, 0, 0);
        } else {
            picture.Blit(0, 0, kScreenW, kScreenH, 0, 0);
        }
        benchmark::ClobberMemory();
    }
}
void BM_BlitFullScreen(benchmark::State& state) {
    FullScreen(state, FullScreenPicture, false);
}
void BM_BlitFullScreenChanged(benchmark::State& state) {
    FullScreen(state, FullScreenPicture, false, true);
}
void BM_BlitTransparentFullScreen(benchmark::State& state) {
    FullScreen(state, FullScreenPicture, true);
}
void BM_BlitTransparentFullScreenScattered(benchmark::State& state) {
    FullScreen(state, ScatteredPicture, true);
}
BENCHMARK(BM_BlitFullScreen);
BENCHMARK(BM_BlitFullScreenChanged);
BENCHMARK(BM_BlitTransparentFullScreen);
BENCHMARK(BM_BlitTransparentFullScreenScattered);

// 200 bricks of 40 x 20, the most a level holds, the first column clipped at the left.
template <bool keyed>
void Bricks(benchmark::State& state) {
    Screen screen;
    KGraphic sheet;
    BrickSheet(sheet);
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            const int x = (i % 20) * 40 - 10;
            const int y = (i / 20) * 20;
            if (keyed) {
                sheet.BlitTransparent(40, 20, 80, 40, x, y);
            } else {
                sheet.Blit(40, 20, 80, 40, x, y);
            }
        }
        benchmark::ClobberMemory();
    }
}
void BM_Blit200Bricks(benchmark::State& state) {
    Bricks<false>(state);
}
void BM_BlitTransparent200Bricks(benchmark::State& state) {
    Bricks<true>(state);
}
BENCHMARK(BM_Blit200Bricks);
BENCHMARK(BM_BlitTransparent200Bricks);

}  // namespace

int main(int argc, char** argv) {
    figures::Collector collector;
    if (!figures::Run(argc, argv, &collector)) return 1;
    double frame = 0;
    if (!collector.Nanoseconds("BM_MemcpyFrame", &frame)) return 0;
    figures::Print("blit_frame_memcpy", frame / 1000.0, "us");
    const struct {
        const char* benchmark;
        const char* figure;
    } kFigures[] = {
        {"BM_BlitFullScreen", "blit_full_screen"},
        {"BM_BlitFullScreenChanged", "blit_full_screen_changed"},
        {"BM_BlitTransparentFullScreen", "blit_transparent_full_screen"},
        {"BM_BlitTransparentFullScreenScattered", "blit_transparent_full_screen_scattered"},
        {"BM_Blit200Bricks", "blit_200_bricks"},
        {"BM_BlitTransparent200Bricks", "blit_transparent_200_bricks"},
    };
    for (const auto& f : kFigures) {
        double ns = 0;
        if (collector.Nanoseconds(f.benchmark, &ns)) {
            figures::Print(f.figure, ns / frame, "x_frame_memcpy");
        }
    }
    return 0;
}
