// Which areas of a frame differ from the frame before it, so that a presenter converts
// and sends only those.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/common/pixel_format.h"
#include "platform/platform.h"

namespace plat::common {

class FrameChanges {
  public:
    // Tiles of this size are compared; a changed area is made of whole tile columns and
    // of the rows within its tiles that changed.
    static constexpr int kTileWidth = kFrameTileWidth;
    static constexpr int kTileHeight = kFrameTileHeight;
    // Beyond this many areas one bounding area is cheaper to send than many small ones.
    static constexpr size_t kMaxAreas = 64;

    // Compares a width x height frame (rows top-down, no padding) with the one before it
    // and keeps it for the next call. changed receives areas that together hold every
    // pixel that differs; none when nothing does. The first frame, a frame of another
    // size and the first after Forget count as changed everywhere. changedTiles, as
    // PresentFrame takes it, limits the comparison to the tiles it marks: the others are
    // taken as they were.
    void Compare(const uint16_t* pixels, int width, int height, std::vector<PixelRect>* changed,
                 const uint8_t* changedTiles = nullptr);
    // The next frame counts as changed everywhere (the picture on screen was lost).
    void Forget() { valid_ = false; }

  private:
    // Fills spans_ with the runs of tile columns of one tile row to compare: all of them
    // without marks, else the marked ones.
    void SpansToCompare(const uint8_t* changedTiles, int tileRow, int columns);

    std::vector<uint16_t> previous_;
    int width_ = 0;
    int height_ = 0;
    bool valid_ = false;
    std::vector<uint8_t> tileChanged_;  // one flag a tile column, for the tile row at hand
    struct Span {
        int first;
        int end;  // exclusive
    };
    std::vector<Span> spans_;  // the tile columns to compare, for the tile row at hand
};

}  // namespace plat::common
