// The real millisecond clock, yield and sleep.
#include <sched.h>
#include <time.h>

#include <cerrno>

#include "platform/platform.h"

namespace plat {

uint32_t Milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The sum is made in 64 bits so that the seconds product cannot overflow before the cut.
    uint64_t ms =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

void YieldThread() {
    sched_yield();
}

void SleepMs(uint32_t ms) {
    timespec want{};
    want.tv_sec = static_cast<time_t>(ms / 1000u);
    want.tv_nsec = static_cast<long>(ms % 1000u) * 1000000L;
    // A signal leaves the unslept time in want, so the loop sleeps only the remainder.
    while (nanosleep(&want, &want) != 0 && errno == EINTR) {
    }
}

}  // namespace plat
