// The 16-bit pixels of a picture's surface, writable only through calls that say what
// they cover. So the surface knows, per tile, which tiles may differ from when they were
// last shown, and which still hold what an opaque copy put there: the same copy again
// leaves those alone, as a still screen redraws its background every frame. A tile drawn
// over by the same copies, in the same order, as before it was last shown counts as
// unchanged too, as the sprites of a still screen are drawn again every frame.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

class TiledSurface {
  public:
    // Tiles of this size, in rows from the top left; the last column and row may be narrower.
    static constexpr int32_t kTileWidth = 32;
    static constexpr int32_t kTileHeight = 16;

    // A width x height surface (both above 0) of black pixels, every tile counting as
    // changed; false, holding nothing, when there is no memory for it.
    bool Allocate(int32_t width, int32_t height);
    // Lets the pixels go.
    void Release();

    bool Empty() const { return pixels_.empty(); }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // Rows of Width() pixels, top-down; null when empty.
    const uint16_t* Pixels() const {
        assert(!noting_ && "pixels read while noted copies wait");
        return pixels_.empty() ? nullptr : pixels_.data();
    }
    // Changes whenever the pixels may have; no two surfaces share a version, nor two
    // states of one surface.
    uint64_t Version() const { return version_; }

    // The pixels for writing anywhere: every tile counts as changed.
    uint16_t* WriteAll();
    // The pixels for writing the area (x, y)-(x + w, y + h), which lies within the surface:
    // its tiles count as changed. Points at (x, y); rows are Width() pixels apart.
    uint16_t* WriteArea(int32_t x, int32_t y, int32_t w, int32_t h);
    // Copies the w x h pixels at (sx, sy) of another surface to (dx, dy); both areas lie
    // within their surfaces. A tile that still holds these very pixels, put there by the
    // same copy from the source as it is now, is left alone and does not count as changed.
    // No noted copy may be waiting.
    void CopyFrom(const TiledSurface& source, int32_t sx, int32_t sy, int32_t w, int32_t h,
                  int32_t dx, int32_t dy);

    // Copies made later, in the order noted, so that a frame's blits are made only where
    // the frame differs from what the pixels already hold. NoteCopy takes note of a copy
    // as CopyFrom's, keyed: of only the pixels outside keyLow..keyLow + keySpan. The
    // tiles' recipes follow at once, the pixels not: a tile drawn again as it was needs
    // no copy at all. Until Settle, nothing but these five calls may be made, and the
    // sources must stay as they are.
    void NoteCopy(const TiledSurface& source, int32_t sx, int32_t sy, int32_t w, int32_t h,
                  int32_t dx, int32_t dy, bool keyed, uint16_t keyLow, uint16_t keySpan);
    // Calls part(x, y, w, h) for each part of the area (x, y)-(x + w, y + h) that lies in
    // stale tiles (whose pixels are not yet what their recipe names): one rectangle per
    // run of such tiles in a tile row.
    template <typename Part>
    void ForStaleParts(int32_t x, int32_t y, int32_t w, int32_t h, Part&& part) const;
    // Makes a noted opaque copy in the stale tiles.
    void MakeNotedCopy(const TiledSurface& source, int32_t sx, int32_t sy, int32_t w, int32_t h,
                       int32_t dx, int32_t dy);
    // The pixels, for making a noted keyed copy in ForStaleParts' rectangles.
    uint16_t* StalePixels() { return pixels_.data(); }
    // Once every noted copy was made, in order: each tile holds what its recipe names.
    void Settle();

    int32_t TileColumns() const { return columns_; }
    int32_t TileRows() const { return rows_; }
    // The tiles that may differ from what they held at the last ForgetChanges, one byte a
    // tile (nonzero: changed), rows of TileColumns(); null when every tile counts as changed.
    const uint8_t* ChangedTiles() const {
        assert(!noting_ && "changes read while noted copies wait");
        return allChanged_ ? nullptr : changed_.data();
    }
    // Only what is written from now on counts as changed.
    void ForgetChanges();

  private:
    // What an opaque copy last put into a tile: the source's version, the source's position
    // less the tile's (the same for every pixel of the copy), and the part of the tile it
    // covered, in pixels from the tile's top-left corner, right and bottom exclusive.
    struct Tile {
        uint64_t source = 0;  // 0: nothing known, the tile was written otherwise
        // x in the low half, y in the high one: stored and compared as one word, so that
        // the next blit's look at a tile just written is not held up.
        uint64_t offset = 0;
        uint8_t left = 0;
        uint8_t top = 0;
        uint8_t right = 0;
        uint8_t bottom = 0;
    };
    // A tile's recipe names its pixels by the writes that made them: the last copy that
    // covered it whole, opaque, and every copy after it, each with the state of its
    // source. Equal recipes mean equal pixels; a write of unknown pixels gives a recipe
    // never given before.
    static uint64_t Mix(uint64_t x);
    // The tile's recipe after a copy: op names the copy's source state, kind and offset
    // (already mixed), covered the part of the tile it wrote; whole: it covered the tile,
    // opaque, and the recipe starts again. One mix a tile, as every blit pays it.
    void Follow(size_t at, uint64_t op, uint32_t covered, bool whole) {
        const uint64_t step = op ^ covered;
        recipes_[at] = Mix(whole ? step : recipes_[at] * 0x9E3779B97F4A7C15u + step);
        changed_[at] = recipes_[at] != shownRecipes_[at] ? 1 : 0;
    }
    // Copies w x h pixels at (sx, sy) of source to (dx, dy), row by row.
    void CopyRows(const TiledSurface& source, int32_t sx, int32_t sy, int32_t w, int32_t h,
                  int32_t dx, int32_t dy);
    void Touch() { version_ = NewVersion(); }
    static uint64_t NewVersion();

    std::vector<uint16_t> pixels_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    uint64_t version_ = 0;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    std::vector<Tile> tiles_;
    std::vector<uint64_t> recipes_;
    std::vector<uint64_t> pixelRecipes_;  // of the pixels there now: noted copies lag
    std::vector<uint64_t> shownRecipes_;  // as they were at the last ForgetChanges
    std::vector<uint8_t> changed_;
    bool allChanged_ = true;
    // From a NoteCopy to its Settle, when the pixels lag their recipes: debug builds check
    // that no other call reads or writes them then, and that no source of a noted copy has
    // copies of its own waiting.
    bool noting_ = false;
};

template <typename Part>
void TiledSurface::ForStaleParts(int32_t x, int32_t y, int32_t w, int32_t h, Part&& part) const {
    if (w <= 0 || h <= 0) return;
    const int32_t lastColumn = (x + w - 1) / kTileWidth;
    for (int32_t row = y / kTileHeight; row <= (y + h - 1) / kTileHeight; ++row) {
        const int32_t top = std::max(y, row * kTileHeight);
        const int32_t bottom = std::min(y + h, (row + 1) * kTileHeight);
        const size_t base = static_cast<size_t>(row) * static_cast<size_t>(columns_);
        for (int32_t column = x / kTileWidth; column <= lastColumn;) {
            if (recipes_[base + column] == pixelRecipes_[base + column]) {
                ++column;
                continue;
            }
            const int32_t first = column;
            while (column <= lastColumn && recipes_[base + column] != pixelRecipes_[base + column])
                ++column;
            const int32_t left = std::max(x, first * kTileWidth);
            const int32_t right = std::min(x + w, column * kTileWidth);
            part(left, top, right - left, bottom - top);
        }
    }
}
