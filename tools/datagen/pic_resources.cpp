// The executable's resources: the window icon (a keyed BMP and the icon-theme
// PNG sizes) and the welcome dialog's 256-colour picture.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/datagen/pic_style.h"

namespace pic {
namespace {

// The monkey's face on a round sea-blue badge with a sun-gold rim.
void DrawIcon(cairo_t* cr, double size) {
    // The badge is laid out in a 64 x 64 space and scaled, so no number below depends on the
    // output size. At 16 pixels s is 0.25 and the 3-unit rim comes out 0.75 pixels wide.
    const double s = size / 64.0;
    cairo_save(cr);
    cairo_scale(cr, s, s);
    Ellipse(cr, 32, 32, 30.5, 30.5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 2, 0, 62);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.5, 0.85, 0.98);
    cairo_pattern_add_color_stop_rgb(g, 0.55, 0.2, 0.72, 0.8);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.85, 0.6);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetHex(cr, kGold);
    cairo_set_line_width(cr, 3);
    // Both strokes follow the circle filled above, so the path has to be kept until the last one.
    // The 1-unit ink line splits the 3-unit gold, leaving 1 unit of gold on either side.
    cairo_stroke_preserve(cr);
    SetHex(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    MonkeyPose p;
    p.mouthOpen = true;
    DrawMonkeyHead(cr, 32, 34, 17, p);
    cairo_restore(cr);
}

void Icons(Output& out) {
    {
        Canvas c(64, 64);
        DrawIcon(c.cr(), 64);
        out.Bmp("resources/gameicon.bmp", c.Keyed());
    }
    for (int size : {16, 32, 48, 64, 128, 256}) {
        Canvas c(size, size);
        DrawIcon(c.cr(), size);
        const std::string n = std::to_string(size);
        const std::string rel = "resources/icons/hicolor/" + n + "x" + n + "/apps/tazzlewick.png";
        if (!WritePng(out.Path(rel), c.surface())) out.Fail("cannot write " + out.Path(rel));
        out.Record(rel, c.Keyed());
    }
}

// A palette made for the picture: median cut over its pixels. A fixed colour cube
// leaves the smooth sky and sea of so small a picture a mess of dither noise.
std::vector<uint32_t> DialogPalette(const Image& img, int w, int h) {
    std::vector<std::array<uint8_t, 3>> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.push_back({img.At(x, y)[0], img.At(x, y)[1], img.At(x, y)[2]});
    // A half-open range of px. The boxes cover px without overlap and, unless the picture has no
    // pixels, none is empty, so the n divided by further down is not 0.
    struct Box {
        size_t begin, end;
    };
    // Returns the widest spread of a channel in the box and stores which channel it was. With red
    // 10 to 50, green 20 to 200 and blue 0 to 90 it returns 180 and channel 1.
    auto extent = [&](const Box& b, int* channel) {
        int best = -1;
        for (int k = 0; k < 3; ++k) {
            uint8_t lo = 255, hi = 0;
            for (size_t i = b.begin; i < b.end; ++i) {
                lo = std::min(lo, px[i][k]);
                hi = std::max(hi, px[i][k]);
            }
            if (hi - lo > best) {
                best = hi - lo;
                *channel = k;
            }
        }
        return best;
    };
    std::vector<Box> boxes{{0, px.size()}};
    while (boxes.size() < 256) {
        // Split the box with the widest spread of one channel at its median.
        int bestBox = -1, bestExtent = 0, bestChannel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            int channel = 0;
            const int e = boxes[i].end - boxes[i].begin > 1 ? extent(boxes[i], &channel) : 0;
            // Starting from 0 with a strict comparison means a box of one pixel or one flat colour
            // is never picked. When only such boxes are left, bestBox stays -1 and splitting ends
            // early.
            if (e > bestExtent) {
                bestExtent = e;
                bestBox = static_cast<int>(i);
                bestChannel = channel;
            }
        }
        if (bestBox < 0) break;
        // A copy, because the box's slot is overwritten before b.end is used for the second half.
        Box b = boxes[static_cast<size_t>(bestBox)];
        std::stable_sort(
            px.begin() + static_cast<std::ptrdiff_t>(b.begin),
            px.begin() + static_cast<std::ptrdiff_t>(b.end),
            [&](const auto& l, const auto& r) { return l[bestChannel] < r[bestChannel]; });
        // The chosen box has at least two pixels, so both halves get some: 5 pixels from 10 on
        // split at 12 into 2 and 3. The cut goes by count, so pixels of equal value can land on
        // both sides.
        const size_t mid = b.begin + (b.end - b.begin) / 2;
        boxes[static_cast<size_t>(bestBox)] = {b.begin, mid};
        boxes.push_back({mid, b.end});
    }
    std::vector<uint32_t> pal;
    for (const Box& b : boxes) {
        // The box's colour is its mean, rounded to nearest by adding n / 2: values 10 and 11 sum
        // to 21, and (21 + 1) / 2 gives 11.
        uint64_t sum[3] = {0, 0, 0};
        for (size_t i = b.begin; i < b.end; ++i)
            for (int k = 0; k < 3; ++k) sum[k] += px[i][k];
        const uint64_t n = b.end - b.begin;
        pal.push_back(static_cast<uint32_t>((sum[0] + n / 2) / n) << 16 |
                      static_cast<uint32_t>((sum[1] + n / 2) / n) << 8 |
                      static_cast<uint32_t>((sum[2] + n / 2) / n));
    }
    while (pal.size() < 256) pal.push_back(0);
    return pal;
}

int Nearest(const std::vector<uint32_t>& pal, int r, int g, int b) {
    int best = 0;
    long bestD = -1;
    for (size_t i = 0; i < pal.size(); ++i) {
        int pr = (pal[i] >> 16) & 255, pg = (pal[i] >> 8) & 255, pb = pal[i] & 255;
        // Weighted squared distance, green counting most: being 10 off costs 400 in green, 300 in
        // red and 200 in blue. On a tie the lower index wins.
        long d = 3L * (pr - r) * (pr - r) + 4L * (pg - g) * (pg - g) + 2L * (pb - b) * (pb - b);
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void DialogPicture(Output& out) {
    const int w = 160, h = 103;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    DrawSeascape(cr, 0, 0, w, h, 1);
    WoodBoard(cr, 6, 6, 148, 30, kWoodDark, 9001, 8);
    Text(cr, "TAZZLEWICK", 80, 27, 17, Align::Centre, kGold, kInk, 2.5, true, true);
    MonkeyPose p;
    p.mouthOpen = true;
    p.armRight = 2.5;
    DrawMonkey(cr, 40, 74, 8.5, p);
    Image img = c.FullColour();  // the dialog shows it in its own colours

    // Floyd-Steinberg error diffusion onto the picture's own palette.
    const std::vector<uint32_t> pal = DialogPalette(img, w, h);
    std::vector<std::array<float, 3>> work(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) work[static_cast<size_t>(y) * w + x][k] = img.At(x, y)[k];
    std::vector<uint8_t> index(static_cast<size_t>(w) * h);
    Image shown(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto& px = work[static_cast<size_t>(y) * w + x];
            // Spread error can push a value out of range. The error below is taken from the
            // clamped value, so the excess is dropped: 262.4 becomes 255, and a palette value of
            // 250 passes on 5, not 12.
            int r = std::clamp(static_cast<int>(std::lround(px[0])), 0, 255);
            int g = std::clamp(static_cast<int>(std::lround(px[1])), 0, 255);
            int b = std::clamp(static_cast<int>(std::lround(px[2])), 0, 255);
            int i = Nearest(pal, r, g, b);
            index[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(i);
            const int q[3] = {static_cast<int>((pal[i] >> 16) & 255),
                              static_cast<int>((pal[i] >> 8) & 255),
                              static_cast<int>(pal[i] & 255)};
            for (int k = 0; k < 3; ++k) shown.At(x, y)[k] = static_cast<uint8_t>(q[k]);
            const float err[3] = {static_cast<float>(r - q[0]), static_cast<float>(g - q[1]),
                                  static_cast<float>(b - q[2])};
            // Shares that would fall off the left, right or bottom edge are dropped. No test for
            // the top is needed, as dy is never negative.
            auto spread = [&](int dx, int dy, float f) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || nx >= w || ny >= h) return;
                for (int k = 0; k < 3; ++k) work[static_cast<size_t>(ny) * w + nx][k] += err[k] * f;
            };
            // The four shares add up to 1 and go only to pixels not yet visited, which is why the
            // loops must run left to right and top to bottom. An error of 16 hands out 7, 3, 5 and
            // 1.
            spread(1, 0, 7 / 16.f);
            spread(-1, 1, 3 / 16.f);
            spread(0, 1, 5 / 16.f);
            spread(1, 1, 1 / 16.f);
        }
    }
    const std::string rel = "resources/dialogintro.bmp";
    if (!WriteBmp8(out.Path(rel), w, h, pal, index)) out.Fail("cannot write " + out.Path(rel));
    out.Record(rel, shown);
}

}  // namespace

void GenerateResourcePictures(Output& out) {
    Icons(out);
    DialogPicture(out);
}

}  // namespace pic
