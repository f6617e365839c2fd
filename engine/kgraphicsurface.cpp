#include "engine/kgraphicsurface.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

uint64_t TiledSurface::NewVersion() {
    // Process-wide, so that a version also tells surfaces apart; 0 is never given out.
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool TiledSurface::Allocate(int32_t width, int32_t height) {
    Release();
    const int32_t columns = (width + kTileWidth - 1) / kTileWidth;
    const int32_t rows = (height + kTileHeight - 1) / kTileHeight;
    const size_t tiles = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    try {
        pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        tiles_.assign(tiles, Tile{});
        changed_.assign(tiles, 0);
    } catch (const std::bad_alloc&) {
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    columns_ = columns;
    rows_ = rows;
    return true;
}

void TiledSurface::Release() {
    pixels_ = std::vector<uint16_t>();
    tiles_ = std::vector<Tile>();
    changed_ = std::vector<uint8_t>();
    width_ = 0;
    height_ = 0;
    columns_ = 0;
    rows_ = 0;
    allChanged_ = true;
    Touch();
}

uint16_t* TiledSurface::WriteAll() {
    if (pixels_.empty()) return nullptr;
    std::fill(tiles_.begin(), tiles_.end(), Tile{});
    allChanged_ = true;
    Touch();
    return pixels_.data();
}

uint16_t* TiledSurface::WriteArea(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (pixels_.empty()) return nullptr;
    if (w > 0 && h > 0) {
        for (int32_t row = y / kTileHeight; row <= (y + h - 1) / kTileHeight; ++row) {
            for (int32_t column = x / kTileWidth; column <= (x + w - 1) / kTileWidth; ++column) {
                const size_t at = static_cast<size_t>(row) * columns_ + column;
                tiles_[at].source = 0;
                changed_[at] = 1;
            }
        }
    }
    Touch();
    return pixels_.data() + static_cast<size_t>(y) * width_ + x;
}

void TiledSurface::CopyRows(const TiledSurface& source, int32_t sx, int32_t sy, int32_t w,
                            int32_t h, int32_t dx, int32_t dy) {
    const uint16_t* from = source.pixels_.data() + static_cast<size_t>(sy) * source.width_ + sx;
    uint16_t* to = pixels_.data() + static_cast<size_t>(dy) * width_ + dx;
    const size_t rowBytes = static_cast<size_t>(w) * sizeof(uint16_t);
    if (w == width_ && w == source.width_) {
        std::memcpy(to, from, rowBytes * static_cast<size_t>(h));
        return;
    }
    for (int32_t row = 0; row < h; ++row) {
        std::memcpy(to + static_cast<size_t>(row) * width_,
                    from + static_cast<size_t>(row) * source.width_, rowBytes);
    }
}

void TiledSurface::CopyFrom(const TiledSurface& source, int32_t sx, int32_t sy, int32_t w,
                            int32_t h, int32_t dx, int32_t dy) {
    if (pixels_.empty() || w <= 0 || h <= 0) return;
    const uint64_t from = source.version_;
    const int32_t offsetX = sx - dx;
    const int32_t offsetY = sy - dy;
    const int32_t firstColumn = dx / kTileWidth;
    const int32_t lastColumn = (dx + w - 1) / kTileWidth;
    bool wrote = false;
    for (int32_t row = dy / kTileHeight; row <= (dy + h - 1) / kTileHeight; ++row) {
        const int32_t tileY = row * kTileHeight;
        const int32_t top = std::max(dy, tileY);
        const int32_t bottom = std::min(dy + h, tileY + kTileHeight);
        // Neighbouring tiles to copy are copied together, so that a copy of whole rows
        // stays one copy a row.
        int32_t runLeft = -1;
        for (int32_t column = firstColumn; column <= lastColumn; ++column) {
            const int32_t tileX = column * kTileWidth;
            const int32_t left = std::max(dx, tileX);
            const int32_t right = std::min(dx + w, tileX + kTileWidth);
            const size_t at = static_cast<size_t>(row) * columns_ + column;
            Tile& tile = tiles_[at];
            const Tile now{from,
                           offsetX,
                           offsetY,
                           static_cast<uint8_t>(left - tileX),
                           static_cast<uint8_t>(top - tileY),
                           static_cast<uint8_t>(right - tileX),
                           static_cast<uint8_t>(bottom - tileY)};
            // What this copy would put there is there already when the tile's last copy
            // came from the same source, unchanged, at the same offset, and covered as much.
            const bool there = tile.source == from && tile.offsetX == offsetX &&
                               tile.offsetY == offsetY && tile.left <= now.left &&
                               tile.top <= now.top && tile.right >= now.right &&
                               tile.bottom >= now.bottom;
            if (!there) {
                tile = now;
                changed_[at] = 1;
                if (runLeft < 0) runLeft = left;
            }
            if (runLeft >= 0 && (there || column == lastColumn)) {
                const int32_t runRight = there ? left : right;
                CopyRows(source, runLeft + offsetX, top + offsetY, runRight - runLeft, bottom - top,
                         runLeft, top);
                runLeft = -1;
                wrote = true;
            }
        }
    }
    if (wrote) Touch();
}

void TiledSurface::ForgetChanges() {
    std::fill(changed_.begin(), changed_.end(), static_cast<uint8_t>(0));
    allChanged_ = false;
}
