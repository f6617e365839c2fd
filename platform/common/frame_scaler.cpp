/*
 * Resamples a 16-bit frame into the game area of a window with integer weights worked out once for
 * each axis. The constructor fits the area and builds the taps; Scale then runs each needed frame
 * row through ScaleRow, blends the cached rows with BlendRow and packs the result with StoreRow.
 * WindowAreaOf uses the same taps backwards, to turn a changed frame area into the window area to
 * redraw. Scale works in buffers held by the object, so two calls on one scaler must not overlap.
 * It writes only inside the game area, and FillBars only outside it, so either can run first.
 */
#include "platform/common/frame_scaler.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace plat::common {

namespace {

// A pixel's three 8-bit levels in 16-bit lanes of one word (red, green, blue from the
// top), so that one multiplication weighs all three; 255 x 256 still fits a lane.
constexpr uint64_t kLaneMask = 0x000000FF00FF00FFull;
// 128 in each lane, half of the 256 divided by, so that the shift in Settle rounds to nearest.
constexpr uint64_t kLaneHalf = 0x0000008000800080ull;

uint64_t Spread(uint16_t p) {
    return (uint64_t{Red8(p)} << 32) | (uint64_t{Green8(p)} << 16) | Blue8(p);
}

// A sum of lanes weighed in 256ths back to 8-bit lanes, rounded.
uint64_t Settle(uint64_t sum) {
    // The largest lane is 255 * 256 + 128 = 65408, which does not carry into the next. The shift
    // drops each lane's fraction into the lane below, and the mask clears it. Levels 100 and 201
    // at 128 each give 38528, plus 128 is 38656, and so 151.
    return ((sum + kLaneHalf) >> 8) & kLaneMask;
}

}  // namespace

// Window pixel i covers the frame from i / scale to (i + 1) / scale, and each frame pixel weighs
// as much as its share of that stretch. At scale 1.25, window pixel 1 covers 0.8 to 1.6: frame
// pixel 0 has a quarter of it and gets 64, frame pixel 1 gets 192.
FrameScaler::Taps FrameScaler::MakeTaps(int frameSize, int windowSize, float scale) {
    Taps taps;
    taps.first.resize(static_cast<size_t>(windowSize));
    taps.count.resize(static_cast<size_t>(windowSize));
    taps.weightAt.resize(static_cast<size_t>(windowSize));
    // These start values mean that no window pixel uses the frame pixel; they also let the min and
    // max below work without a special case.
    taps.firstUser.assign(static_cast<size_t>(frameSize), INT_MAX);
    taps.lastUser.assign(static_cast<size_t>(frameSize), -1);
    const double step = 1.0 / static_cast<double>(scale);
    for (int i = 0; i < windowSize; ++i) {
        // Both ends are held to the frame, as rounding in the scale can carry the last window
        // pixels past its edge.
        const double a = std::min(static_cast<double>(i) * step, static_cast<double>(frameSize));
        const double b =
            std::min(static_cast<double>(i + 1) * step, static_cast<double>(frameSize));
        const double span = b - a;
        const int first = std::min(static_cast<int>(std::floor(a)), frameSize - 1);
        // b is exclusive: a stretch ending exactly at 2.0 stops at frame pixel 1. The max keeps
        // one pixel when the stretch is empty.
        int last = std::max(first, std::min(static_cast<int>(std::ceil(b)) - 1, frameSize - 1));
        taps.weightAt[i] = static_cast<int>(taps.weights.size());
        // Weights from the running sum of coverage, so that they add up to exactly 256.
        int given = 0;
        int kept = 0;
        int keptFirst = -1;
        for (int j = first; j <= last; ++j) {
            const double end =
                span > 0.0 ? (std::min(b, static_cast<double>(j + 1)) - a) / span : 1.0;
            const int upTo = j == last ? 256 : static_cast<int>(std::lround(256.0 * end));
            const int weight = upTo - given;
            given = upTo;
            // Weightless pixels are dropped at the two ends only. One in the middle has to stay,
            // because readers take the taps as count consecutive pixels from first.
            if (weight <= 0 && (kept == 0 || j == last)) continue;  // a sliver that rounds away
            if (keptFirst < 0) keptFirst = j;
            taps.weights.push_back(static_cast<uint16_t>(weight));
            ++kept;
        }
        if (kept == 0) {  // cannot happen with a positive span; a zero span takes one pixel
            keptFirst = first;
            taps.weights.push_back(256);
            kept = 1;
        }
        taps.first[i] = keptFirst;
        taps.count[i] = kept;
        taps.maxCount = std::max(taps.maxCount, kept);
        for (int j = keptFirst; j < keptFirst + kept; ++j) {
            taps.firstUser[j] = std::min(taps.firstUser[j], i);
            taps.lastUser[j] = std::max(taps.lastUser[j], i);
        }
    }
    return taps;
}

FrameScaler::FrameScaler(int frameW, int frameH, int windowW, int windowH,
                         const TargetFormat& format)
    : frameW_(frameW),
      frameH_(frameH),
      windowW_(windowW),
      windowH_(windowH),
      fit_(FitGameArea(windowW, windowH, frameW, frameH)),
      tables_(format) {
    // A 640 x 480 frame in a 1000 x 600 window has scale 1.25 and an area of 800 x 600 at x = 100.
    // The clamps keep at least one pixel each way, so the taps and buffers below are not empty.
    // The area has to be known before the taps, and tapsY_ before the row cache.
    area_.x = fit_.offsetX;
    area_.y = fit_.offsetY;
    area_.w = std::clamp(static_cast<int>(std::floor(static_cast<float>(frameW) * fit_.scale)), 1,
                         std::max(1, windowW - area_.x));
    area_.h = std::clamp(static_cast<int>(std::floor(static_cast<float>(frameH) * fit_.scale)), 1,
                         std::max(1, windowH - area_.y));
    tapsX_ = MakeTaps(frameW, area_.w, fit_.scale);
    tapsY_ = MakeTaps(frameH, area_.h, fit_.scale);
    rowCache_.resize(static_cast<size_t>(tapsY_.maxCount) * static_cast<size_t>(area_.w));
    cachedRow_.assign(static_cast<size_t>(tapsY_.maxCount), -1);
    tapRows_.resize(static_cast<size_t>(tapsY_.maxCount));
    spreadRow_.resize(static_cast<size_t>(frameW));
    blendRow_.resize(static_cast<size_t>(area_.w));
}

// Takes the outermost users of the frame pixels on each axis. At scale 1.25, frame column 1 is
// weighed by window columns 1 and 2 of the area, so an area one pixel wide there needs two window
// columns.
PixelRect FrameScaler::WindowAreaOf(const PixelRect& frameArea) const {
    const int x0 = std::max(frameArea.x, 0);
    const int y0 = std::max(frameArea.y, 0);
    const int x1 = std::min(frameArea.x + frameArea.w, frameW_);
    const int y1 = std::min(frameArea.y + frameArea.h, frameH_);
    if (x0 >= x1 || y0 >= y1) return PixelRect{};
    int left = INT_MAX;
    int right = -1;
    for (int x = x0; x < x1; ++x) {
        left = std::min(left, tapsX_.firstUser[x]);
        right = std::max(right, tapsX_.lastUser[x]);
    }
    int top = INT_MAX;
    int bottom = -1;
    for (int y = y0; y < y1; ++y) {
        top = std::min(top, tapsY_.firstUser[y]);
        bottom = std::max(bottom, tapsY_.lastUser[y]);
    }
    // No window pixel weighs these frame pixels, so left or top may still be INT_MAX and must not
    // enter the sums below.
    if (right < left || bottom < top) return PixelRect{};
    return PixelRect{area_.x + left, area_.y + top, right - left + 1, bottom - top + 1};
}

void FrameScaler::ScaleRow(const uint16_t* row, int x0, int x1, uint64_t* out) {
    // Each frame pixel is spread once, though up to three window pixels weigh it.
    const int from = tapsX_.first[x0];
    const int to = tapsX_.first[x1 - 1] + tapsX_.count[x1 - 1];
    uint64_t* spread = spreadRow_.data();
    for (int j = from; j < to; ++j) spread[j] = Spread(row[j]);
    const int* first = tapsX_.first.data();
    const int* count = tapsX_.count.data();
    const int* weightAt = tapsX_.weightAt.data();
    const uint16_t* weights = tapsX_.weights.data();
    for (int i = x0; i < x1; ++i) {
        const uint64_t* p = spread + first[i];
        const uint16_t* w = weights + weightAt[i];
        switch (count[i]) {
            case 1:
                // A single tap weighs 256, and Settle would give back the same levels.
                out[i - x0] = p[0];
                break;
            case 2:
                out[i - x0] = Settle(p[0] * w[0] + p[1] * w[1]);
                break;
            default: {
                uint64_t sum = 0;
                for (int k = 0; k < count[i]; ++k) sum += p[k] * w[k];
                out[i - x0] = Settle(sum);
            }
        }
    }
}

namespace {

// A row of spread pixels packed and stored, for a pixel size known at compile time.
template <int kBytes>
void StoreRow(const uint64_t* v, int width, const ChannelTables& tables, uint8_t* out) {
    for (int c = 0; c < width; ++c) {
        // The second argument still carries red above its low 8 bits, and the third green, so the
        // result relies on Pack using the low 8 bits alone.
        const uint32_t pixel =
            tables.Pack(static_cast<unsigned>(v[c] >> 32), static_cast<unsigned>(v[c] >> 16),
                        static_cast<unsigned>(v[c]));
        StorePixel(out + static_cast<std::ptrdiff_t>(c) * kBytes, kBytes, pixel);
    }
}

// One window row from its taps' rows, weighed into blend unless one row is all it takes;
// the row of spread pixels to pack.
const uint64_t* BlendRow(const uint64_t* const* rows, int count, const uint16_t* w, int width,
                         uint64_t* blend) {
    // The cached row is handed back without a copy, so the result may point into the row cache and
    // holds only until that slot is refilled.
    if (count == 1) return rows[0];
    if (count == 2) {
        const uint64_t* a = rows[0];
        const uint64_t* b = rows[1];
        const uint64_t wa = w[0];
        const uint64_t wb = w[1];
        for (int c = 0; c < width; ++c) blend[c] = Settle(a[c] * wa + b[c] * wb);
        return blend;
    }
    for (int c = 0; c < width; ++c) {
        uint64_t sum = 0;
        for (int k = 0; k < count; ++k) sum += rows[k][c] * w[k];
        blend[c] = Settle(sum);
    }
    return blend;
}

}  // namespace

void FrameScaler::Scale(const uint16_t* frame, uint8_t* window, int pitch,
                        const PixelRect& windowArea) {
    const int x0 = std::max(windowArea.x, area_.x) - area_.x;
    const int y0 = std::max(windowArea.y, area_.y) - area_.y;
    const int x1 = std::min(windowArea.x + windowArea.w, area_.x + area_.w) - area_.x;
    const int y1 = std::min(windowArea.y + windowArea.h, area_.y + area_.h) - area_.y;
    if (x0 >= x1 || y0 >= y1) return;
    const int width = x1 - x0;
    const int ring = tapsY_.maxCount;
    // Cached rows hold columns x0 to x1 of one frame. Another call may bring a new frame or other
    // columns, so nothing is carried over.
    std::fill(cachedRow_.begin(), cachedRow_.end(), -1);
    const int bytes = tables_.BytesPerPixel();
    const uint64_t** rows = tapRows_.data();
    for (int y = y0; y < y1; ++y) {
        const int first = tapsY_.first[y];
        const int count = tapsY_.count[y];
        for (int k = 0; k < count; ++k) {
            const int j = first + k;
            // A window row needs at most ring consecutive frame rows, so their slots never clash.
            // With a ring of 2, rows 4 and 5 fill slots 0 and 1; if the next window row needs 5
            // and 6, row 5 is reused and 6 replaces 4.
            const int slot = j % ring;
            uint64_t* cached = rowCache_.data() + static_cast<size_t>(slot) * area_.w;
            if (cachedRow_[slot] != j) {
                ScaleRow(frame + static_cast<size_t>(j) * frameW_, x0, x1, cached);
                cachedRow_[slot] = j;
            }
            rows[k] = cached;
        }
        const uint16_t* w = tapsY_.weights.data() + tapsY_.weightAt[y];
        uint8_t* out = window + static_cast<std::ptrdiff_t>(area_.y + y) * pitch +
                       static_cast<std::ptrdiff_t>(area_.x + x0) * bytes;
        const uint64_t* v = BlendRow(rows, count, w, width, blendRow_.data());
        if (bytes == 4) {
            StoreRow<4>(v, width, tables_, out);
        } else if (bytes == 2) {
            StoreRow<2>(v, width, tables_, out);
        } else {
            StoreRow<3>(v, width, tables_, out);
        }
    }
}

void FrameScaler::FillBars(uint8_t* window, int pitch) const {
    const int bytes = tables_.BytesPerPixel();
    const uint32_t black = tables_.Pack(0, 0, 0);
    for (int y = 0; y < windowH_; ++y) {
        uint8_t* row = window + static_cast<std::ptrdiff_t>(y) * pitch;
        const bool inside = y >= area_.y && y < area_.y + area_.h;
        for (int x = 0; x < windowW_; ++x) {
            if (inside && x == area_.x) {
                // Jumps to the area's last column, and the loop's ++x then leaves it: with x = 100
                // and a width of 800, painting goes on at 900.
                x = area_.x + area_.w - 1;
                continue;
            }
            StorePixel(row + static_cast<std::ptrdiff_t>(x) * bytes, bytes, black);
        }
    }
}

}  // namespace plat::common
