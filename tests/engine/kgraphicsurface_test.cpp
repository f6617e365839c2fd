// The tiled surface under the back buffer: which tiles each sequence of writes marks as
// changed, which repeated copies it leaves alone, and that its pixels stay those of plain
// copies whatever it skips.
#include "engine/kgraphicsurface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

// 100 x 40 pixels: 4 x 3 tiles, the last column 4 pixels wide and the last row 8 high.
constexpr int kW = 100;
constexpr int kH = 40;
// Tiles are 32 x 16 pixels, so columns start at x 0, 32, 64 and 96, and rows at y 0, 16 and 32.
// The expected strings in the cases follow from these borders.
constexpr int kColumns = 4;
constexpr int kRows = 3;

// Copy and Keyed take pixels from a source, Write fills an area of the target directly, EditSource
// alters a source, and Show ends a frame by forgetting the marks so far.
enum class Kind { Copy, Keyed, Write, EditSource, Show };

// One step of a case. Keyed reads the same fields as Copy; Write needs only the size and dx, dy.
// The builders below fill the fields by position, so their order matters.
struct Op {
    Kind kind;
    int source = 0;  // Copy, EditSource: 0 or 1
    int sx = 0;
    int sy = 0;
    int w = 0;
    int h = 0;
    int dx = 0;  // Write: x
    int dy = 0;  // Write: y
};

// Both rectangles must lie within 100 x 40 pixels: the plain copy that checks the result indexes
// its vectors without clipping.
Op Copy(int source, int sx, int sy, int w, int h, int dx, int dy) {
    return {Kind::Copy, source, sx, sy, w, h, dx, dy};
}
// A colour-keyed copy: pixels within kKeyLow..kKeyLow + kKeySpan are left out.
Op Keyed(int source, int sx, int sy, int w, int h, int dx, int dy) {
    return {Kind::Keyed, source, sx, sy, w, h, dx, dy};
}
// Source pixels hold y * 256 + x, so the key range 0x0105 to 0x012D takes out columns 5 to 45 of
// row 1 and nothing else. Keyed copies from row 0 or 1 therefore have both skipped and copied
// pixels.
constexpr uint16_t kKeyLow = 0x0105;
constexpr uint16_t kKeySpan = 40;
Op CopyWhole(int source) {
    return Copy(source, 0, 0, kW, kH, 0, 0);
}
// The position comes first here but last in Op: Write(40, 18, 3, 3) stores w = h = 3, dx = 40 and
// dy = 18.
Op Write(int x, int y, int w, int h) {
    return {Kind::Write, 0, 0, 0, w, h, x, y};
}
Op EditSource(int source) {
    return {Kind::EditSource, source};
}
// Marks are counted from here, so the steps before it set up what was shown and those after it are
// what a case tests.
const Op kShow{Kind::Show};

struct MarkCase {
    const char* name;
    std::vector<Op> ops;
    // The tiles marked after the last Show, one string a tile row: 'x' marked, '.' not.
    std::vector<std::string> marked;
};

void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

// Marks go by how a tile was made, not by its pixels, so some tiles are marked though they look
// the same. Two sprites in the other order cover x 20 to 59 and 60 to 89: they never overlap, but
// share tile column 1, and only there is the order of copies different. A copy of columns 0 to 49
// fills tile column 0 but just part of column 1, so a sprite repeated over it leaves column 0
// unmarked and marks column 1.
const MarkCase kMarkCases[] = {
    {"the_same_copy_again", {CopyWhole(0), kShow, CopyWhole(0)}, {"....", "....", "...."}},
    {"part_of_the_same_copy_again",
     {CopyWhole(0), kShow, Copy(0, 10, 5, 60, 30, 10, 5)},
     {"....", "....", "...."}},
    {"nothing_written", {CopyWhole(0), kShow}, {"....", "....", "...."}},
    {"the_source_changed_since",
     {CopyWhole(0), kShow, EditSource(0), CopyWhole(0)},
     {"xxxx", "xxxx", "xxxx"}},
    {"another_source_with_the_same_pixels",
     {CopyWhole(0), kShow, CopyWhole(1)},
     {"xxxx", "xxxx", "xxxx"}},
    {"the_same_source_shifted_by_a_pixel",
     {CopyWhole(0), kShow, Copy(0, 1, 0, kW - 1, kH, 0, 0)},
     {"xxxx", "xxxx", "xxxx"}},
    {"a_write_into_one_tile",
     {CopyWhole(0), kShow, CopyWhole(0), Write(40, 18, 3, 3)},
     {"....", ".x..", "...."}},
    {"a_write_across_four_tiles",
     {CopyWhole(0), kShow, CopyWhole(0), Write(30, 14, 4, 4)},
     {"xx..", "xx..", "...."}},
    {"a_write_put_back_by_the_whole_copy",
     {CopyWhole(0), kShow, Write(30, 14, 4, 4), CopyWhole(0)},
     {"....", "....", "...."}},
    {"a_write_put_back_by_a_copy_of_part_of_a_tile",
     {CopyWhole(0), kShow, Write(40, 18, 3, 3), Copy(0, 40, 18, 3, 3, 40, 18)},
     {"....", ".x..", "...."}},
    {"the_same_sprites_over_the_same_copy",
     {CopyWhole(0), Keyed(1, 0, 0, 40, 20, 20, 10), Keyed(1, 50, 0, 30, 30, 60, 5), kShow,
      CopyWhole(0), Keyed(1, 0, 0, 40, 20, 20, 10), Keyed(1, 50, 0, 30, 30, 60, 5)},
     {"....", "....", "...."}},
    {"a_sprite_moved_by_a_pixel",
     {CopyWhole(0), Keyed(1, 0, 0, 40, 20, 20, 10), kShow, CopyWhole(0),
      Keyed(1, 0, 0, 40, 20, 21, 10)},
     {"xx..", "xx..", "...."}},
    {"a_sprite_from_another_part_of_its_picture",
     {CopyWhole(0), Keyed(1, 0, 0, 40, 20, 20, 10), kShow, CopyWhole(0),
      Keyed(1, 0, 1, 40, 20, 20, 10)},
     {"xx..", "xx..", "...."}},
    {"two_sprites_in_the_other_order",
     {CopyWhole(0), Keyed(1, 0, 0, 40, 20, 20, 10), Keyed(1, 50, 0, 30, 30, 60, 5), kShow,
      CopyWhole(0), Keyed(1, 50, 0, 30, 30, 60, 5), Keyed(1, 0, 0, 40, 20, 20, 10)},
     {".x..", ".x..", "...."}},
    {"a_sprite_drawn_again_without_the_copy_under_it",
     {CopyWhole(0), Keyed(1, 0, 0, 40, 20, 20, 10), kShow, Keyed(1, 0, 0, 40, 20, 20, 10)},
     {"xx..", "xx..", "...."}},
    {"a_sprite_whose_picture_changed",
     {CopyWhole(0), Keyed(1, 0, 0, 40, 20, 20, 10), kShow, EditSource(1), CopyWhole(0),
      Keyed(1, 0, 0, 40, 20, 20, 10)},
     {"xx..", "xx..", "...."}},
    {"a_sprite_over_a_copy_that_covers_part_of_its_tiles",
     {Copy(0, 0, 0, 50, kH, 0, 0), Keyed(1, 0, 0, 40, 20, 20, 10), kShow,
      Copy(0, 0, 0, 50, kH, 0, 0), Keyed(1, 0, 0, 40, 20, 20, 10)},
     {".x..", ".x..", "...."}},
    {"a_sprite_over_the_last_narrow_tiles",
     {CopyWhole(0), Keyed(1, 0, 0, 8, 28, 92, 12), kShow, CopyWhole(0),
      Keyed(1, 0, 0, 8, 28, 92, 12)},
     {"....", "....", "...."}},
    {"a_write_shown_before_the_copy",
     {CopyWhole(0), Write(70, 33, 30, 7), kShow, CopyWhole(0)},
     {"....", "....", "..xx"}},
    {"a_copy_that_covers_more_than_the_last",
     {Copy(0, 0, 0, 20, 10, 0, 0), kShow, Copy(0, 0, 0, 40, 10, 0, 0)},
     {"xx..", "....", "...."}},
    {"the_rest_of_a_half_copied_tile",
     {Copy(0, 0, 0, 50, kH, 0, 0), kShow, Copy(0, 50, 0, 50, kH, 50, 0)},
     {".xxx", ".xxx", ".xxx"}},
    {"a_copy_after_another_sources_copy",
     {CopyWhole(0), Copy(1, 0, 0, 32, 16, 64, 16), kShow, CopyWhole(0)},
     {"....", "..x.", "...."}},
};

// Runs each step twice, on the tiled target and on a plain vector that skips nothing, so that a
// tile wrongly left alone shows up as a difference in pixels.
class TiledSurfaceTest : public ::testing::TestWithParam<MarkCase> {
  protected:
    void SetUp() override {
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(sources[i].Allocate(kW, kH));
            // Both sources hold the same pixels, each naming its position.
            uint16_t* p = sources[i].WriteAll();
            // The highest value is 39 * 256 + 99 = 10083, so no source pixel equals the 0xFFFF
            // that Write puts down.
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) p[y * kW + x] = static_cast<uint16_t>(y * 256 + x);
            // The expected pixels are read from this separate vector, so each edit of a source has
            // to be made in both.
            plainSources[i].assign(p, p + kW * kH);
        }
        ASSERT_TRUE(target.Allocate(kW, kH));
        // Some cases never write part of the target, yet all of it is compared, so a newly
        // allocated surface has to hold zeros.
        plain.assign(kW * kH, 0);
    }

    // Applies op to the surface and, by the plain rules, to the plain copy of it.
    void Apply(const Op& op) {
        switch (op.kind) {
            case Kind::Copy:
                target.CopyFrom(sources[op.source], op.sx, op.sy, op.w, op.h, op.dx, op.dy);
                for (int y = 0; y < op.h; ++y)
                    for (int x = 0; x < op.w; ++x)
                        plain[(op.dy + y) * kW + op.dx + x] =
                            plainSources[op.source][(op.sy + y) * kW + op.sx + x];
                break;
            case Kind::Keyed: {
                // The order is fixed: the copy is noted first, which settles the tiles that are
                // stale, then drawn into those tiles alone, and Settle closes the round.
                target.NoteCopy(sources[op.source], op.sx, op.sy, op.w, op.h, op.dx, op.dy, true,
                                kKeyLow, kKeySpan);
                MakeKeyed(op, target.StalePixels());
                target.Settle();
                for (int y = 0; y < op.h; ++y)
                    for (int x = 0; x < op.w; ++x) {
                        const uint16_t v = plainSources[op.source][(op.sy + y) * kW + op.sx + x];
                        // One unsigned comparison tests both ends of the range. 0x0104 wraps round
                        // to 0xFFFF and is copied, 0x012D gives 40 and is left out, and 0x012E
                        // gives 41 and is copied.
                        if (static_cast<uint16_t>(v - kKeyLow) > kKeySpan)
                            plain[(op.dy + y) * kW + op.dx + x] = v;
                    }
                break;
            }
            case Kind::Write: {
                // The pointer is to the area's top left pixel, but rows are still a whole surface
                // width apart, hence the step of kW and not of op.w.
                uint16_t* p = target.WriteArea(op.dx, op.dy, op.w, op.h);
                for (int y = 0; y < op.h; ++y)
                    for (int x = 0; x < op.w; ++x) {
                        p[y * kW + x] = 0xFFFF;
                        plain[(op.dy + y) * kW + op.dx + x] = 0xFFFF;
                    }
                break;
            }
            case Kind::EditSource:
                // Flips one bit of pixel (1, 1), from 0x0101 to 0x0901, both outside the key.
                // Though one pixel differs, WriteAll gives the source a new version, so copies
                // from any part of it count as changed.
                sources[op.source].WriteAll()[kW + 1] ^= 0x0800;
                plainSources[op.source][kW + 1] ^= 0x0800;
                break;
            case Kind::Show:
                // The plain copy has no step here, because forgetting the marks leaves the pixels
                // alone.
                target.ForgetChanges();
                break;
        }
    }

    // Makes a noted keyed copy in the stale tiles, by the per-pixel rule.
    void MakeKeyed(const Op& op, uint16_t* pixels) {
        // Parts come in target coordinates and are moved back to the source. For a copy from (50,
        // 0) to (60, 5), target pixel (64, 16) reads source pixel (54, 11).
        target.ForStaleParts(op.dx, op.dy, op.w, op.h, [&](int x, int y, int w, int h) {
            for (int j = y; j < y + h; ++j)
                for (int i = x; i < x + w; ++i) {
                    const uint16_t v =
                        plainSources[op.source][(op.sy + j - op.dy) * kW + op.sx + i - op.dx];
                    if (static_cast<uint16_t>(v - kKeyLow) > kKeySpan) pixels[j * kW + i] = v;
                }
        });
    }

    std::vector<std::string> Marked() const {
        const uint8_t* marks = target.ChangedTiles();
        std::vector<std::string> rows;
        for (int r = 0; r < kRows; ++r) {
            std::string row;
            for (int c = 0; c < kColumns; ++c)
                row += marks == nullptr || marks[r * kColumns + c] != 0 ? 'x' : '.';
            rows.push_back(row);
        }
        return rows;
    }

    TiledSurface sources[2];
    std::vector<uint16_t> plainSources[2];
    TiledSurface target;
    std::vector<uint16_t> plain;
};

TEST_P(TiledSurfaceTest, MarksWhatMayHaveChangedAndKeepsThePlainPixels) {
    // The expected strings are laid out for this grid; with another tile size they would mean
    // nothing.
    ASSERT_EQ(target.TileColumns(), kColumns);
    ASSERT_EQ(target.TileRows(), kRows);
    for (const Op& op : GetParam().ops) Apply(op);
    EXPECT_EQ(Marked(), GetParam().marked);
    // Compared after the marks, over all pixels at two bytes each: right marks do not prove that
    // the skipped copies were harmless to skip.
    EXPECT_EQ(std::memcmp(target.Pixels(), plain.data(), plain.size() * 2), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TiledSurfaceTest, ::testing::ValuesIn(kMarkCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A frame's copies noted, then made together: drawn again as it was, a frame writes
// nothing at all; with one sprite moved, only that sprite's tiles are written, and the
// pixels are those of the copies made one by one.
TEST_F(TiledSurfaceTest, NotedCopiesAreMadeOnlyInTilesThatDiffer) {
    std::vector<std::string> written;
    // Draws one frame as a background and two sprites, of which only the first can move, and
    // records in written the tiles that were drawn.
    auto frame = [&](int spriteX) {
        const Op ops[] = {CopyWhole(0), Keyed(1, 0, 0, 40, 20, spriteX, 10),
                          Keyed(1, 50, 0, 30, 30, 60, 5)};
        for (const Op& op : ops) {
            // All copies are noted before the first is made, so that a tile is judged by the
            // frame's full list. Judged after the background alone, a tile with a sprite on it
            // would look different from the frame before.
            target.NoteCopy(sources[op.source], op.sx, op.sy, op.w, op.h, op.dx, op.dy,
                            op.kind == Kind::Keyed, kKeyLow, kKeySpan);
        }
        written.assign(kRows, std::string(kColumns, '.'));
        for (const Op& op : ops) {
            target.ForStaleParts(op.dx, op.dy, op.w, op.h, [&](int x, int y, int w, int) {
                // A part may span several tile columns: x 20 with width 44 ends at 63 and marks
                // columns 0 and 1. The row is taken from y alone, which counts on a part staying
                // within one tile row.
                for (int c = x / 32; c <= (x + w - 1) / 32; ++c) written[y / 16][c] = 'x';
            });
            if (op.kind == Kind::Keyed) {
                // Copies are made in the order they were noted, so that later sprites end up on
                // top.
                MakeKeyed(op, target.StalePixels());
            } else {
                target.MakeNotedCopy(sources[op.source], op.sx, op.sy, op.w, op.h, op.dx, op.dy);
            }
        }
        // Settle waits until the last copy is made, as every copy in the loop above still asks for
        // the stale parts.
        target.Settle();
        target.ForgetChanges();
        // The copies by the plain rules, one after the other.
        for (const Op& op : ops) {
            // The plain vector carries over from frame to frame. The background covers all of it
            // first, which removes the sprite from its former place.
            for (int y = 0; y < op.h; ++y)
                for (int x = 0; x < op.w; ++x) {
                    const uint16_t v = plainSources[op.source][(op.sy + y) * kW + op.sx + x];
                    const bool keyedOut =
                        op.kind == Kind::Keyed && static_cast<uint16_t>(v - kKeyLow) <= kKeySpan;
                    if (!keyedOut) plain[(op.dy + y) * kW + op.dx + x] = v;
                }
        }
        EXPECT_EQ(std::memcmp(target.Pixels(), plain.data(), plain.size() * 2), 0);
    };
    frame(20);
    // Nothing has been drawn on the target yet, so the first frame has to write every tile.
    EXPECT_EQ(written, (std::vector<std::string>{"xxxx", "xxxx", "xxxx"}));
    const uint64_t version = target.Version();
    frame(20);
    EXPECT_EQ(written, (std::vector<std::string>{"....", "....", "...."}));
    // An unchanged version lets a user of this surface as a source see that its pixels are the
    // same.
    EXPECT_EQ(target.Version(), version) << "nothing was written";
    frame(21);
    // The sprite moves from x 20 to 59 to x 21 to 60, both within tile columns 0 and 1, and its
    // rows 10 to 29 lie in tile rows 0 and 1. The other sprite's share of column 1 is drawn again
    // with it.
    EXPECT_EQ(written, (std::vector<std::string>{"xx..", "xx..", "...."}));
}

// Writing anywhere, and a surface made anew, mark every tile: no list of tiles is given.
TEST(TiledSurfaceWholeTest, WritesAnywhereAndNewSurfacesCountAsChangedEverywhere) {
    TiledSurface surface;
    ASSERT_TRUE(surface.Allocate(kW, kH));
    EXPECT_EQ(surface.ChangedTiles(), nullptr);
    const uint64_t first = surface.Version();
    surface.ForgetChanges();
    // Once the changes are forgotten there is a list again, with no tile marked; null is kept for
    // "everything changed".
    ASSERT_NE(surface.ChangedTiles(), nullptr);
    surface.WriteAll();
    EXPECT_EQ(surface.ChangedTiles(), nullptr);
    EXPECT_NE(surface.Version(), first);
    // A surface freed and made again is not the one it was, even at the same size.
    const uint64_t before = surface.Version();
    surface.Release();
    ASSERT_TRUE(surface.Allocate(kW, kH));
    // A version that started over could match one noted for the freed surface, and copies from the
    // new pixels would then be skipped.
    EXPECT_NE(surface.Version(), before);
    EXPECT_EQ(surface.ChangedTiles(), nullptr);
}

}  // namespace
