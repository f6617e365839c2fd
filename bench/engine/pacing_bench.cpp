// KScreen::Flip's pacing on the real clock, without a window: frames per second and the
// share of one core the waits use (they sleep to about 2 ms before the mark and spin
// the rest).
#include <sys/resource.h>
#include <time.h>

#include <cstdio>

#include "engine/kclock.h"
#include "engine/kscreen.h"

namespace {

double ProcessSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main() {
    KScreen screen;  // no window: Flip only paces
    const int frames = 300;
    screen.Flip();
    uint32_t start = KClock::GetMilliseconds();
    double cpuStart = ProcessSeconds();
    uint32_t shortest = UINT32_MAX;
    uint32_t previous = start;
    for (int i = 0; i < frames; ++i) {
        screen.Flip();
        uint32_t now = KClock::GetMilliseconds();
        if (now - previous < shortest) shortest = now - previous;
        previous = now;
    }
    double wall = static_cast<double>(KClock::GetMilliseconds() - start) / 1000.0;
    double cpu = ProcessSeconds() - cpuStart;
    std::printf("frames: %d in %.3f s = %.1f frames/s\n", frames, wall, frames / wall);
    std::printf("shortest frame: %u ms (at least 14)\n", shortest);
    std::printf("processor time: %.3f s = %.1f%% of one core\n", cpu, 100.0 * cpu / wall);
    return 0;
}
