// NextRandom: the one process-wide random generator of gameplay, sound and screens.
#pragma once

#include <cstdint>

// 0..32767. The seed starts at 1 and is never reseeded.
int32_t NextRandom();
// The generator's seed, for saving and restoring a run's state in tests.
uint32_t& RandomSeed();
