// The real millisecond clock, yield and sleeps.
#include <sched.h>
#include <time.h>

#include <cerrno>

#include "platform/platform.h"

namespace plat {

namespace {

// Whole milliseconds of CLOCK_MONOTONIC, before the reduction to 32 bits.
uint64_t MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u +
           static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

}  // namespace

uint32_t Milliseconds() {
    return static_cast<uint32_t>(MonotonicMilliseconds());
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

void SleepUntilMilliseconds(uint32_t ms) {
    const uint64_t now = MonotonicMilliseconds();
    const uint32_t ahead = ms - static_cast<uint32_t>(now);
    if (ahead == 0 || ahead >= 0x80000000u) return;
    // The instant the reading turns to ms, on the clock the reading comes from: the
    // sleep ends on that millisecond's first nanosecond, with nothing left to poll.
    const uint64_t due = now + ahead;
    timespec until{};
    until.tv_sec = static_cast<time_t>(due / 1000u);
    until.tv_nsec = static_cast<long>(due % 1000u) * 1000000L;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

}  // namespace plat
