// One 800 x 600 frame of 16-bit pixels copied with memcpy: the least any step that moves a
// whole frame can cost on this machine. The harness gives the other figures as multiples of
// it, which carries better from one machine to the next than microseconds do.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kFramePixels = 800 * 600;

void BM_MemcpyFrame(benchmark::State& state) {
    std::vector<uint16_t> from(kFramePixels);
    std::vector<uint16_t> to(kFramePixels);
    for (size_t i = 0; i < kFramePixels; ++i) from[i] = static_cast<uint16_t>(i * 2654435761u);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kFramePixels * sizeof(uint16_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kFramePixels * sizeof(uint16_t)));
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
