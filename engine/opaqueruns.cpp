#include "engine/opaqueruns.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Runs pay when they are long: a picture may hold one run a row plus one for every
// kPixelsPerRun pixels (the runs then take at most a quarter of the pixels' memory).
constexpr int64_t kPixelsPerRun = 8;
constexpr int32_t kMaxWidth = 0xFFFF;

// Calls found(begin, end) for each run of opaque pixels of one row, left to right.
template <typename Found>
void ScanRow(const uint16_t* row, int32_t width, OpaqueRuns::Key key, Found found) {
    int32_t x = 0;
    while (x < width) {
        while (x < width && static_cast<uint16_t>(row[x] - key.low) <= key.span) ++x;
        if (x == width) break;
        const int32_t begin = x;
        while (x<width&& static_cast<uint16_t>(row[x] - key.low)> key.span) ++x;
        found(begin, x);
    }
}

}  // namespace

bool OpaqueRuns::Build(const uint16_t* pixels, int32_t width, int32_t height, int32_t stride,
                       Key key) {
    rowStart_.clear();
    runs_.clear();
    if (width <= 0 || height <= 0 || width > kMaxWidth) {
        Release();
        return false;
    }
    const int64_t maxRuns = height + int64_t{width} * height / kPixelsPerRun;
    // First count, so that a scattered key is given up before anything is allocated.
    int64_t count = 0;
    for (int32_t y = 0; y < height && count <= maxRuns; ++y) {
        ScanRow(pixels + static_cast<size_t>(y) * stride, width, key,
                [&count](int32_t, int32_t) { ++count; });
    }
    if (count > maxRuns) {
        Release();
        return false;
    }
    try {
        rowStart_.reserve(static_cast<size_t>(height) + 1);
        runs_.reserve(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        Release();
        return false;
    }
    for (int32_t y = 0; y < height; ++y) {
        rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
        ScanRow(pixels + static_cast<size_t>(y) * stride, width, key,
                [this](int32_t begin, int32_t end) {
                    runs_.push_back({static_cast<uint16_t>(begin), static_cast<uint16_t>(end)});
                });
    }
    rowStart_.push_back(static_cast<uint32_t>(runs_.size()));
    return true;
}

void OpaqueRuns::Release() {
    rowStart_ = std::vector<uint32_t>();
    runs_ = std::vector<Run>();
}

namespace {

// Copies n > 0 pixels. Most runs of a sprite's rows are short (grass, leaves, the edges
// of round shapes): those take two fixed-size copies that overlap in the middle, written
// out in place, rather than a call each.
inline void CopyPixels(uint16_t* to, const uint16_t* from, int32_t n) {
    auto overlapping = [to, from, n](auto block) {
        constexpr int32_t kPixels = sizeof(block) / sizeof(uint16_t);
        decltype(block) tail;
        std::memcpy(&block, from, sizeof block);
        std::memcpy(&tail, from + n - kPixels, sizeof tail);
        std::memcpy(to, &block, sizeof block);
        std::memcpy(to + n - kPixels, &tail, sizeof tail);
    };
    struct Pixels8 {
        uint64_t v[2];
    };
    struct Pixels16 {
        uint64_t v[4];
    };
    if (n >= 32) {
        std::memcpy(to, from, static_cast<size_t>(n) * sizeof(uint16_t));
    } else if (n >= 16) {
        overlapping(Pixels16{});
    } else if (n >= 8) {
        overlapping(Pixels8{});
    } else if (n >= 4) {
        overlapping(uint64_t{});
    } else if (n >= 2) {
        overlapping(uint32_t{});
    } else {
        *to = *from;
    }
}

}  // namespace

void OpaqueRuns::Copy(const uint16_t* pixels, int32_t stride, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2, uint16_t* dst, int32_t dstStride) const {
    for (int32_t y = y1; y < y2; ++y) {
        const uint16_t* src = pixels + static_cast<size_t>(y) * stride;
        uint16_t* out = dst + static_cast<size_t>(y - y1) * dstStride;
        const Run* run = runs_.data() + rowStart_[y];
        const Run* last = runs_.data() + rowStart_[y + 1];
        // Skip the runs that end left of the rectangle.
        run = std::partition_point(run, last, [x1](const Run& r) { return r.end <= x1; });
        for (; run != last && run->begin < x2; ++run) {
            const int32_t begin = std::max<int32_t>(run->begin, x1);
            const int32_t end = std::min<int32_t>(run->end, x2);
            CopyPixels(out + (begin - x1), src + begin, end - begin);
        }
    }
}

size_t OpaqueRuns::Bytes() const {
    return rowStart_.capacity() * sizeof(uint32_t) + runs_.capacity() * sizeof(Run);
}
