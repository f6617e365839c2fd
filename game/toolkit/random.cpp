/*
 * Steps a linear congruential generator whose unsigned arithmetic wraps modulo 2^32.
 */
#include "game/toolkit/random.h"

namespace {
uint32_t seed = 1;
}

int32_t NextRandom() {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) & 0x7FFF);
}

uint32_t& RandomSeed() {
    return seed;
}
