#include "bench/harness/interval_stats.h"

#include <algorithm>
#include <cmath>

namespace desk {

IntervalStats Summarise(const std::vector<double>& frameTimesMs, double low, double high) {
    IntervalStats s;
    if (frameTimesMs.size() < 2) return s;
    std::vector<double> gaps;
    for (size_t i = 1; i < frameTimesMs.size(); ++i) {
        gaps.push_back(frameTimesMs[i] - frameTimesMs[i - 1]);
    }
    std::sort(gaps.begin(), gaps.end());
    const size_t n = gaps.size();
    auto rank = [&](double share) {
        const auto r = static_cast<size_t>(std::ceil(share * static_cast<double>(n)));
        return gaps[std::clamp<size_t>(r, 1, n) - 1];
    };
    s.intervals = n;
    const double span = frameTimesMs.back() - frameTimesMs.front();
    s.framesPerSecond = span > 0.0 ? 1000.0 * static_cast<double>(n) / span : 0.0;
    s.median = rank(0.5);
    s.p1 = rank(0.01);
    s.p99 = rank(0.99);
    s.max = gaps.back();
    const auto inside =
        std::count_if(gaps.begin(), gaps.end(), [&](double g) { return g >= low && g <= high; });
    s.withinPercent = 100.0 * static_cast<double>(inside) / static_cast<double>(n);
    return s;
}

}  // namespace desk
