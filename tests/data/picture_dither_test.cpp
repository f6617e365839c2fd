// The generator's pictures come out in colours the 16-bit frame holds exactly, and
// their smooth skies stay smooth on screen: dithered, the average of every 8 x 8
// square of the frame is the drawn colour, where cutting the drawn colours to 5-6-5
// was off by up to 7 levels and the sky showed in bands.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/datagen/pic_canvas.h"
#include "tools/datagen/pic_style.h"

namespace {

// A channel as the frame shows it: its top bits kept, widened again by repeating them.
int OnScreen(int v, int bits) {
    const int k = v >> (8 - bits);
    return (k << (8 - bits)) | (k >> (2 * bits - 8));
}
int OnScreen(const uint8_t* p, int channel) {
    return OnScreen(p[channel], channel == 1 ? 6 : 5);
}

// The largest gap between the drawn picture and the screen, averaged over 8 x 8
// squares, across the rows given.
double WorstSquareError(const pic::Image& drawn, const pic::Image& shown, int rows) {
    double worst = 0.0;
    for (int y = 0; y + 8 <= rows; y += 8) {
        for (int x = 0; x + 8 <= drawn.width; x += 8) {
            for (int c = 0; c < 3; ++c) {
                double want = 0.0, got = 0.0;
                for (int j = 0; j < 8; ++j) {
                    for (int i = 0; i < 8; ++i) {
                        want += drawn.At(x + i, y + j)[c];
                        got += OnScreen(shown.At(x + i, y + j), c);
                    }
                }
                worst = std::max(worst, std::fabs(want - got) / 64.0);
            }
        }
    }
    return worst;
}

TEST(PictureDither, SkiesKeepTheirShadesOnScreen) {
    // The sea and sky of the islands, the menus and the end picture.
    for (int variant : {1, 3, 5, 8}) {
        pic::Canvas c(800, 600);
        pic::DrawSeascape(c.cr(), 0, 0, 800, 600, variant);
        const pic::Image drawn = c.FullColour();
        const pic::Image shown = c.Opaque();
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 800; ++x) {
                for (int ch = 0; ch < 3; ++ch) {
                    ASSERT_EQ(OnScreen(shown.At(x, y), ch), shown.At(x, y)[ch])
                        << "variant " << variant << " (" << x << ", " << y << ")";
                }
            }
        }
        // The sky and the sea above the beach.
        EXPECT_GT(WorstSquareError(drawn, drawn, 440), 4.0) << "variant " << variant;
        EXPECT_LT(WorstSquareError(drawn, shown, 440), 1.0) << "variant " << variant;
    }
}

// Decoded by another program (ImageMagick), as 8-bit RGB; an empty picture on failure.
pic::Image DecodeJpeg(const std::string& path) {
    pic::Image img(800, 600);
    FILE* p = popen(("convert '" + path + "' -depth 8 rgb:- 2>/dev/null").c_str(), "r");
    if (p == nullptr) return {};
    const size_t got = std::fread(img.rgb.data(), 1, img.rgb.size(), p);
    if (pclose(p) != 0 || got != img.rgb.size()) return {};
    return img;
}

// The end picture is a JPEG, which holds no colour exactly; its levels are written at
// their middles so that its coding errors keep them. Its sky then stays within 3
// levels of the drawn one on screen; the drawn colours coded as they are were off by
// more than 5 once cut to 5-6-5.
TEST(PictureDither, TheJpegSkyKeepsItsShadesOnScreen) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() /
                         ("tazzle-dither-" + std::to_string(reinterpret_cast<uintptr_t>(&dir)));
    pic::Canvas c(800, 600);
    pic::DrawSeascape(c.cr(), 0, 0, 800, 600, 3);
    const pic::Image drawn = c.FullColour();
    pic::Output out(dir.string());
    ASSERT_TRUE(out.Jpeg("dithered.jpg", c.Opaque(), 92));
    ASSERT_TRUE(pic::WriteJpeg((dir / "plain.jpg").string(), drawn, 92));
    const pic::Image dithered = DecodeJpeg((dir / "dithered.jpg").string());
    const pic::Image plain = DecodeJpeg((dir / "plain.jpg").string());
    fs::remove_all(dir);
    ASSERT_EQ(dithered.width, 800);
    ASSERT_EQ(plain.width, 800);
    EXPECT_GT(WorstSquareError(drawn, plain, 160), 5.0);
    EXPECT_LT(WorstSquareError(drawn, dithered, 160), 3.0);
}

// Pure blue stays the key, a colour already on screen stays as it is, and nothing
// visible is dithered onto the key, in 5-6-5 or 5-5-5.
TEST(PictureDither, KeyedPicturesKeepTheKeyAndOnlyTheKey) {
    pic::Canvas c(64, 64);
    cairo_t* cr = c.cr();
    // A ramp of blues right up to pure blue, opaque over the top half.
    for (int x = 0; x < 64; ++x) {
        cairo_set_source_rgb(cr, x / 630.0, x / 630.0, 0.9 + x / 630.0);
        cairo_rectangle(cr, x, 0, 1, 32);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 247 / 255.0, 231 / 255.0, 189 / 255.0);
    cairo_rectangle(cr, 0, 40, 64, 8);
    cairo_fill(cr);
    const pic::Image keyed = c.Keyed();
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const uint8_t* p = keyed.At(x, y);
            const bool key = p[0] == 0 && p[1] == 0 && p[2] == 255;
            const bool drawn = y < 32 || (y >= 40 && y < 48);
            EXPECT_EQ(key, !drawn) << "(" << x << ", " << y << ")";
            if (drawn) {
                EXPECT_FALSE(p[0] <= 7 && p[1] <= 7 && p[2] >= 248) << "(" << x << ", " << y << ")";
            }
            if (y >= 40 && y < 48) {
                EXPECT_EQ(p[0], 247);
                EXPECT_EQ(p[1], 231);
                EXPECT_EQ(p[2], 189);
            }
        }
    }
}

}  // namespace
