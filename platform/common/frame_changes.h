// Which areas of a frame differ from the frame before it, so that a presenter converts
// and sends only those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/common/pixel_format.h"

namespace plat::common {

class FrameChanges {
  public:
    // Tiles of this size are compared; a changed area is made of whole tile columns and
    // of the rows within its tiles that changed.
    static constexpr int kTileWidth = 32;
    static constexpr int kTileHeight = 16;
    // Beyond this many areas one bounding area is cheaper to send than many small ones.
    static constexpr size_t kMaxAreas = 64;

    // Compares a width x height frame (rows top-down, no padding) with the one before it
    // and keeps it for the next call. changed receives areas that together hold every
    // pixel that differs; none when nothing does. The first frame, a frame of another
    // size and the first after Forget count as changed everywhere.
    void Compare(const uint16_t* pixels, int width, int height, std::vector<PixelRect>* changed);
    // The next frame counts as changed everywhere (the picture on screen was lost).
    void Forget() { valid_ = false; }

  private:
    std::vector<uint16_t> previous_;
    int width_ = 0;
    int height_ = 0;
    bool valid_ = false;
    std::vector<uint8_t> tileChanged_;  // one flag a tile column, for the tile row at hand
};

}  // namespace plat::common
