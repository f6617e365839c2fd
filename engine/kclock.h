// KClock: the engine's only time source, 32-bit unsigned milliseconds.
#pragma once

#include <cstdint>

class KClock {
  public:
    // Prepares the clock; run through InitAppDirectory before the game's first reading.
    static void Init();
    // Milliseconds from a fixed origin; only unsigned differences are meaningful.
    static uint32_t GetMilliseconds();
};
