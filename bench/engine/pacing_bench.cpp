// KScreen::Flip's pacing on the real clock, without a window: the share of one core the
// waits use (they sleep to the frame mark) and how evenly frames come, timed on the
// monotonic clock in nanoseconds, finer than the millisecond clock the pacing reads.
// Usage: engine_pacing_bench [FRAMES]
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/kclock.h"
#include "engine/kscreen.h"

namespace {

// The process's processor time, user and system, as the scheduler counts it.
double ProcessSeconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void Figure(const char* name, double value, const char* unit) {
    std::printf("figure: %s = %.3f %s\n", name, value, unit);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 500;
    KScreen screen;  // no window: Flip only paces
    screen.Flip();
    std::vector<double> intervals;  // ms between the returns of successive Flips
    intervals.reserve(static_cast<size_t>(frames));
    uint32_t shortest = UINT32_MAX;
    uint32_t previousMs = KClock::GetMilliseconds();
    int64_t previousNs = MonotonicNanoseconds();
    const int64_t startNs = previousNs;
    const double cpuStart = ProcessSeconds();
    for (int i = 0; i < frames; ++i) {
        screen.Flip();
        const int64_t ns = MonotonicNanoseconds();
        const uint32_t ms = KClock::GetMilliseconds();
        intervals.push_back(static_cast<double>(ns - previousNs) / 1e6);
        shortest = std::min(shortest, ms - previousMs);
        previousNs = ns;
        previousMs = ms;
    }
    const double cpu = ProcessSeconds() - cpuStart;
    const double wall = static_cast<double>(previousNs - startNs) / 1e9;

    std::sort(intervals.begin(), intervals.end());
    const auto even = std::count_if(intervals.begin(), intervals.end(),
                                    [](double ms) { return ms >= 13.5 && ms <= 15.5; });
    const double evenShare = 100.0 * static_cast<double>(even) / frames;
    const double p99 = intervals[static_cast<size_t>((frames * 99 + 99) / 100) - 1];
    const double longest = intervals.back();
    const double cpuShare = 100.0 * cpu / wall;

    std::printf("frames: %d in %.3f s = %.1f frames/s\n", frames, wall, frames / wall);
    // Read after each Flip returns, so a return that comes a millisecond after its mark
    // can make one gap read 13 while the marks themselves stay 14 apart.
    std::printf("shortest gap between Flip returns on the millisecond clock: %u ms\n", shortest);
    std::printf("frame intervals: %.1f%% within 13.5-15.5 ms, p99 %.3f ms, max %.3f ms\n",
                evenShare, p99, longest);
    std::printf("pacing wait: %.3f s of processor time = %.2f%% of one core (at most 0.5)\n", cpu,
                cpuShare);
    Figure("pacing_wait_cpu", cpuShare, "%");
    Figure("pacing_frames_13.5_to_15.5ms", evenShare, "%");
    Figure("pacing_interval_p99", p99, "ms");
    Figure("pacing_interval_max", longest, "ms");
    Figure("pacing_shortest_frame", shortest, "ms");
    Figure("pacing_frame_rate", frames / wall, "frames/s");
    return 0;
}
