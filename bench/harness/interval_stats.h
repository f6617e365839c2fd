// The spread of the intervals between presented frames.
#pragma once

#include <cstddef>
#include <vector>

namespace desk {

struct IntervalStats {
    size_t intervals = 0;
    double framesPerSecond = 0.0;
    double median = 0.0;
    double p1 = 0.0;
    double p99 = 0.0;
    double max = 0.0;
    // Share of the intervals from low to high milliseconds (both included), in percent.
    double withinPercent = 0.0;
};

// From frame times in milliseconds, in order; all zero with fewer than two frames.
// Percentiles are of the nearest rank.
IntervalStats Summarise(const std::vector<double>& frameTimesMs, double low, double high);

}  // namespace desk
