/*
 * Finds the rectangles in which a 16-bit frame differs from the one kept before it, then keeps the
 * new pixels for the next call. Compare goes through the frame one tile row at a time:
 * SpansToCompare picks the tile columns to look at, their pixel rows are compared and copied, and
 * runs of flagged tiles become areas or extend ones from the tile row above. The kept frame and
 * the scratch vectors belong to the object, so calls on one instance must not overlap.
 */
#include "platform/common/frame_changes.h"

#include <algorithm>
#include <cstring>

namespace plat::common {

void FrameChanges::SpansToCompare(const uint8_t* changedTiles, int tileRow, int columns) {
    spans_.clear();
    if (changedTiles == nullptr) {
        spans_.push_back(Span{0, columns});
        return;
    }
    // One byte a tile, row after row. Marks 0 1 1 0 1 give the spans {0 + 1, 3} and {4, 5}.
    const uint8_t* marks = changedTiles + static_cast<size_t>(tileRow) * columns;
    for (int tx = 0; tx < columns;) {
        if (marks[tx] == 0) {
            ++tx;
            continue;
        }
        const int first = tx;
        while (tx < columns && marks[tx] != 0) ++tx;
        spans_.push_back(Span{first, tx});
    }
}

void FrameChanges::Compare(const uint16_t* pixels, int width, int height,
                           std::vector<PixelRect>* changed, const uint8_t* changedTiles) {
    changed->clear();
    if (pixels == nullptr || width <= 0 || height <= 0) return;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Without a usable base the whole frame is copied and reported, whatever changedTiles says, so
    // that later calls never compare against pixels of another frame size.
    if (!valid_ || width != width_ || height != height_) {
        previous_.assign(pixels, pixels + count);
        width_ = width;
        height_ = height;
        valid_ = true;
        changed->push_back(PixelRect{0, 0, width, height});
        return;
    }
    // Rounded up, so the last column can be narrower than a tile; the min calls against width keep
    // compares and areas inside the row.
    const int columns = (width + kTileWidth - 1) / kTileWidth;
    tileChanged_.resize(static_cast<size_t>(columns));
    // Areas still open at the bottom: an area of the next tile row with the same columns
    // and starting on the row below extends one of these.
    size_t openFrom = 0;
    for (int top = 0; top < height; top += kTileHeight) {
        const int bottom = std::min(top + kTileHeight, height);
        std::fill(tileChanged_.begin(), tileChanged_.end(), 0);
        SpansToCompare(changedTiles, top / kTileHeight, columns);
        int firstRow = -1;
        int lastRow = -1;
        for (int y = top; y < bottom && !spans_.empty(); ++y) {
            const uint16_t* now = pixels + static_cast<size_t>(y) * width;
            uint16_t* before = previous_.data() + static_cast<size_t>(y) * width;
            bool rowChanged = false;
            for (const Span& span : spans_) {
                const int x0 = span.first * kTileWidth;
                const size_t bytes =
                    static_cast<size_t>(std::min(span.end * kTileWidth, width) - x0) *
                    sizeof(uint16_t);
                if (std::memcmp(now + x0, before + x0, bytes) == 0) continue;
                for (int tx = span.first; tx < span.end; ++tx) {
                    if (tileChanged_[tx] != 0) continue;
                    const int x = tx * kTileWidth;
                    const int w = std::min(kTileWidth, width - x);
                    if (std::memcmp(now + x, before + x, static_cast<size_t>(w) * 2) != 0) {
                        tileChanged_[tx] = 1;
                    }
                }
                // Has to follow the tile compares, which still need the old row. Only compared
                // spans are copied, so a change in an unmarked tile is still found once that tile
                // is marked.
                std::memcpy(before + x0, now + x0, bytes);
                rowChanged = true;
            }
            if (!rowChanged) continue;
            // The row range is shared by every area of the tile row: if one tile differs only on
            // its row 1 and another only on its row 3, both are reported for rows 1 to 3.
            if (firstRow < 0) firstRow = y;
            lastRow = y;
        }
        const size_t rowStart = changed->size();
        if (firstRow >= 0) {
            for (int tx = 0; tx < columns;) {
                if (tileChanged_[tx] == 0) {
                    ++tx;
                    continue;
                }
                int end = tx;
                while (end < columns && tileChanged_[end] != 0) ++end;
                const int x = tx * kTileWidth;
                const int w = std::min(end * kTileWidth, width) - x;
                const PixelRect area{x, firstRow, w, lastRow - firstRow + 1};
                bool merged = false;
                for (size_t i = openFrom; i < rowStart; ++i) {
                    PixelRect& open = (*changed)[i];
                    if (open.x == area.x && open.w == area.w && open.y + open.h == area.y) {
                        open.h += area.h;
                        merged = true;
                        break;
                    }
                }
                if (!merged) changed->push_back(area);
                tx = end;
            }
        }
        // Only areas that reach this tile row's last row can grow further down.
        std::vector<PixelRect>& list = *changed;
        // If no area reaches bottom, keep stays at the list's end and the next tile row has
        // nothing to extend. Finished areas behind the first open one stay in the searched range,
        // but the test on y rejects them.
        size_t keep = list.size();
        for (size_t i = openFrom; i < list.size(); ++i) {
            if (list[i].y + list[i].h == bottom) {
                keep = i;
                break;
            }
        }
        openFrom = std::min(keep, list.size());
    }
    // 64 areas stay as they are, 65 become one. The corners start inverted, so the first area sets
    // all four.
    if (changed->size() > kMaxAreas) {
        int x0 = width;
        int y0 = height;
        int x1 = 0;
        int y1 = 0;
        for (const PixelRect& r : *changed) {
            x0 = std::min(x0, r.x);
            y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.w);
            y1 = std::max(y1, r.y + r.h);
        }
        changed->assign(1, PixelRect{x0, y0, x1 - x0, y1 - y0});
    }
}

}  // namespace plat::common
