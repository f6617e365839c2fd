// The in-memory stream a music decoder reads: reads, seeks and tells at the edges.
#include "engine/audio/memorystream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the read, seek, tell and close functions of a MemoryStream over small arrays, where the
// position after each call matters as much as the result. The stream is a plain struct of image,
// size and position, which the tests fill in directly. Seeks are tried one per fresh stream, while
// the reads form one sequence in which each step depends on the position left by the last.
TEST(MemoryStreamTest, SeeksLandInsideTheImageOrAtItsEnd) {
    uint8_t image[100] = {};
    struct Case {
        uint32_t from;
        int64_t offset;
        int origin;
        long position;
    };
    // Origins 0, 1 and 2 count from the start, the current position and the end. A target outside
    // the image goes to the end, also when it lies before the start: 20-30 gives 100, not 0. An
    // unknown origin such as 7 does the same, and the seek still reports success.
    const Case cases[] = {
        {0, 10, 0, 10},
        {0, 100, 0, 100},
        {0, 150, 0, 100},
        {20, 5, 1, 25},
        {20, -5, 1, 15},
        {20, -30, 1, 100},
        {0, 0, 2, 100},
        {0, -1, 2, 99},
        {0, -100, 2, 0},
        {0, -101, 2, 100},
        {0, 5, 2, 100},
        {30, 0, 7, 100},
        {0, (int64_t{1} << 32) + 7, 0, 7},  // only the low 32 bits count
    };
    for (const Case& c : cases) {
        MemoryStream s{image, sizeof image, c.from};
        EXPECT_EQ(MemoryStreamSeek(&s, c.offset, c.origin), 0);
        EXPECT_EQ(MemoryStreamTell(&s), c.position)
            << "from " << c.from << " offset " << c.offset << " origin " << c.origin;
    }
}

TEST(MemoryStreamTest, ReadsStopAtTheEndAndTheReadAtTheEndRewinds) {
    uint8_t image[10];
    for (int i = 0; i < 10; ++i) image[i] = static_cast<uint8_t>(i + 1);
    MemoryStream s{image, sizeof image, 0};
    uint8_t out[16] = {};
    EXPECT_EQ(MemoryStreamRead(out, 1, 4, &s), 4u);
    EXPECT_EQ(out[3], 4);
    // Asks for 2*8=16 bytes with 6 left. The result counts bytes, not items as fread would, so it
    // is 6 and not 3.
    EXPECT_EQ(MemoryStreamRead(out, 2, 8, &s), 6u) << "cut to what is left";
    EXPECT_EQ(out[5], 10);
    EXPECT_EQ(MemoryStreamTell(&s), 10);
    EXPECT_EQ(MemoryStreamRead(out, 1, 4, &s), 0u);
    EXPECT_EQ(MemoryStreamTell(&s), 0) << "a read at the end starts over";

    ASSERT_EQ(MemoryStreamSeek(&s, 0, 2), 0);
    EXPECT_EQ(MemoryStreamTell(&s), 10);
    EXPECT_EQ(MemoryStreamRead(out, 1, 1, &s), 0u);
    EXPECT_EQ(MemoryStreamTell(&s), 0);

    MemoryStream empty;
    EXPECT_EQ(MemoryStreamRead(out, 1, 4, &empty), 0u);
    EXPECT_EQ(MemoryStreamRead(out, 1, 4, nullptr), static_cast<size_t>(-1));
    // The product of the two sizes does not fit in size_t and has to be refused rather than
    // wrapped.
    EXPECT_EQ(MemoryStreamRead(out, SIZE_MAX / 2, 4, &s), static_cast<size_t>(-1));
    EXPECT_EQ(MemoryStreamSeek(nullptr, 0, 0), -1);
    EXPECT_EQ(MemoryStreamTell(nullptr), -1);
    EXPECT_EQ(MemoryStreamClose(&s), -1);
    // Neither the refused read nor the close has moved the position.
    EXPECT_EQ(MemoryStreamTell(&s), 0);
}

}  // namespace
