// The real backend's millisecond clock and its sleep to a reading.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/platform.h"

namespace {

TEST(RealClock, ASleepToAReadingNeverEndsBeforeTheClockReadsIt) {
    for (uint32_t ahead : {1u, 2u, 14u, 30u}) {
        const uint32_t start = plat::Milliseconds();
        plat::SleepUntilMilliseconds(start + ahead);
        EXPECT_GE(plat::Milliseconds() - start, ahead) << ahead << " ms ahead";
    }
}

// Each of these would sleep for weeks if it were taken as ahead.
TEST(RealClock, AReadingThatIsNotAheadDoesNotSleep) {
    const uint32_t now = plat::Milliseconds();
    for (uint32_t reading : {now, now - 1, now - 20, now + 0x80000000u}) {
        plat::SleepUntilMilliseconds(reading);
    }
    EXPECT_LT(plat::Milliseconds() - now, 1000u);
}

}  // namespace
