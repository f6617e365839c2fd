// Finding the changed areas of a frame: every changed pixel is in an area, an unchanged
// frame has none, and a small change is sent as a small area, not as whole rows.
#include "platform/common/frame_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace c = plat::common;

namespace {

constexpr int kW = 800;
constexpr int kH = 600;

bool Inside(const std::vector<c::PixelRect>& areas, int x, int y) {
    for (const c::PixelRect& r : areas) {
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    }
    return false;
}

long AreaPixels(const std::vector<c::PixelRect>& areas) {
    long n = 0;
    for (const c::PixelRect& r : areas) n += static_cast<long>(r.w) * r.h;
    return n;
}

void Paint(std::vector<uint16_t>& frame, int x, int y, int w, int h, uint16_t colour) {
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) frame[static_cast<size_t>(j) * kW + i] = colour;
    }
}

TEST(FrameChangesTest, FirstFrameAndForgetCountAsChangedEverywhere) {
    c::FrameChanges changes;
    std::vector<uint16_t> frame(kW * kH, 0x1234);
    std::vector<c::PixelRect> areas;
    changes.Compare(frame.data(), kW, kH, &areas);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(AreaPixels(areas), long{kW} * kH);
    changes.Compare(frame.data(), kW, kH, &areas);
    EXPECT_TRUE(areas.empty()) << "an unchanged frame sends nothing";
    changes.Forget();
    changes.Compare(frame.data(), kW, kH, &areas);
    EXPECT_EQ(AreaPixels(areas), long{kW} * kH);
    // A frame of another size starts afresh too.
    std::vector<uint16_t> small(320 * 200, 0x1234);
    changes.Compare(small.data(), 320, 200, &areas);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].w, 320);
    EXPECT_EQ(areas[0].h, 200);
}

// A ball and a bat that move leave small areas: a few tiles each, far from a whole row.
TEST(FrameChangesTest, SmallMovesGiveSmallAreas) {
    c::FrameChanges changes;
    std::vector<uint16_t> frame(kW * kH, 0);
    std::vector<c::PixelRect> areas;
    changes.Compare(frame.data(), kW, kH, &areas);
    Paint(frame, 300, 200, 16, 16, 0xFFFF);  // the ball
    Paint(frame, 600, 560, 80, 12, 0xF800);  // the bat
    Paint(frame, 10, 5, 3, 7, 0x07E0);       // a digit of the score
    changes.Compare(frame.data(), kW, kH, &areas);
    ASSERT_FALSE(areas.empty());
    for (const c::PixelRect& r : areas) EXPECT_LE(r.w, 4 * c::FrameChanges::kTileWidth);
    EXPECT_LT(AreaPixels(areas), 12 * c::FrameChanges::kTileWidth * c::FrameChanges::kTileHeight);
    EXPECT_TRUE(Inside(areas, 300, 200));
    EXPECT_TRUE(Inside(areas, 679, 571));
    EXPECT_TRUE(Inside(areas, 12, 11));
    EXPECT_FALSE(Inside(areas, 450, 300));
    // A change two tile rows high stays one area, not two.
    Paint(frame, 100, 10, 8, 20, 0x001F);
    changes.Compare(frame.data(), kW, kH, &areas);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].y, 10);
    EXPECT_EQ(areas[0].h, 20);
}

// Random sequences of small changes, whole new frames, unchanged frames and forgetting:
// every pixel that differs from the frame before is inside an area, areas stay inside
// the frame, and the frame kept for the next comparison is the one just given. Once
// with the whole of every frame compared, once with the changed tiles marked (and some
// unchanged ones too, as a caller marks what it drew over).
TEST(FrameChangesTest, RandomSequencesNeverMissAChangedPixel) {
    std::mt19937 random(20240611);
    for (const bool marked : {false, true}) {
        for (const auto& [w, h] : {std::pair{kW, kH}, std::pair{97, 61}}) {
            c::FrameChanges changes;
            std::vector<uint16_t> frame(static_cast<size_t>(w) * h, 0);
            std::vector<uint16_t> before = frame;
            std::vector<c::PixelRect> areas;
            const int columns = (w + c::FrameChanges::kTileWidth - 1) / c::FrameChanges::kTileWidth;
            const int rows = (h + c::FrameChanges::kTileHeight - 1) / c::FrameChanges::kTileHeight;
            std::vector<uint8_t> marks(static_cast<size_t>(columns) * rows);
            changes.Compare(frame.data(), w, h, &areas);
            for (int step = 0; step < 300; ++step) {
                const int kind = static_cast<int>(random() % 10);
                bool forgot = false;
                bool whole = !marked;
                for (uint8_t& m : marks) m = random() % 10 == 0 ? 1 : 0;
                if (kind == 0) {
                    for (uint16_t& p : frame) p = static_cast<uint16_t>(random());
                    whole = true;
                } else if (kind == 1) {
                    changes.Forget();
                    forgot = true;
                } else if (kind < 8) {
                    const int count = 1 + static_cast<int>(random() % 12);
                    for (int i = 0; i < count; ++i) {
                        const int x = static_cast<int>(random() % w);
                        const int y = static_cast<int>(random() % h);
                        const int rw = 1 + static_cast<int>(random() % 40);
                        const int rh = 1 + static_cast<int>(random() % 40);
                        const auto colour = static_cast<uint16_t>(random());
                        for (int j = y; j < std::min(y + rh, h); ++j) {
                            for (int k = x; k < std::min(x + rw, w); ++k) {
                                frame[static_cast<size_t>(j) * w + k] = colour;
                                marks[static_cast<size_t>(j / c::FrameChanges::kTileHeight) *
                                          columns +
                                      k / c::FrameChanges::kTileWidth] = 1;
                            }
                        }
                    }
                }  // else: the frame stays as it was
                changes.Compare(frame.data(), w, h, &areas, whole ? nullptr : marks.data());
                bool anyChange = false;
                for (int y = 0; y < h; ++y) {
                    for (int x = 0; x < w; ++x) {
                        const size_t at = static_cast<size_t>(y) * w + x;
                        if (frame[at] == before[at]) continue;
                        anyChange = true;
                        ASSERT_TRUE(Inside(areas, x, y))
                            << "step " << step << " pixel " << x << "," << y;
                    }
                }
                for (const c::PixelRect& r : areas) {
                    ASSERT_GE(r.x, 0);
                    ASSERT_GE(r.y, 0);
                    ASSERT_GT(r.w, 0);
                    ASSERT_GT(r.h, 0);
                    ASSERT_LE(r.x + r.w, w);
                    ASSERT_LE(r.y + r.h, h);
                }
                if (forgot) {
                    EXPECT_EQ(AreaPixels(areas), static_cast<long>(w) * h);
                } else if (!anyChange) {
                    EXPECT_TRUE(areas.empty()) << "step " << step;
                }
                EXPECT_LE(areas.size(), c::FrameChanges::kMaxAreas);
                before = frame;
            }
        }
    }
}

// A tile that is not marked is taken as unchanged, whatever it holds: it is neither
// compared nor kept, so the change shows once a later frame marks its tile.
TEST(FrameChangesTest, UnmarkedTilesAreTakenAsUnchanged) {
    c::FrameChanges changes;
    std::vector<uint16_t> frame(kW * kH, 0);
    std::vector<c::PixelRect> areas;
    const int columns = kW / c::FrameChanges::kTileWidth;
    std::vector<uint8_t> marks(columns * ((kH + 15) / 16), 0);
    changes.Compare(frame.data(), kW, kH, &areas);
    Paint(frame, 100, 40, 2, 2, 0xFFFF);  // tile 3 of tile row 2
    changes.Compare(frame.data(), kW, kH, &areas, marks.data());
    EXPECT_TRUE(areas.empty());
    marks[2 * columns + 3] = 1;
    changes.Compare(frame.data(), kW, kH, &areas, marks.data());
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_TRUE(Inside(areas, 101, 41));
    EXPECT_EQ(areas[0].w, c::FrameChanges::kTileWidth);
    // The first frame and the first after Forget are whole, marks or not.
    changes.Forget();
    std::fill(marks.begin(), marks.end(), 0);
    changes.Compare(frame.data(), kW, kH, &areas, marks.data());
    EXPECT_EQ(AreaPixels(areas), long{kW} * kH);
}

}  // namespace
