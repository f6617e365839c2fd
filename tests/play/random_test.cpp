/*
 * Pins the generator's output, so a change to its arithmetic shows here.
 */
#include "game/toolkit/random.h"

#include <gtest/gtest.h>

TEST(NextRandom, FollowsTheSharedSequenceFromSeedOne) {
    RandomSeed() = 1;
    const int32_t first[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419};
    for (int32_t expected : first) EXPECT_EQ(NextRandom(), expected);
    // 8 values checked and 9991 dropped make 9999.
    for (int i = 8; i < 9999; ++i) NextRandom();
    EXPECT_EQ(NextRandom(), 29144);  // the 10000th value
}
