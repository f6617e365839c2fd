/*
 * Keeps a 16-bit surface in tiles so that repeated copies rewrite only tiles whose content
 * differs. A tile's recipe is a number standing for its content: recipes_ holds what is wanted,
 * pixelRecipes_ what the pixels hold now, and shownRecipes_ what they held at the last
 * ForgetChanges. Copies are noted first with NoteCopy, made in the same order with MakeNotedCopy,
 * and closed by Settle. Until then noting_ is set, and allocating, releasing or writing directly
 * is asserted against.
 */
#include "engine/kgraphicsurface.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

uint64_t TiledSurface::NewVersion() {
    // Process-wide, so that a version also tells surfaces apart; 0 is never given out.
    // Pictures live on the main thread only, and a locked add would wait for every store
    // of the copy just made.
    static uint64_t last = 0;
    // Counting up before returning makes the first version 1, so a 0 in a tile's source or in
    // shownRecipes_ matches no version.
    return ++last;
}

// Each step can be undone (the multipliers are odd), so two different inputs never mix to the same
// value.
uint64_t TiledSurface::Mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9u;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}

namespace {

// The part of a tile a copy covers, in pixels from its top-left corner, as one word.
uint32_t Covered(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // One byte per edge, so no edge may exceed 255: left 0, top 4, right 16, bottom 8 give
    // 0x08100400.
    return static_cast<uint32_t>(left) | static_cast<uint32_t>(top) << 8 |
           static_cast<uint32_t>(right) << 16 | static_cast<uint32_t>(bottom) << 24;
}

uint64_t Offset(int32_t x, int32_t y) {
    // The casts to uint32_t stop a negative x from spreading its sign into y's half: (-1, 0) gives
    // 0x00000000FFFFFFFF.
    return static_cast<uint32_t>(x) | static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32;
}

}  // namespace

// The old content goes first, so a failed call leaves the surface empty, not as it was.
bool TiledSurface::Allocate(int32_t width, int32_t height) {
    assert(!noting_);
    Release();
    const int32_t columns = (width + kTileWidth - 1) / kTileWidth;
    const int32_t rows = (height + kTileHeight - 1) / kTileHeight;
    const size_t tiles = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    try {
        pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        tiles_.assign(tiles, Tile{});
        recipes_.assign(tiles, NewVersion());
        pixelRecipes_ = recipes_;
        shownRecipes_.assign(tiles, 0);
        changed_.assign(tiles, 0);
    } catch (const std::bad_alloc&) {
        // Some of the lists may be filled already; the size is set only once all of them are.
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
    assert(!noting_);
    // Assigning a new vector gives the memory back, where clear() would keep the capacity.
    pixels_ = std::vector<uint16_t>();
    tiles_ = std::vector<Tile>();
    recipes_ = std::vector<uint64_t>();
    pixelRecipes_ = std::vector<uint64_t>();
    shownRecipes_ = std::vector<uint64_t>();
    changed_ = std::vector<uint8_t>();
    width_ = 0;
    height_ = 0;
    columns_ = 0;
    rows_ = 0;
    allChanged_ = true;
    Touch();
}

uint16_t* TiledSurface::WriteAll() {
    assert(!noting_);
    if (pixels_.empty()) return nullptr;
    // The caller may overwrite any pixel, so no tile may still vouch for its last copy; otherwise
    // NoteCopy would skip a repeat of that copy as already there.
    std::fill(tiles_.begin(), tiles_.end(), Tile{});
    std::fill(recipes_.begin(), recipes_.end(), NewVersion());
    pixelRecipes_ = recipes_;
    allChanged_ = true;
    Touch();
    return pixels_.data();
}

// The area must lie inside the surface, as nothing here clips it. Rows of the returned pointer are
// width_ pixels apart, not w.
uint16_t* TiledSurface::WriteArea(int32_t x, int32_t y, int32_t w, int32_t h) {
    assert(!noting_);
    if (pixels_.empty()) return nullptr;
    if (w > 0 && h > 0) {
        const uint64_t unknown = NewVersion();
        // The last tile is the one holding the last pixel, hence the - 1: an area one tile high
        // starting at y = 0 marks row 0 only.
        for (int32_t row = y / kTileHeight; row <= (y + h - 1) / kTileHeight; ++row) {
            for (int32_t column = x / kTileWidth; column <= (x + w - 1) / kTileWidth; ++column) {
                const size_t at = static_cast<size_t>(row) * columns_ + column;
                tiles_[at].source = 0;
                recipes_[at] = unknown;
                pixelRecipes_[at] = unknown;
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
    // With both surfaces exactly as wide as the copy, the rows lie end to end and one memcpy takes
    // them all.
    if (w == width_ && w == source.width_) {
        std::memcpy(to, from, rowBytes * static_cast<size_t>(h));
        return;
    }
    for (int32_t row = 0; row < h; ++row) {
        std::memcpy(to + static_cast<size_t>(row) * width_,
                    from + static_cast<size_t>(row) * source.width_, rowBytes);
    }
}

// The source must be another surface: noting sets noting_ here, and a source with it set is
// asserted against.
void TiledSurface::CopyFrom(const TiledSurface& source, int32_t sx, int32_t sy, int32_t w,
                            int32_t h, int32_t dx, int32_t dy) {
    assert(!noting_);
    NoteCopy(source, sx, sy, w, h, dx, dy, false, 0, 0);
    MakeNotedCopy(source, sx, sy, w, h, dx, dy);
    Settle();
}

void TiledSurface::NoteCopy(const TiledSurface& source, int32_t sx, int32_t sy, int32_t w,
                            int32_t h, int32_t dx, int32_t dy, bool keyed, uint16_t keyLow,
                            uint16_t keySpan) {
    assert(!source.noting_ && "a source with copies of its own waiting");
    if (pixels_.empty() || w <= 0 || h <= 0) return;
    noting_ = true;
    // Source minus destination stays the same however a copy is clipped: 0 to 100 and 20 to 120
    // both give -100.
    const uint64_t offset = Offset(sx - dx, sy - dy);
    // Built only from what decides the pixels, so the same copy in a later frame gives the same
    // number. The low bits 1 and 2 tell opaque from keyed.
    const uint64_t op = keyed ? Mix(Mix(Mix(source.version_) ^ offset) ^
                                    (uint64_t{keyLow} << 16 | uint64_t{keySpan} << 32 | 2u))
                              : Mix(Mix(source.version_) ^ offset) ^ 1u;
    const int32_t lastColumn = (dx + w - 1) / kTileWidth;
    for (int32_t row = dy / kTileHeight; row <= (dy + h - 1) / kTileHeight; ++row) {
        const int32_t tileY = row * kTileHeight;
        const int32_t top = std::max(dy, tileY);
        const int32_t bottom = std::min(dy + h, tileY + kTileHeight);
        for (int32_t column = dx / kTileWidth; column <= lastColumn; ++column) {
            const int32_t tileX = column * kTileWidth;
            const int32_t left = std::max(dx, tileX);
            const int32_t right = std::min(dx + w, tileX + kTileWidth);
            const size_t at = static_cast<size_t>(row) * columns_ + column;
            Tile& tile = tiles_[at];
            const Tile now{source.version_,
                           offset,
                           static_cast<uint8_t>(left - tileX),
                           static_cast<uint8_t>(top - tileY),
                           static_cast<uint8_t>(right - tileX),
                           static_cast<uint8_t>(bottom - tileY)};
            const uint32_t covered = Covered(now.left, now.top, now.right, now.bottom);
            if (keyed) {
                // Some pixels may be keyed out: this never stands for the tile's whole picture.
                tile.source = 0;
                Follow(at, op, covered, false);
                continue;
            }
            // What this copy would put there is there already when the tile's last copy
            // came from the same source, unchanged, at the same offset, and covered as much:
            // the tile keeps its pixels, and so its recipe.
            const bool held = tile.source == now.source && tile.offset == now.offset &&
                              tile.left <= now.left && tile.top <= now.top &&
                              tile.right >= now.right && tile.bottom >= now.bottom;
            // After a copy covering columns 0 to 16 of a tile, one covering 0 to 8 is held; the
            // other way round it is not.
            if (held) continue;
            // Tiles at the right and bottom may be cut by the surface's edge; covering the part
            // that exists counts as whole.
            const bool whole = left == tileX && top == tileY &&
                               right == std::min(tileX + kTileWidth, width_) &&
                               bottom == std::min(tileY + kTileHeight, height_);
            Follow(at, op, covered, whole);
            tile = now;
        }
    }
}

void TiledSurface::MakeNotedCopy(const TiledSurface& source, int32_t sx, int32_t sy, int32_t w,
                                 int32_t h, int32_t dx, int32_t dy) {
    assert(!source.noting_ && "a source with copies of its own waiting");
    ForStaleParts(dx, dy, w, h, [&](int32_t x, int32_t y, int32_t pw, int32_t ph) {
        // Shifts each stale part back into the source: with sx 20 and dx 100, a part at x 128
        // reads from 48.
        CopyRows(source, sx + (x - dx), sy + (y - dy), pw, ph, x, y);
    });
}

// Call it after the last noted copy is made, since it declares every tile's pixels up to date.
void TiledSurface::Settle() {
    noting_ = false;
    bool stale = false;
    for (size_t at = 0; at < recipes_.size(); ++at) {
        if (pixelRecipes_[at] == recipes_[at]) continue;
        pixelRecipes_[at] = recipes_[at];
        stale = true;
    }
    // A round that changed no tile skips this, so a repeated frame does not count as a change of
    // the surface.
    if (stale) Touch();
}

void TiledSurface::ForgetChanges() {
    assert(!noting_);
    // An unmarked tile's recipe is already the shown one.
    if (allChanged_) {
        // WriteAll sets allChanged_ without marking single tiles, so the marks alone would miss
        // tiles here.
        shownRecipes_ = recipes_;
    } else {
        for (size_t at = 0; at < changed_.size(); ++at) {
            if (changed_[at] != 0) shownRecipes_[at] = recipes_[at];
        }
    }
    std::fill(changed_.begin(), changed_.end(), static_cast<uint8_t>(0));
    allChanged_ = false;
}
