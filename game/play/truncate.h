// Float to integer for positions: toward zero, saturating, NaN as 0.
#pragma once

#include <cstdint>
#include <limits>

inline int32_t TruncToInt(float value) {
    // Only NaN differs from itself; it passes both range tests below, and casting it would be
    // undefined.
    if (!(value == value)) return 0;
    if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

inline int16_t TruncToInt16(float value) {
    if (!(value == value)) return 0;
    // Saturates before the cast, which is undefined out of range: 40000 gives 32767.
    if (value >= 32767.0f) return std::numeric_limits<int16_t>::max();
    if (value <= -32768.0f) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(value);
}
