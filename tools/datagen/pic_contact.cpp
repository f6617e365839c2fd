// The review sheet review/contactsheet.png: a mock-up of a frame of play built
// from the generated pictures at their draw positions, then every picture
// written, labelled with its path.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "game/level/brickcatalog.h"
#include "game/toolkit/digitglyphs.h"
#include "tools/datagen/pic_style.h"

namespace pic {
namespace {

// Copies a source rectangle like the game's two blits: keyed skips pure blue.
void Blit(Image& dst, const Image& src, int sx, int sy, int sw, int sh, int dx, int dy,
          bool keyed) {
    // Clipping is done pixel by pixel, so a rectangle that runs over an edge of either image is
    // cut there and nothing outside is read or written; the strips in PlayMockup run past x 800
    // and rely on it.
    for (int j = 0; j < sh; ++j) {
        for (int i = 0; i < sw; ++i) {
            int x = sx + i, y = sy + j, tx = dx + i, ty = dy + j;
            if (x < 0 || y < 0 || x >= src.width || y >= src.height) continue;
            if (tx < 0 || ty < 0 || tx >= dst.width || ty >= dst.height) continue;
            const uint8_t* p = src.At(x, y);
            // All three channels must match, so a blue one step off the key is copied.
            if (keyed && p[0] == kKeyR && p[1] == kKeyG && p[2] == kKeyB) continue;
            std::memcpy(dst.At(tx, ty), p, 3);
        }
    }
}

// A frame of play, drawn in the game's order with its positions.
Image PlayMockup(const std::map<std::string, const Image*>& by) {
    // Gives null for a name not in the map; apart from the island and the sheet, a missing picture
    // is just left out of the frame.
    auto get = [&](const std::string& n) -> const Image* {
        auto it = by.find(n);
        return it == by.end() ? nullptr : it->second;
    };
    const Image* island = get("data/levels/islands/island1.bmp");
    const Image* sheet = get("data/sprites/bigplanche.bmp");
    if (!island || !sheet) return Image(800, 600);
    // Drawn on a copy, because the map points at the pictures that become thumbnails later.
    Image f = *island;
    // Shells and a shot.
    Blit(f, *sheet, 28, 258, 14, 14, 300, 440, true);
    Blit(f, *sheet, 163, 213, 9, 8, 420, 300, true);
    // Strips.
    for (int off = 0; off < 800; off += 87) {
        // The two rows step opposite ways: at off 87 the upper piece starts at x 117 and the lower
        // one at 763.
        int a = 30;
        int ux = a + off, lx = 880 - off - a;
        for (auto [x, y] : {std::pair{ux, 537}, std::pair{lx, 563}}) {
            // A piece starting left of x 80 loses that part from its source too: x 30 reads from
            // 206 for 37 pixels and covers 80 to 117, where the next piece begins.
            if (x < 80)
                Blit(f, *sheet, 236 - x, 175, 87 - (80 - x), 8, 80, y, true);
            else
                Blit(f, *sheet, 156, 175, 87, 8, x, y, true);
        }
    }
    if (const Image* m = get("data/sprites/singeA.bmp"))
        Blit(f, *m, 200, 80, 100, 75, 0, 525, true);
    if (const Image* g = get("data/levels/islands/herbe.bmp")) {
        Blit(f, *g, 0, 0, g->width, g->height, 0, 600 - g->height, true);
    }
    const int batX = 420;
    if (const Image* b = get("data/sprites/batteur.bmp"))
        Blit(f, *b, 71 * 3, 0, 71, 80, batX, 465, true);
    if (const Image* b = get("data/sprites/batteM.bmp"))
        Blit(f, *b, 64 * 3, 0, 64, 32, batX, 464, true);
    if (const Image* w = get("data/sprites/win.bmp")) Blit(f, *w, 77 * 2, 0, 77, 75, 54, 98, true);
    if (const Image* b = get("data/sprites/balle.bmp"))
        Blit(f, *b, 0, 0, 20, 20, batX + 30, 453, true);
    if (const Image* b = get("data/sprites/balle.bmp")) Blit(f, *b, 40, 0, 20, 20, 520, 330, true);
    if (const Image* e = get("data/sprites/evilball.bmp"))
        Blit(f, *e, 0, 0, 27, 26, 300, 360, true);
    // Bricks: every type, with the damage rising down the rows.
    for (int row = 0; row < 5; ++row) {
        const Image* s = get("data/levels/bricks/planche" + std::to_string(row + 1) + ".bmp");
        if (!s) continue;
        // Fifteen columns 40 apart put the last one at x 738, short of the right wall at 786.
        for (int t = 0; t < bricks::kTypeCount && t < 15; ++t) {
            // Each row starts three types further on, and the remainder wraps past the last type.
            int tt = (t + row * 3) % bricks::kTypeCount;
            Blit(f, *s, bricks::CellLeft(tt), bricks::CellTop(tt), bricks::kCellWidth,
                 bricks::kCellHeight, 178 + t * 40, 40 + row * 20, true);
        }
    }
    // Fruit, items, a plate, an explosion and the HUD digits.
    Blit(f, *sheet, 31, 0, 31, 45, 250, 250, true);
    Blit(f, *sheet, 155, 0, 26, 29, 640, 230, true);
    Blit(f, *sheet, 0, 135, 31, 31, 700, 300, true);
    Blit(f, *sheet, 155, 87, 27, 28, 560, 380, true);
    Blit(f, *sheet, 290, 0, 36, 21, 380, 220, true);
    Blit(f, *sheet, 326, 105, 36, 21, 470, 400, true);
    Blit(f, *sheet, 362, 308, 122, 28, 174, 572, true);
    if (const Image* e = get("data/sprites/explosion.bmp"))
        Blit(f, *e, 64, 0, 64, 48, 330, 120, true);
    const int values[] = {12345, 3, 187, 1};
    const int tops[] = {213, 300, 389, 480};
    for (int i = 0; i < 4; ++i) {
        // Digits go from the last to the first, each moving right back by its own width, so the
        // number ends at x 126 whatever its length. The exit test follows the drawing, so a 0
        // would still get its digit.
        int right = 126;
        for (int v = values[i];; v /= 10) {
            const DigitGlyph& g = kDigitStrip[v % 10];
            right -= g.x2 - g.x1;
            Blit(f, *sheet, g.x1 + kStripX, kStripTop, g.x2 - g.x1, kStripBottom - kStripTop, right,
                 tops[i], true);
            if (v < 10) break;
        }
    }
    return f;
}

}  // namespace

void GenerateContactSheet(Output& out) {
    std::vector<Written> all = out.Take();
    std::map<std::string, const Image*> by;
    // These pointers lead into all, which must not grow or be reordered while the map is in use.
    for (const Written& w : all) by[w.name] = &w.image;

    const int cols = 5, cellW = 200, cellH = 176, thumbW = 190, thumbH = 150;
    // The mock-up covers y 30 to 630, which leaves 30 pixels above the first row.
    const int top = 660;
    // Rounds up, so 11 pictures take 3 rows and none take 0.
    const int rows = (static_cast<int>(all.size()) + cols - 1) / cols;
    const int width = cols * cellW, height = top + rows * cellH + 10;
    Canvas c(width, height);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, width, height);
    SetHex(cr, 0x3A3F44);
    cairo_fill(cr);

    // The mock-up of play, full size.
    cairo_surface_t* mock = ToSurface(PlayMockup(by));
    cairo_set_source_surface(cr, mock, 10, 30);
    cairo_paint(cr);
    // The context holds its own reference to its source, so ours can be dropped here.
    cairo_surface_destroy(mock);
    Text(cr, "A frame of play composed from the pictures below", 10, 20, 14, Align::Left, 0xFFFFFF,
         0, 0, true);

    for (size_t i = 0; i < all.size(); ++i) {
        const Image& img = all[i].image;
        const int cx = static_cast<int>(i % cols) * cellW,
                  cy = top + static_cast<int>(i / cols) * cellH;
        // The 1.0 keeps small pictures from being enlarged; an 800 x 600 one gets 0.2375 from its
        // width and shows as 190 x 142.5.
        double scale = std::min({1.0, static_cast<double>(thumbW) / img.width,
                                 static_cast<double>(thumbH) / img.height});
        double tw = img.width * scale, th = img.height * scale;
        cairo_surface_t* s = ToSurface(img);
        cairo_save(cr);
        cairo_translate(cr, cx + (cellW - tw) / 2, cy + 4 + (thumbH - th) / 2);
        cairo_scale(cr, scale, scale);
        // Set after the translate and scale, since cairo fixes a source to the coordinates in
        // force at that moment; the filter belongs to this source and so comes after it.
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(s);
        std::string label = all[i].name;
        size_t slash = label.rfind('/');
        std::string file = slash == std::string::npos ? label : label.substr(slash + 1);
        std::string dir = slash == std::string::npos ? "" : label.substr(0, slash);
        TextFit(cr, file + "  " + std::to_string(img.width) + "x" + std::to_string(img.height),
                cx + cellW / 2.0, cy + thumbH + 16, 11, cellW - 8, 0xFFFFFF, 0, 0);
        // This line sits 178 below the row's top, just above the next row's picture area at 180;
        // under the last row, the 10 spare pixels in height make room for it.
        TextFit(cr, dir, cx + cellW / 2.0, cy + thumbH + 28, 9, cellW - 8, 0xB8C0C8, 0, 0);
    }
    const std::string rel = "review/contactsheet.png";
    if (!WritePng(out.Path(rel), c.surface())) out.Fail("cannot write " + out.Path(rel));
}

}  // namespace pic
