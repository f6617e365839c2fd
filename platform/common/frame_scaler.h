// The game's frame scaled in software into a window of another size: the aspect kept,
// black bars around (the letterbox), and each window pixel the average of the frame
// pixels it covers (an area filter), so that every one-pixel stroke keeps the same
// weight wherever it lies, unlike nearest-neighbour scaling with its uneven columns.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/common/letterbox.h"
#include "platform/common/pixel_format.h"

namespace plat::common {

class FrameScaler {
  public:
    FrameScaler(int frameW, int frameH, int windowW, int windowH, const TargetFormat& format);

    // Where the scaled frame lies in the window; the rest are the bars.
    PixelRect GameArea() const { return area_; }
    const Letterbox& Fit() const { return fit_; }
    // The window pixels that depend on a frame area (clipped to the frame).
    PixelRect WindowAreaOf(const PixelRect& frameArea) const;
    // Writes the window pixels of windowArea (inside GameArea) from the frame (rows of
    // frameW pixels); window points at pixel (0, 0), pitch bytes a row.
    void Scale(const uint16_t* frame, uint8_t* window, int pitch, const PixelRect& windowArea);
    // Paints the bars black.
    void FillBars(uint8_t* window, int pitch) const;

  private:
    // The frame pixels one window pixel covers along an axis, with their weights in
    // 256ths (they add up to 256).
    struct Taps {
        std::vector<int> first;         // per window pixel: its first frame pixel
        std::vector<int> count;         // and how many it covers
        std::vector<uint16_t> weights;  // count[i] weights per window pixel, in a row
        std::vector<int> weightAt;      // where window pixel i's weights begin
        std::vector<int> firstUser;     // per frame pixel: the first window pixel using it
        std::vector<int> lastUser;      // and the last
        int maxCount = 1;
    };
    static Taps MakeTaps(int frameSize, int windowSize, float scale);
    // One frame row scaled along x for window columns [x0, x1), as spread channels.
    void ScaleRow(const uint16_t* row, int x0, int x1, uint64_t* out);

    int frameW_;
    int frameH_;
    int windowW_;
    int windowH_;
    Letterbox fit_;
    PixelRect area_;
    ChannelTables tables_;
    Taps tapsX_;
    Taps tapsY_;
    // Frame rows already scaled along x, a ring of tapsY_.maxCount rows.
    std::vector<uint64_t> rowCache_;
    std::vector<int> cachedRow_;
    std::vector<const uint64_t*> tapRows_;  // the cached rows of the window row at hand
    std::vector<uint64_t> spreadRow_;       // the frame row at hand, spread
    std::vector<uint64_t> blendRow_;        // the window row at hand, before packing
};

}  // namespace plat::common
