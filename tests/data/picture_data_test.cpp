// The generated pictures: every file the game opens is there with the size and
// grid its drawing code reads, keyed pictures hold the key exactly where they
// are transparent, and the layouts the game relies on (glyph boxes, button
// crops, sprite frames, brick damage states) hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/editor/editorlayout.h"
#include "game/level/brickcatalog.h"
#include "game/toolkit/controlspictures.h"
#include "game/toolkit/digitglyphs.h"
#include "game/toolkit/fontglyphs.h"
#include "tests/data/bmp_reader.h"

namespace {

namespace fs = std::filesystem;
using testbmp::Bitmap;

// The generated tree: the build folder when the build makes the data, else
// TAZZLE_DATA_DIR; empty when neither has it.
std::string DataRoot() {
    if (fs::exists(fs::path(TAZZLE_BINARY_DIR) / "data.stamp")) return TAZZLE_BINARY_DIR;
    if (const char* dir = std::getenv("TAZZLE_DATA_DIR")) return dir;
    return {};
}

#define REQUIRE_DATA()                                                 \
    const std::string root = DataRoot();                               \
    if (root.empty())                                                  \
    GTEST_SKIP() << "no generated data tree (build it with the data, " \
                    "or set TAZZLE_DATA_DIR)"

// Decoded once per run; the pictures are read by several tests.
const Bitmap& Load(const std::string& root, const std::string& rel) {
    static std::map<std::string, Bitmap> cache;
    auto it = cache.find(root + "/" + rel);
    if (it == cache.end())
        it = cache.emplace(root + "/" + rel, testbmp::ReadBmp(root + "/" + rel)).first;
    return it->second;
}

// A test name from a picture's path: its file name without the extension.
std::string NameOf(const std::string& path) {
    std::string n = path.substr(path.rfind('/') + 1);
    n = n.substr(0, n.find('.'));
    for (char& c : n) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return n;
}

template <typename T>
std::string ParamName(const ::testing::TestParamInfo<T>& p) {
    return NameOf(p.param.path);
}

// A test name from a picture's path below data/, its folders kept: several folders hold
// a picture of one name.
template <typename T>
std::string FolderAndName(const ::testing::TestParamInfo<T>& p) {
    std::string n = p.param.path;
    n = n.substr(n.find('/') + 1);
    for (char& c : n) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return n;
}

// ---- every picture: presence, format, size, colour key ----

struct PictureRule {
    const char* path;
    bool keyed;  // drawn with BlitTransparent
    int minW, minH;
    int maxW, maxH;    // 0: unbounded
    int stepW, stepH;  // the size must be a multiple of these (0: any)
};

namespace cp = controlspictures;

// Sizes from the drawing code: required, implied by the rectangles read, or
// a whole number of frames.
const PictureRule kPictures[] = {
    {"data/sprites/bigplanche.bmp", true, 484, 411, 0, 0, 0, 0},
    {"data/sprites/lefton.bmp", false, 41, 31, 0, 0, 0, 0},
    {"data/sprites/righton.bmp", false, 31, 31, 0, 0, 0, 0},
    {"data/sprites/vlefton.bmp", false, 21, 23, 0, 0, 0, 0},
    {"data/sprites/vrighton.bmp", false, 20, 25, 0, 0, 0, 0},
    {"data/sprites/sleft.bmp", false, 22, 25, 0, 0, 0, 0},
    {"data/sprites/sright.bmp", false, 19, 24, 0, 0, 0, 0},
    {"data/sprites/progress.bmp", true, 94, 1, 0, 61, 0, 0},  // two bars 62 px apart
    {"data/sprites/policeoff.bmp", false, 278, 88, 0, 0, 0, 0},
    {"data/sprites/policeon.bmp", false, 278, 88, 0, 0, 0, 0},
    {"data/sprites/singeA.bmp", true, 500, 395, 0, 0, 0, 0},
    {"data/sprites/balle.bmp", true, 20, 20, 0, 0, 20, 20},
    {"data/sprites/evilball.bmp", true, 27, 26, 0, 0, 27, 26},
    {"data/sprites/explosion.bmp", true, 2, 3, 0, 0, 2, 3},
    {"data/sprites/win.bmp", true, 462, 675, 0, 0, 0, 0},
    {"data/sprites/lose.bmp", true, 468, 621, 0, 0, 0, 0},
    {"data/sprites/batteur.bmp", true, 923, 400, 0, 0, 0, 0},
    {"data/sprites/batteS.bmp", true, 5 * 21, 13, 0, 0, 5, 13},
    {"data/sprites/batteM.bmp", true, 5 * 21, 13, 0, 0, 5, 13},
    {"data/sprites/batteL.bmp", true, 5 * 21, 13, 0, 0, 5, 13},
    {"data/sprites/gunbat.bmp", true, 5 * 21, 13, 0, 0, 5, 13},
    {"data/sprites/gunshoot.bmp", true, 7, 4, 0, 0, 0, 0},
    {"data/levels/islands/bpanel.bmp", true, 800, 600, 800, 600, 0, 0},
    {"data/levels/islands/herbe.bmp", true, 800, 1, 800, 600, 0, 0},
    {"data/levels/islands/beach.bmp", false, 800, 600, 800, 600, 0, 0},
    {"data/levels/islands/island1.bmp", false, 800, 600, 800, 600, 0, 0},
    {"data/levels/islands/island2.bmp", false, 800, 600, 800, 600, 0, 0},
    {"data/levels/islands/island3.bmp", false, 800, 600, 800, 600, 0, 0},
    {"data/levels/islands/island4.bmp", false, 800, 600, 800, 600, 0, 0},
    {"data/levels/islands/island5.bmp", false, 800, 600, 800, 600, 0, 0},
    {"data/levels/islands/island6.bmp", false, 800, 600, 800, 600, 0, 0},
    {"data/levels/islands/island7.bmp", false, 800, 600, 800, 600, 0, 0},
    {"data/levels/islands/island8.bmp", false, 800, 600, 800, 600, 0, 0},
    {"data/levels/bricks/planche1.bmp", true, bricks::kSheetWidth, bricks::kSheetHeight, 0, 0, 0,
     0},
    {"data/levels/bricks/planche2.bmp", true, bricks::kSheetWidth, bricks::kSheetHeight, 0, 0, 0,
     0},
    {"data/levels/bricks/planche3.bmp", true, bricks::kSheetWidth, bricks::kSheetHeight, 0, 0, 0,
     0},
    {"data/levels/bricks/planche4.bmp", true, bricks::kSheetWidth, bricks::kSheetHeight, 0, 0, 0,
     0},
    {"data/levels/bricks/planche5.bmp", true, bricks::kSheetWidth, bricks::kSheetHeight, 0, 0, 0,
     0},
    {"data/go/gameover.bmp", false, 800, 600, 800, 600, 0, 0},
    {"data/go/go1.bmp", false, 1, 1, 577, 312, 0, 0},  // drawn at (223, 288)
    {"data/go/go2.bmp", false, 1, 1, 577, 312, 0, 0},
    {"data/go/go3.bmp", false, 1, 1, 577, 312, 0, 0},
    {"data/go/go4.bmp", false, 1, 1, 577, 312, 0, 0},
    {"data/go/go5.bmp", false, 1, 1, 577, 312, 0, 0},
    {"data/go/go6.bmp", false, 1, 1, 577, 312, 0, 0},
    {"data/general/curseur.bmp", true, 105, 34, 105, 34, 0, 0},
    {"data/general/ENGLISH/menu/menuplayoff.bmp", false, 800, 600, 800, 600, 0, 0},
    {"data/general/ENGLISH/menu/playon.bmp", false, 105, 48, 0, 0, 0, 0},
    {"data/general/ENGLISH/menu/optionson.bmp", false, 136, 46, 0, 0, 0, 0},
    {"data/general/ENGLISH/menu/quiton.bmp", false, 146, 55, 0, 0, 0, 0},
    {"data/general/ENGLISH/menu/continueoff.bmp", false, 90, 38, 0, 0, 0, 0},
    {"data/general/ENGLISH/menu/continueon.bmp", false, 90, 38, 0, 0, 0, 0},
    {"data/general/ENGLISH/menu/optionsoff.bmp", false, 800, 600, 800, 600, 0, 0},
    {"data/general/ENGLISH/menu/backon.bmp", false, 91, 42, 0, 0, 0, 0},
    {"data/general/ENGLISH/menu/resetscore.bmp", false, 142, 25, 0, 0, 0, 0},
    {"data/general/ENGLISH/menu/highscores.bmp", false, 800, 600, 800, 600, 0, 0},
    // Drawn after the rows: wider than 181 it would cover the rank column.
    {"data/general/ENGLISH/menu/backhson.bmp", false, 88, 46, 181, 0, 0, 0},
    {"resources/gameicon.bmp", true, 64, 64, 64, 64, 0, 0},
    // The options' four tick boxes, the two pause signs, the two hints of a name entry.
    {cp::kTickPicture, true, 4 * cp::kTickFrame, cp::kTickFrame, 4 * cp::kTickFrame, cp::kTickFrame,
     0, 0},
    {cp::kPausePicture, true, cp::kSignWidth, 2 * cp::kSignHeight + 24, cp::kSignWidth, 0, 0, 0},
    {cp::kHintPicture, true, cp::kHintWidth, 2 * cp::kHintHeight, cp::kHintWidth, 0, 0, 0},
};

namespace el = editorlayout;

// The editor's pictures, their sizes from its layout: every button's lit picture is
// exactly its box.
std::vector<PictureRule> AllPictures() {
    static std::vector<std::string> paths;
    std::vector<PictureRule> all(std::begin(kPictures), std::end(kPictures));
    const struct {
        const char* name;
        bool keyed;
        int w, h;
    } editor[] = {
        {el::kBoardPicture, false, el::kBoard.w, el::kBoard.h},
        {el::kTrayPicture, false, el::kTray.w, el::kTray.h},
        {el::kGridPicture, true, el::kGrid.w, el::kGrid.h},
        {el::kSelectPicture, true, el::kRowMarker.x + el::kRowMarker.w, 26},
        {el::kItemsPicture, true, el::kItemWidth * el::kExtraItemCount, el::kItemHeight},
        {el::kFontPicture, false, el::kFontColumns * el::kGlyphWidth, 6 * el::kGlyphHeight},
        {el::kOpenPicture, false, 800, 600},
    };
    paths.reserve(std::size(editor) + std::size(el::kButtons) + std::size(el::kOpenButtons));
    auto add = [&](const char* name, bool keyed, int w, int h) {
        paths.push_back(std::string(el::kFolder) + name);
        all.push_back({paths.back().c_str(), keyed, w, h, w, h, 0, 0});
    };
    for (const auto& e : editor) add(e.name, e.keyed, e.w, e.h);
    for (const el::ButtonSpot& b : el::kButtons) add(b.picture, false, b.box.w, b.box.h);
    for (const el::ButtonSpot& b : el::kOpenButtons) add(b.picture, false, b.box.w, b.box.h);
    return all;
}

class PictureFile : public ::testing::TestWithParam<PictureRule> {};

TEST_P(PictureFile, HasItsSizeAndHoldsTheKeyExactly) {
    REQUIRE_DATA();
    const PictureRule& s = GetParam();
    const Bitmap& b = Load(root, s.path);
    ASSERT_TRUE(b.ok) << s.path << ": " << b.error;
    EXPECT_EQ(b.bits, 24) << s.path;
    EXPECT_GE(b.width, s.minW) << s.path;
    EXPECT_GE(b.height, s.minH) << s.path;
    if (s.maxW) {
        EXPECT_LE(b.width, s.maxW) << s.path;
    }
    if (s.maxH) {
        EXPECT_LE(b.height, s.maxH) << s.path;
    }
    if (s.stepW) {
        EXPECT_EQ(b.width % s.stepW, 0) << s.path;
    }
    if (s.stepH) {
        EXPECT_EQ(b.height % s.stepH, 0) << s.path;
    }
    if (!s.keyed) return;
    // Anything a 16-bit display would turn into 0x001F must be the key itself,
    // or it would vanish from a sprite.
    int strays = 0;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            const uint8_t* p = b.At(x, y);
            bool becomesKey = testbmp::To565(p) == 0x001F || testbmp::To555(p) == 0x001F;
            if (becomesKey && !b.IsKey(x, y) && strays++ < 5) {
                ADD_FAILURE() << s.path << " (" << x << ", " << y << ") = " << int(p[0]) << ","
                              << int(p[1]) << "," << int(p[2]) << " turns transparent";
            }
        }
    }
    EXPECT_EQ(strays, 0) << s.path;
}

// The frame is 16-bit 5-6-5: the loader keeps the top 5, 6 and 5 bits of each channel
// and the display widens them again by repeating their top bits. A pixel whose low
// bits are already those loses nothing, so the generator dithers every picture to
// such colours instead of leaving the cut to band its gradients.
TEST_P(PictureFile, HoldsOnlyColoursTheScreenShowsExactly) {
    REQUIRE_DATA();
    const PictureRule& s = GetParam();
    const Bitmap& b = Load(root, s.path);
    ASSERT_TRUE(b.ok) << s.path << ": " << b.error;
    auto widened = [](int v, int bits) {
        const int k = v >> (8 - bits);
        return (k << (8 - bits)) | (k >> (2 * bits - 8));
    };
    int off = 0;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            const uint8_t* p = b.At(x, y);
            if (widened(p[0], 5) == p[0] && widened(p[1], 6) == p[1] && widened(p[2], 5) == p[2])
                continue;
            if (off++ < 3) {
                ADD_FAILURE() << s.path << " (" << x << ", " << y << ") = " << int(p[0]) << ","
                              << int(p[1]) << "," << int(p[2]);
            }
        }
    }
    EXPECT_EQ(off, 0) << s.path;
}

INSTANTIATE_TEST_SUITE_P(AllPictures, PictureFile, ::testing::ValuesIn(AllPictures()),
                         FolderAndName<PictureRule>);

// ---- sprite frames ----

// True when the rectangle holds at least one visible pixel.
bool HasInk(const Bitmap& b, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (!b.IsKey(x, y)) return true;
    return false;
}

bool AllKey(const Bitmap& b, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (!b.IsKey(x, y)) return false;
    return true;
}

// A frame is a shape on the key: drawn, with its four corners transparent.
void ExpectSpriteFrame(const Bitmap& b, int x, int y, int w, int h, const std::string& what) {
    EXPECT_TRUE(HasInk(b, x, y, w, h)) << what << " frame at (" << x << ", " << y << ") is empty";
    const int cx[] = {x, x + w - 1}, cy[] = {y, y + h - 1};
    for (int px : cx)
        for (int py : cy)
            EXPECT_TRUE(b.IsKey(px, py)) << what << " corner (" << px << ", " << py << ") is drawn";
}

struct FrameGrid {
    const char* path;
    int cols, rows;
    int frameH;  // rows of each cell that are drawn (0: the whole cell)
};

// Cell sizes are the picture's size divided by the grid, as the game computes them.
const FrameGrid kGrids[] = {
    {"data/sprites/singeA.bmp", 5, 5, 75},  {"data/sprites/win.bmp", 6, 9, 0},
    {"data/sprites/lose.bmp", 6, 9, 0},     {"data/sprites/batteur.bmp", 13, 5, 0},
    {"data/sprites/batteS.bmp", 5, 13, 0},  {"data/sprites/batteM.bmp", 5, 13, 0},
    {"data/sprites/batteL.bmp", 5, 13, 0},  {"data/sprites/gunbat.bmp", 5, 13, 0},
    {"data/sprites/gunshoot.bmp", 7, 4, 0}, {"data/sprites/explosion.bmp", 2, 3, 0},
    {"data/sprites/balle.bmp", 0, 0, 0},    {"data/sprites/evilball.bmp", 0, 0, 0},
};

class SpriteFrames : public ::testing::TestWithParam<FrameGrid> {};

TEST_P(SpriteFrames, EveryFrameIsDrawnWithTransparentCorners) {
    REQUIRE_DATA();
    const FrameGrid& g = GetParam();
    const Bitmap& b = Load(root, g.path);
    ASSERT_TRUE(b.ok) << b.error;
    int cols = g.cols, rows = g.rows;
    if (cols == 0) {  // the balls: frames of a fixed size, as many as fit
        const bool evil = std::string(g.path).find("evil") != std::string::npos;
        cols = b.width / (evil ? 27 : 20);
        rows = b.height / (evil ? 26 : 20);
    }
    const int fw = b.width / cols, fh = b.height / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            ExpectSpriteFrame(b, c * fw, r * fh, fw, g.frameH ? g.frameH : fh, g.path);
}

INSTANTIATE_TEST_SUITE_P(AllSheets, SpriteFrames, ::testing::ValuesIn(kGrids),
                         ParamName<FrameGrid>);

TEST(SpriteSheet, RegionsAreSpritesAndUnusedCellsAreTransparent) {
    REQUIRE_DATA();
    const Bitmap& b = Load(root, "data/sprites/bigplanche.bmp");
    ASSERT_TRUE(b.ok) << b.error;
    struct Region {
        const char* what;
        int x, y, cols, rows, fw, fh;
    };
    const Region regions[] = {
        {"fruit 0", 0, 0, 5, 3, 31, 45},         {"fruit 1", 155, 0, 5, 3, 26, 29},
        {"fruit 2", 0, 135, 5, 3, 31, 31},       {"fruit 3", 155, 87, 3, 3, 27, 28},
        {"shells", 0, 258, 12, 6, 14, 14},       {"plates", 362, 0, 1, 12, 122, 28},
        {"demo caption", 0, 350, 1, 1, 178, 61}, {"shot", 163, 213, 1, 1, 9, 8},
    };
    for (const Region& r : regions)
        for (int j = 0; j < r.rows; ++j)
            for (int i = 0; i < r.cols; ++i)
                ExpectSpriteFrame(b, r.x + i * r.fw, r.y + j * r.fh, r.fw, r.fh, r.what);
    // Item cells: 14 power-ups in the two columns, the other ten left empty.
    const bool used[12][2] = {{1, 0}, {1, 1}, {1, 0}, {1, 0}, {1, 1}, {0, 1},
                              {0, 1}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 0}};
    for (int row = 0; row < 12; ++row) {
        for (int col = 0; col < 2; ++col) {
            const int x = 290 + 36 * col, y = 21 * row;
            if (used[row][col])
                ExpectSpriteFrame(b, x, y, 36, 21, "item");
            else
                EXPECT_TRUE(AllKey(b, x, y, 36, 21))
                    << "unused item cell (" << x << ", " << y << ")";
        }
    }
    // HUD digits: each glyph drawn inside the strip's rows, nothing above or below
    // them, from the top row to the bottom row like every other digit.
    const int rows = kStripBottom - kStripTop;
    auto inkColumns = [&](const DigitGlyph& d) {
        int n = 0;
        for (int x = kStripX + d.x1; x < kStripX + d.x2; ++x) n += HasInk(b, x, kStripTop, 1, rows);
        return n;
    };
    int narrowest = 1000, widest = 0;
    for (int i = 0; i < 10; ++i) {
        const DigitGlyph& d = kDigitStrip[i];
        const int x = kStripX + d.x1, w = d.x2 - d.x1;
        EXPECT_TRUE(HasInk(b, x, kStripTop, w, 1)) << "digit " << d.character;
        EXPECT_TRUE(HasInk(b, x, kStripBottom - 1, w, 1)) << "digit " << d.character;
        EXPECT_TRUE(AllKey(b, x, kStripTop - 1, w, 1)) << "digit " << d.character;
        EXPECT_TRUE(AllKey(b, x, kStripBottom, w, 1)) << "digit " << d.character;
        // Each fills its box but for a column either side, so digits stay apart.
        EXPECT_GE(inkColumns(d), w - 3) << "digit " << d.character;
        EXPECT_LE(inkColumns(d), w - 1) << "digit " << d.character;
        narrowest = std::min(narrowest, inkColumns(d));
        widest = std::max(widest, inkColumns(d));
    }
    // One size and stroke for all: the one is no thinner than the others.
    EXPECT_LE(widest - narrowest, 2);
}

TEST(SpriteSheet, CursorTipIsTheTopLeftPixelOfEveryFrame) {
    REQUIRE_DATA();
    const Bitmap& b = Load(root, "data/general/curseur.bmp");
    ASSERT_TRUE(b.ok) << b.error;
    for (int k = 0; k < 5; ++k) {
        EXPECT_FALSE(b.IsKey(21 * k, 0)) << "frame " << k;
        EXPECT_TRUE(b.IsKey(21 * k + 20, 0)) << "frame " << k;
        EXPECT_TRUE(b.IsKey(21 * k + 20, 33)) << "frame " << k;
        // The left edge runs down the frame's first column: it is outlined there as
        // everywhere else, dark, not the pointer's light fill.
        for (int y = 0; y < 24; ++y) {
            const uint8_t* p = b.At(21 * k, y);
            EXPECT_LT(p[0] + p[1] + p[2], 3 * 128) << "frame " << k << " row " << y;
        }
    }
}

// Top and bottom rows of visible pixels in a rectangle (-1 when empty).
std::pair<int, int> InkRows(const Bitmap& b, int x0, int y0, int w, int h) {
    int top = -1, bottom = -1;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            if (!b.IsKey(x, y)) {
                if (top < 0) top = y - y0;
                bottom = y - y0;
                break;
            }
        }
    }
    return {top, bottom};
}

TEST(BatSheets, ShareOneCentreAndShowTheirTopWhereBallsLand) {
    REQUIRE_DATA();
    struct Bat {
        const char* path;
        int offset, lift;
    };
    const Bat bats[] = {{"data/sprites/batteS.bmp", 3, 2},
                        {"data/sprites/batteM.bmp", 0, 1},
                        {"data/sprites/batteL.bmp", -5, 0}};
    const Bitmap& medium = Load(root, bats[1].path);
    const Bitmap& gun = Load(root, "data/sprites/gunbat.bmp");
    ASSERT_TRUE(medium.ok && gun.ok);
    const int wm = medium.width / 5;
    EXPECT_GE(wm, 21);  // the resting ball sits at a position modulo W - 20
    EXPECT_EQ(gun.width / 5, wm);
    for (const Bat& bat : bats) {
        const Bitmap& b = Load(root, bat.path);
        ASSERT_TRUE(b.ok) << b.error;
        const int w = b.width / 5;
        // Drawn at bat x + offset, so the same centre needs W = Wm - 2 * offset.
        EXPECT_EQ(w, wm - 2 * bat.offset) << bat.path;
        // A ball lands with its bottom at y 473 to 481: the bat's top shows there.
        const int top = InkRows(b, 0, 0, w, b.height / 13).first + 463 + bat.lift;
        EXPECT_GE(top, 471) << bat.path;
        EXPECT_LE(top, 475) << bat.path;
    }
}

// The middle of the visible pixels of one row, from x0 over w pixels (-1 when empty).
double InkMiddle(const Bitmap& b, int x0, int y, int w) {
    int left = -1, right = -1;
    for (int x = x0; x < x0 + w; ++x) {
        if (b.IsKey(x, y)) continue;
        if (left < 0) left = x - x0;
        right = x - x0;
    }
    return left < 0 ? -1 : (left + right) / 2.0;
}

// A shot leaves with its sprite's top-left at (bat x + 27, 449): the barrel of the
// firing and of the resting gun bat must stand under the middle of that sprite.
TEST(GunBat, ShotsLeaveFromTheMiddleOfTheBarrel) {
    REQUIRE_DATA();
    const Bitmap& sheet = Load(root, "data/sprites/bigplanche.bmp");
    const Bitmap& firing = Load(root, "data/sprites/gunshoot.bmp");
    const Bitmap& gun = Load(root, "data/sprites/gunbat.bmp");
    ASSERT_TRUE(sheet.ok && firing.ok && gun.ok);
    const double shot = 27 + InkMiddle(sheet, 163, 217, 9);  // bat-relative
    // Firing cell 8, drawn at bat x + 8, fires the shot: a row of barrel only, above
    // the plank, which tops out 8 px below the shot's bottom.
    const int fw = firing.width / 7, fh = firing.height / 4;
    EXPECT_NEAR(8 + InkMiddle(firing, fw, fh + 449 - 416 + 14, fw), shot, 1.0);
    // The resting gun bat carries its barrel at the same spot, in its top row.
    EXPECT_NEAR(InkMiddle(gun, 0, 2, gun.width / 5), shot, 1.0);
}

TEST(PanelMonkey, HappyAndSadFramesStandOnTheSameSpot) {
    REQUIRE_DATA();
    const Bitmap& win = Load(root, "data/sprites/win.bmp");
    const Bitmap& lose = Load(root, "data/sprites/lose.bmp");
    ASSERT_TRUE(win.ok && lose.ok);
    // The shared counter can switch pictures mid-loop; both are drawn with
    // their bottom at y 173, at x 54 (happy) and 51 (sad).
    auto feet = [](const Bitmap& b, int fw, int fh, int drawY) {
        return InkRows(b, 0, 0, fw, fh).second + drawY;
    };
    EXPECT_NEAR(feet(win, 77, 75, 98), feet(lose, 78, 69, 104), 3);
}

// ---- bricks ----

TEST(BrickSheets, EveryTypeInEverySheetWithItsOwnDamageState) {
    REQUIRE_DATA();
    std::vector<const Bitmap*> sheets;
    for (int s = 1; s <= 5; ++s) {
        sheets.push_back(&Load(root, "data/levels/bricks/planche" + std::to_string(s) + ".bmp"));
        ASSERT_TRUE(sheets.back()->ok) << sheets.back()->error;
        EXPECT_EQ(sheets.back()->width, sheets[0]->width);
        EXPECT_EQ(sheets.back()->height, sheets[0]->height);
    }
    const int w = bricks::kCellWidth, h = bricks::kCellHeight;
    for (int t = 0; t < bricks::kColumns * bricks::kRows; ++t) {
        const int x = bricks::CellLeft(t), y = bricks::CellTop(t);
        for (int s = 0; s < 5; ++s) {
            if (t >= bricks::kTypeCount) {
                EXPECT_TRUE(AllKey(*sheets[s], x, y, w, h)) << "unused cell " << t;
                continue;
            }
            // The crate fills its cell: its middle row is solid.
            for (int px = x + 2; px < x + w - 2; ++px)
                ASSERT_FALSE(sheets[s]->IsKey(px, y + h / 2)) << bricks::kTypes[t].name;
        }
        if (t >= bricks::kTypeCount || bricks::kTypes[t].strength >= 999) continue;
        // Each hit shows: no two successive sheets hold the same picture.
        for (int s = 0; s + 1 < 5; ++s) {
            int differ = 0;
            for (int py = y; py < y + h; ++py)
                for (int px = x; px < x + w; ++px)
                    differ += std::memcmp(sheets[s]->At(px, py), sheets[s + 1]->At(px, py), 3) != 0;
            EXPECT_GT(differ, 10) << bricks::kTypes[t].name << " sheets " << s + 1 << " and "
                                  << s + 2;
        }
    }
}

// A brick that is needed to finish a level must not pass for one that is not: the
// two must differ in their drawing, not in their tint alone. The drawing is taken as
// the map of strong brightness steps between neighbouring pixels.
TEST(BrickSheets, NeededAndSpareBricksDifferInShape) {
    REQUIRE_DATA();
    const Bitmap& sheet = Load(root, "data/levels/bricks/planche1.bmp");
    ASSERT_TRUE(sheet.ok) << sheet.error;
    const int w = bricks::kCellWidth, h = bricks::kCellHeight;
    auto luma = [&](int x, int y) {
        const uint8_t* p = sheet.At(x, y);
        return 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
    };
    auto edges = [&](int t) {
        std::vector<bool> map;
        const int x0 = bricks::CellLeft(t), y0 = bricks::CellTop(t);
        for (int y = y0; y + 1 < y0 + h; ++y)
            for (int x = x0; x + 1 < x0 + w; ++x) {
                const double c = luma(x, y);
                map.push_back(std::abs(c - luma(x + 1, y)) > 40 ||
                              std::abs(c - luma(x, y + 1)) > 40);
            }
        return map;
    };
    for (int a = 0; a < bricks::kTypeCount; ++a) {
        if (bricks::kTypes[a].strength >= 100) continue;
        for (int b = 0; b < bricks::kTypeCount; ++b) {
            if (bricks::kTypes[b].strength < 100) continue;
            const std::vector<bool> ea = edges(a), eb = edges(b);
            int differ = 0;
            for (size_t i = 0; i < ea.size(); ++i) differ += ea[i] != eb[i];
            EXPECT_GT(differ * 8, static_cast<int>(ea.size()))
                << bricks::kTypes[a].name << " and " << bricks::kTypes[b].name;
        }
    }
}

// ---- the high-score fonts and their table ----

bool Same(const uint8_t* a, const uint8_t* b) {
    return std::memcmp(a, b, 3) == 0;
}

bool RowHasInk(const Bitmap& b, int x1, int x2, int y, const uint8_t* bg) {
    for (int x = x1; x < x2; ++x)
        if (!Same(b.At(x, y), bg)) return true;
    return false;
}

class FontSheet : public ::testing::TestWithParam<const char*> {};

TEST_P(FontSheet, GlyphsFillTheirBoxesOnTheTableColour) {
    REQUIRE_DATA();
    const Bitmap& f = Load(root, GetParam());
    const Bitmap& hs = Load(root, "data/general/ENGLISH/menu/highscores.bmp");
    ASSERT_TRUE(f.ok && hs.ok);
    const uint8_t* bg = f.At(0, 0);
    // Glyphs are blitted with their background: the header and table areas
    // of the high-score screen must be exactly that colour.
    for (auto [x1, y1, x2, y2] :
         {std::array<int, 4>{455, 207, 700, 227}, std::array<int, 4>{475, 267, 718, 535}}) {
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                ASSERT_TRUE(Same(hs.At(x, y), bg))
                    << "high-score area pixel (" << x << ", " << y << ")";
    }
    std::vector<bool> inBox(static_cast<size_t>(f.width) * f.height, false);
    for (const FontGlyph& g : kFontGlyphs) {
        for (int y = g.y1; y < g.y2; ++y)
            for (int x = g.x1; x < g.x2; ++x) inBox[static_cast<size_t>(y) * f.width + x] = true;
        if (g.character == ' ') {
            for (int y = g.y1; y < g.y2; ++y)
                EXPECT_FALSE(RowHasInk(f, g.x1, g.x2, y, bg)) << "space";
            continue;
        }
        // Letters and digits reach the top and bottom of their box; punctuation
        // sits on its bottom.
        if (g.character != ',' && g.character != '.') {
            EXPECT_TRUE(RowHasInk(f, g.x1, g.x2, g.y1, bg)) << g.character;
        }
        EXPECT_TRUE(RowHasInk(f, g.x1, g.x2, g.y2 - 1, bg)) << g.character;
        if (g.character < '0' || g.character > '9') continue;
        // Scores advance 16 pixels a digit: each digit's box is that wide and its ink
        // sits in the middle, so that no digit leaves a gap beside it ("0000031 5").
        EXPECT_EQ(g.x2 - g.x1, 16) << g.character;
        int left = g.x1, right = g.x2 - 1;
        auto columnHasInk = [&](int x) {
            for (int y = g.y1; y < g.y2; ++y)
                if (!Same(f.At(x, y), bg)) return true;
            return false;
        };
        while (left < right && !columnHasInk(left)) ++left;
        while (right > left && !columnHasInk(right)) --right;
        const int before = left - g.x1, after = g.x2 - 1 - right;
        EXPECT_LE(std::abs(before - after), 2) << g.character;
        EXPECT_LE(before + after, 5) << g.character;
    }
    // Nothing drawn outside the boxes: stray ink would show beside a glyph.
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (!inBox[static_cast<size_t>(y) * f.width + x]) {
                ASSERT_TRUE(Same(f.At(x, y), bg)) << GetParam() << " (" << x << ", " << y << ")";
            }
}

INSTANTIATE_TEST_SUITE_P(BothFonts, FontSheet,
                         ::testing::Values("data/sprites/policeoff.bmp",
                                           "data/sprites/policeon.bmp"));

// ---- buttons: crops of a lit background at their draw position ----

struct Button {
    const char* path;
    const char* background;  // the unlit picture, drawn at (0, 0)
    int drawX, drawY;
    int hotLeft, hotTop, hotRight, hotBottom;  // inclusive
};

const Button kButtons[] = {
    {"data/general/ENGLISH/menu/playon.bmp", "data/general/ENGLISH/menu/menuplayoff.bmp", 343, 196,
     350, 207, 447, 243},
    {"data/general/ENGLISH/menu/optionson.bmp", "data/general/ENGLISH/menu/menuplayoff.bmp", 332,
     378, 350, 382, 467, 423},
    {"data/general/ENGLISH/menu/quiton.bmp", "data/general/ENGLISH/menu/menuplayoff.bmp", 332, 459,
     350, 468, 477, 513},
    {"data/general/ENGLISH/menu/continueoff.bmp", "data/general/ENGLISH/menu/menuplayoff.bmp", 462,
     302, 466, 307, 547, 334},
    {"data/general/ENGLISH/menu/continueon.bmp", "data/general/ENGLISH/menu/menuplayoff.bmp", 462,
     302, 466, 307, 547, 334},
    {"data/sprites/lefton.bmp", "data/general/ENGLISH/menu/menuplayoff.bmp", 348, 306, 348, 306,
     388, 336},
    {"data/sprites/righton.bmp", "data/general/ENGLISH/menu/menuplayoff.bmp", 427, 306, 427, 306,
     457, 336},
    {"data/general/ENGLISH/menu/backon.bmp", "data/general/ENGLISH/menu/optionsoff.bmp", 350, 484,
     352, 490, 440, 525},
    {"data/general/ENGLISH/menu/resetscore.bmp", "data/general/ENGLISH/menu/optionsoff.bmp", 479,
     366, 478, 366, 620, 390},
    {"data/sprites/vlefton.bmp", "data/general/ENGLISH/menu/optionsoff.bmp", 484, 166, 484, 167,
     504, 188},
    {"data/sprites/vrighton.bmp", "data/general/ENGLISH/menu/optionsoff.bmp", 621, 166, 621, 167,
     640, 190},
    {"data/sprites/sleft.bmp", "data/general/ENGLISH/menu/optionsoff.bmp", 483, 227, 484, 228, 504,
     251},
    {"data/sprites/sright.bmp", "data/general/ENGLISH/menu/optionsoff.bmp", 622, 228, 622, 228, 640,
     251},
    {"data/general/ENGLISH/menu/backhson.bmp", "data/general/ENGLISH/menu/highscores.bmp", 293, 495,
     288, 500, 380, 540},
};

class ButtonPicture : public ::testing::TestWithParam<Button> {};

TEST_P(ButtonPicture, CoversItsHotAreaAndMatchesTheBackgroundAtItsEdges) {
    REQUIRE_DATA();
    const Button& btn = GetParam();
    const Bitmap& b = Load(root, btn.path);
    const Bitmap& bg = Load(root, btn.background);
    ASSERT_TRUE(b.ok && bg.ok);
    // The hot area that lies right of and below the draw point is covered
    // (two hot areas start left of their picture, which cannot be covered).
    EXPECT_GE(btn.drawX + b.width - 1, btn.hotRight) << btn.path;
    EXPECT_GE(btn.drawY + b.height - 1, btn.hotBottom) << btn.path;
    EXPECT_LE(btn.drawX + b.width, 800);
    EXPECT_LE(btn.drawY + b.height, 600);
    // The outer ring of the picture continues the unlit background, so the lit
    // button drops in without a visible edge; a crop from the wrong place fails.
    int ring = 0, match = 0;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            if (x != 0 && y != 0 && x != b.width - 1 && y != b.height - 1) continue;
            ++ring;
            match += Same(b.At(x, y), bg.At(btn.drawX + x, btn.drawY + y));
        }
    }
    EXPECT_GE(match * 10, ring * 7) << btn.path << ": " << match << " of " << ring;
}

// The editor's buttons too: its board stands at (0, 0), as does the open screen.
std::vector<Button> AllButtons() {
    static const std::string board = std::string(el::kFolder) + el::kBoardPicture;
    static const std::string open = std::string(el::kFolder) + el::kOpenPicture;
    static std::vector<std::string> paths;
    std::vector<Button> all(std::begin(kButtons), std::end(kButtons));
    paths.reserve(std::size(el::kButtons) + std::size(el::kOpenButtons));
    auto add = [&](const el::ButtonSpot& spot, const std::string& background) {
        paths.push_back(std::string(el::kFolder) + spot.picture);
        const el::Box& b = spot.box;
        all.push_back({paths.back().c_str(), background.c_str(), b.x, b.y, b.x, b.y, b.x + b.w - 1,
                       b.y + b.h - 1});
    };
    for (const el::ButtonSpot& spot : el::kButtons) add(spot, board);
    for (const el::ButtonSpot& spot : el::kOpenButtons) add(spot, open);
    return all;
}

INSTANTIATE_TEST_SUITE_P(AllButtons, ButtonPicture, ::testing::ValuesIn(AllButtons()),
                         FolderAndName<Button>);

// The editor writes its text with the font's glyphs, background and all, into the
// fields: so every field is the font's parchment, to the pixel.
TEST(EditorPictures, FieldsAreTheFontsParchment) {
    REQUIRE_DATA();
    const std::string folder = el::kFolder;
    const Bitmap& font = Load(root, folder + el::kFontPicture);
    ASSERT_TRUE(font.ok) << font.error;
    const uint8_t parchment[3] = {(el::kParchment >> 16) & 0xFF, (el::kParchment >> 8) & 0xFF,
                                  el::kParchment & 0xFF};
    const uint8_t* corner = font.At(0, 0);
    EXPECT_TRUE(std::equal(corner, corner + 3, parchment));
    const struct {
        std::string picture;
        el::Box at;  // where the picture is drawn
        el::Box field;
    } fields[] = {
        {folder + el::kBoardPicture, el::kBoard, el::kFileField},
        {folder + el::kBoardPicture, el::kBoard, el::kNameField},
        {folder + el::kBoardPicture, el::kBoard, el::HeaderField(0)},
        {folder + el::kBoardPicture, el::kBoard, el::HeaderField(el::kHeaderRows - 1)},
        {folder + el::kTrayPicture, el::kTray, el::kStatusField},
        {folder + el::kTrayPicture, el::kTray, el::kMessageField},
        {folder + el::kOpenPicture, {0, 0, 800, 600}, el::kList},
    };
    for (const auto& f : fields) {
        const Bitmap& b = Load(root, f.picture);
        ASSERT_TRUE(b.ok) << f.picture;
        int off = 0;
        for (int y = f.field.y; y < f.field.y + f.field.h; ++y) {
            for (int x = f.field.x; x < f.field.x + f.field.w; ++x) {
                const uint8_t* p = b.At(x - f.at.x, y - f.at.y);
                off += std::equal(p, p + 3, parchment) ? 0 : 1;
            }
        }
        EXPECT_EQ(off, 0) << f.picture << " field at " << f.field.x << "," << f.field.y;
    }
    // Every printable glyph leaves ink in its cell, the space none.
    for (char c = el::kFirstGlyph; c <= el::kLastGlyph; ++c) {
        const int i = c - el::kFirstGlyph;
        const int x0 = (i % el::kFontColumns) * el::kGlyphWidth;
        const int y0 = (i / el::kFontColumns) * el::kGlyphHeight;
        int ink = 0;
        for (int y = y0; y < y0 + el::kGlyphHeight; ++y) {
            for (int x = x0; x < x0 + el::kGlyphWidth; ++x) {
                const uint8_t* p = font.At(x, y);
                ink += std::equal(p, p + 3, parchment) ? 0 : 1;
            }
        }
        EXPECT_EQ(ink > 0, c != ' ') << "'" << c << "'";
    }
}

// ---- backdrops and screens ----

TEST(Islands, EightDistinctBackdrops) {
    REQUIRE_DATA();
    std::vector<const Bitmap*> islands;
    for (int i = 1; i <= 8; ++i) {
        islands.push_back(&Load(root, "data/levels/islands/island" + std::to_string(i) + ".bmp"));
        ASSERT_TRUE(islands.back()->ok);
    }
    for (size_t a = 0; a < islands.size(); ++a) {
        for (size_t b = a + 1; b < islands.size(); ++b) {
            // Compare the playfield only; the score panel is shared by design.
            int differ = 0, total = 0;
            for (int y = 0; y < 600; y += 3)
                for (int x = 172; x < 786; x += 3, ++total)
                    differ += !Same(islands[a]->At(x, y), islands[b]->At(x, y));
            EXPECT_GT(differ * 4, total) << "island" << a + 1 << " and island" << b + 1;
        }
    }
}

// A column of the sky from the top to the horizon, as the screen shows it: cut to
// 5-6-5 undithered it held 30 colours in steps of 8 levels (155 in the picture);
// dithered it shows 55, mixed so that the sky's gradient survives.
TEST(Islands, SkyColumnShowsManyShadesOnScreen) {
    REQUIRE_DATA();
    const Bitmap& island = Load(root, "data/levels/islands/island1.bmp");
    ASSERT_TRUE(island.ok);
    std::vector<uint16_t> shades;
    for (int y = 0; y < 280; ++y) shades.push_back(testbmp::To565(island.At(400, y)));
    std::sort(shades.begin(), shades.end());
    shades.erase(std::unique(shades.begin(), shades.end()), shades.end());
    EXPECT_GE(shades.size(), 50u);
}

TEST(Islands, GrassLeavesTheStripsAndTheCornerMonkeyInView) {
    REQUIRE_DATA();
    const Bitmap& g = Load(root, "data/levels/islands/herbe.bmp");
    ASSERT_TRUE(g.ok);
    const int top = 600 - g.height;  // drawn with its bottom on the screen's bottom
    auto clearShare = [&](int x0, int x1, int y0, int y1) {
        int clear = 0, total = 0;
        for (int y = std::max(y0, top); y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++total) clear += g.IsKey(x, y - top);
        return total ? static_cast<double>(clear) / total : 1.0;
    };
    EXPECT_GE(clearShare(80, 800, 537, 545), 0.7);  // upper strip
    EXPECT_GE(clearShare(80, 800, 563, 571), 0.6);  // lower strip
    EXPECT_GE(clearShare(0, 100, 525, 590), 0.8);   // corner monkey
}

TEST(GameOver, AnimationPicturesAreCropsOfTheBackgroundAtTheirSpot) {
    REQUIRE_DATA();
    const Bitmap& bg = Load(root, "data/go/gameover.bmp");
    ASSERT_TRUE(bg.ok);
    const Bitmap& first = Load(root, "data/go/go1.bmp");
    ASSERT_TRUE(first.ok);
    bool anyDiffers = false;
    for (int i = 1; i <= 6; ++i) {
        const Bitmap& go = Load(root, "data/go/go" + std::to_string(i) + ".bmp");
        ASSERT_TRUE(go.ok);
        // Any picture can follow any other, so all six share one size.
        EXPECT_EQ(go.width, first.width);
        EXPECT_EQ(go.height, first.height);
        int same = 0, total = 0;
        for (int y = 0; y < go.height; y += 2)
            for (int x = 0; x < go.width; x += 2, ++total)
                same += Same(go.At(x, y), bg.At(223 + x, 288 + y));
        EXPECT_GE(same * 2, total) << "go" << i << " does not line up with the background";
        anyDiffers = anyDiffers || std::memcmp(go.rgb.data(), first.rgb.data(), go.rgb.size()) != 0;
    }
    EXPECT_TRUE(anyDiffers) << "the six pictures are all the same";
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Runs a command and returns what it printed; rc gets its exit status.
std::string Capture(const std::string& command, int* rc) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        *rc = -1;
        return out;
    }
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    *rc = pclose(p);
    return out;
}

class OtherDecoder : public ::testing::TestWithParam<const char*> {};

// Another decoder (ImageMagick) reads the same pixels, the right way up: the
// files are ordinary BMPs, not just what the reader above expects.
TEST_P(OtherDecoder, ReadsTheSamePixels) {
    REQUIRE_DATA();
    const Bitmap& b = Load(root, GetParam());
    ASSERT_TRUE(b.ok) << b.error;
    int rc = 0;
    const std::string rgb =
        Capture("convert '" + root + "/" + GetParam() + "' -depth 8 rgb:- 2>/dev/null", &rc);
    ASSERT_EQ(rc, 0);
    ASSERT_EQ(rgb.size(), b.rgb.size());
    EXPECT_EQ(std::memcmp(rgb.data(), b.rgb.data(), rgb.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(SomePictures, OtherDecoder,
                         ::testing::Values("data/sprites/bigplanche.bmp",
                                           "data/levels/islands/island1.bmp",
                                           "data/sprites/vlefton.bmp",  // 21 wide: padded rows
                                           "resources/dialogintro.bmp"));

TEST(EndPicture, IsABaselineJpegThatDecodesAt800x600) {
    REQUIRE_DATA();
    const std::string path = root + "/data/general/ENGLISH/end.jpg";
    const std::vector<uint8_t> b = ReadAll(path);
    ASSERT_GE(b.size(), 4u);
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[1], 0xD8);
    // Frame markers: baseline (C0) and nothing progressive (C2).
    bool baseline = false, progressive = false;
    for (size_t i = 2; i + 3 < b.size();) {
        if (b[i] != 0xFF) break;
        const uint8_t m = b[i + 1];
        if (m == 0xDA) break;  // entropy-coded data follows
        baseline = baseline || m == 0xC0;
        progressive = progressive || m == 0xC2;
        i += 2 + ((b[i + 2] << 8) | b[i + 3]);
    }
    EXPECT_TRUE(baseline);
    EXPECT_FALSE(progressive);
    // A decoder other than ours reads it whole.
    int rc = 0;
    const std::string size = Capture("convert '" + path + "' -format '%w %h' info: 2>&1", &rc);
    ASSERT_EQ(rc, 0) << size;
    EXPECT_EQ(size, "800 600");
}

// The welcome picture has 256 colours: the palette must follow the picture, or the
// smooth sea under the island turns to speckles. Neighbouring pixels of the open sea
// stay close.
TEST(Resources, DialogPictureSeaIsSmooth) {
    REQUIRE_DATA();
    const Bitmap& dialog = Load(root, "resources/dialogintro.bmp");
    ASSERT_TRUE(dialog.ok) << dialog.error;
    double step = 0;
    int n = 0;
    for (int y = 62; y < 80; ++y)
        for (int x = 100; x < 155; ++x, ++n)
            for (int k = 0; k < 3; ++k)
                step += std::abs(dialog.At(x, y)[k] - dialog.At(x + 1, y)[k]);
    EXPECT_LT(step / n, 12.0);
}

TEST(Resources, IconsAndTheDialogPicture) {
    REQUIRE_DATA();
    const Bitmap& icon = Load(root, "resources/gameicon.bmp");
    ASSERT_TRUE(icon.ok) << icon.error;
    EXPECT_TRUE(icon.IsKey(0, 0));
    EXPECT_TRUE(icon.IsKey(63, 63));
    EXPECT_FALSE(icon.IsKey(32, 32));
    const Bitmap& dialog = Load(root, "resources/dialogintro.bmp");
    ASSERT_TRUE(dialog.ok) << dialog.error;
    EXPECT_EQ(dialog.bits, 8);
    EXPECT_EQ(dialog.paletteSize, 256);
    EXPECT_EQ(dialog.width, 160);
    EXPECT_EQ(dialog.height, 103);
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const std::string n = std::to_string(size);
        const std::vector<uint8_t> png =
            ReadAll(root + "/resources/icons/hicolor/" + n + "x" + n + "/apps/tazzlewick.png");
        ASSERT_GE(png.size(), 33u) << size;
        EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0) << size;
        auto be32 = [&](size_t at) {
            return (uint32_t{png[at]} << 24) | (uint32_t{png[at + 1]} << 16) |
                   (uint32_t{png[at + 2]} << 8) | png[at + 3];
        };
        EXPECT_EQ(be32(16), static_cast<uint32_t>(size));  // IHDR width
        EXPECT_EQ(be32(20), static_cast<uint32_t>(size));  // IHDR height
        EXPECT_EQ(png[25], 6) << "icon " << size << " has no alpha channel";
    }
}

}  // namespace
