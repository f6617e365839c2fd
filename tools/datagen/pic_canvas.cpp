/*
 * Drawing goes through a Cairo context onto a premultiplied ARGB surface, which Canvas then turns
 * into a plain RGB Image in one of three ways: full colour, screen colours, or screen colours with
 * a key for transparency. The BMP writers build the whole file in memory before it touches the
 * disk, while PNG goes straight from a Cairo surface. Output puts its root in front of relative
 * names, writes the picture and remembers it under a mutex until Take hands the list over. The
 * drawing helpers work on a caller's cairo_t and mostly follow Cairo's pattern of building a path
 * first and painting it afterwards.
 */
#include "tools/datagen/pic_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace pic {

// The context is created from surface_, so surface_ must stay declared before cr_ in the class:
// members are initialised in declaration order, not in the order of this list.
Canvas::Canvas(int w, int h)
    : width_(w),
      height_(h),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

// The context holds its own reference to the surface, so both must be released before the pixel
// memory can go.
Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

namespace {

// Cairo stores native-endian 32-bit premultiplied ARGB.
void ReadPixel(const unsigned char* row, int x, uint32_t& a, uint32_t& r, uint32_t& g,
               uint32_t& b) {
    // Copying through memcpy avoids an aliased or misaligned read. For example v = 0x80800000
    // gives a = 128, r = 128, g = 0, b = 0: full red at about half opacity, already multiplied by
    // its alpha.
    uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    a = v >> 24;
    r = (v >> 16) & 0xFF;
    g = (v >> 8) & 0xFF;
    b = v & 0xFF;
}

}  // namespace

Image Canvas::FullColour() const {
    // Cairo may still hold pending drawing, so it must be flushed before the pixels are read
    // directly.
    cairo_surface_flush(surface_);
    Image img(width_, height_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            uint32_t a, r, g, b;
            // Rows are stepped by the stride, which Cairo chooses and which need not equal 4 *
            // width. The cast makes the offset a size_t product, so a large picture does not
            // overflow int.
            ReadPixel(data + static_cast<size_t>(y) * stride, x, a, r, g, b);
            uint8_t* px = img.At(x, y);
            px[0] = static_cast<uint8_t>(r);  // premultiplied = composed over black
            px[1] = static_cast<uint8_t>(g);
            px[2] = static_cast<uint8_t>(b);
        }
    }
    return img;
}

Image Canvas::Opaque() const {
    Image img = FullColour();
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            uint8_t* px = img.At(x, y);
            // The order matters: AvoidKey expects a colour that is already in screen form. The
            // position is passed along because the dither depends on it.
            ToScreenColour(px, x, y);
            AvoidKey(px);
        }
    }
    return img;
}

Image Canvas::Keyed() const {
    cairo_surface_flush(surface_);
    Image img(width_, height_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            uint32_t a, r, g, b;
            ReadPixel(data + static_cast<size_t>(y) * stride, x, a, r, g, b);
            uint8_t* px = img.At(x, y);
            // The threshold also guarantees that the divisions below never see a zero alpha.
            if (a >= 128) {
                // Undoes the premultiplication, with a / 2 added to round to nearest. With a = 128
                // and r = 64 this is (16320 + 64) / 128 = 128. The clamp only acts if a channel is
                // larger than its alpha.
                px[0] = static_cast<uint8_t>(std::min<uint32_t>(255, (r * 255 + a / 2) / a));
                px[1] = static_cast<uint8_t>(std::min<uint32_t>(255, (g * 255 + a / 2) / a));
                px[2] = static_cast<uint8_t>(std::min<uint32_t>(255, (b * 255 + a / 2) / a));
                ToScreenColour(px, x, y);
                AvoidKey(px);
            } else {
                // The key is stored as it is, without dithering or AvoidKey, so that it stays
                // exact. Visible pixels have been moved off it above, which lets a reader tell the
                // two apart.
                px[0] = kKeyR;
                px[1] = kKeyG;
                px[2] = kKeyB;
            }
        }
    }
    return img;
}

// The rectangle may reach outside the source: pixels there are skipped and stay black, because a
// new Image is zero-filled. With x = -2, output columns 0 and 1 are black and column 2 takes
// source column 0.
Image Crop(const Image& src, int x, int y, int w, int h) {
    Image out(w, h);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            int sx = x + i, sy = y + j;
            if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) continue;
            std::memcpy(out.At(i, j), src.At(sx, sy), 3);
        }
    }
    return out;
}

// The pixels are copied, so img need not outlive the result. The caller owns the surface and must
// release it with cairo_surface_destroy.
cairo_surface_t* ToSurface(const Image& img) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, img.width, img.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* px = img.At(x, y);
            uint32_t v = 0xFF000000u | (uint32_t{px[0]} << 16) | (uint32_t{px[1]} << 8) | px[2];
            std::memcpy(data + static_cast<size_t>(y) * stride + 4 * x, &v, 4);
        }
    }
    // Tells Cairo that the pixels were changed behind its back, so that it drops anything it has
    // cached about them.
    cairo_surface_mark_dirty(s);
    return s;
}

// The error_code overload reports trouble through ec instead of throwing, and folders that already
// exist do not count as a failure.
bool MakeParent(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return !ec;
}

namespace {

// Appends the low 16 bits, low byte first, whatever the byte order of the host. Put32 builds on
// it, so 0x12345678 comes out as 78 56 34 12.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!MakeParent(path)) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

// File header and BITMAPINFOHEADER for a bottom-up BI_RGB picture.
void BmpHeaders(std::vector<uint8_t>& b, int w, int h, int bits, uint32_t paletteBytes,
                uint32_t imageBytes) {
    // The pixels start after the 14-byte file header, the 40-byte info header and the palette: at
    // 54 for 24-bit pictures and at 1078 for 8-bit ones.
    uint32_t offset = 14 + 40 + paletteBytes;
    b.push_back('B');
    b.push_back('M');
    Put32(b, offset + imageBytes);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(w));
    // A positive height marks the rows as bottom-up, so both writers must emit the last row first.
    Put32(b, static_cast<uint32_t>(h));
    Put16(b, 1);
    Put16(b, static_cast<uint32_t>(bits));
    Put32(b, 0);  // BI_RGB
    Put32(b, imageBytes);
    Put32(b, 3780);  // 96 dpi
    Put32(b, 3780);
    Put32(b, bits == 8 ? 256 : 0);
    Put32(b, 0);
}

}  // namespace

bool WriteBmp24(const std::string& path, const Image& img) {
    // BMP rows are padded to a multiple of 4 bytes. A width of 10 needs 30 bytes and is rounded up
    // to 32, so two zero bytes follow each row.
    const int rowBytes = (img.width * 3 + 3) & ~3;
    std::vector<uint8_t> b;
    b.reserve(54 + static_cast<size_t>(rowBytes) * img.height);
    BmpHeaders(b, img.width, img.height, 24, 0, static_cast<uint32_t>(rowBytes * img.height));
    for (int y = img.height - 1; y >= 0; --y) {
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* px = img.At(x, y);
            // BMP stores blue first, the reverse of the order in Image.
            b.push_back(px[2]);
            b.push_back(px[1]);
            b.push_back(px[0]);
        }
        for (int p = img.width * 3; p < rowBytes; ++p) b.push_back(0);
    }
    return WriteAll(path, b);
}

bool WriteBmp8(const std::string& path, int w, int h, const std::vector<uint32_t>& palette,
               const std::vector<uint8_t>& index) {
    const int rowBytes = (w + 3) & ~3;
    std::vector<uint8_t> b;
    // The palette always takes 1024 bytes, 256 entries of 4 bytes, however many colours the caller
    // passes.
    BmpHeaders(b, w, h, 8, 1024, static_cast<uint32_t>(rowBytes * h));
    for (int i = 0; i < 256; ++i) {
        // Missing entries are filled with black and entries past 256 are ignored. Writing the low
        // byte first turns 0xRRGGBB into the B, G, R, 0 order of the file.
        uint32_t c = i < static_cast<int>(palette.size()) ? palette[i] : 0;
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(static_cast<uint8_t>(c >> 8));
        b.push_back(static_cast<uint8_t>(c >> 16));
        b.push_back(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        // index is read row by row from the top of the picture without padding, so it must hold at
        // least w * h entries.
        for (int x = 0; x < w; ++x) b.push_back(index[static_cast<size_t>(y) * w + x]);
        for (int p = w; p < rowBytes; ++p) b.push_back(0);
    }
    return WriteAll(path, b);
}

bool WritePng(const std::string& path, cairo_surface_t* surface) {
    if (!MakeParent(path)) return false;
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// The file is written without holding the mutex, so several threads can write at once. Fail and
// Record each take the lock themselves and must therefore not be called with it held. Only a
// picture that was really written is recorded.
bool Output::Bmp(const std::string& rel, const Image& img) {
    if (!WriteBmp24(Path(rel), img)) {
        Fail("cannot write " + Path(rel));
        return false;
    }
    Record(rel, img);
    return true;
}

bool Output::Jpeg(const std::string& rel, const Image& img, int quality) {
    // The level shift is for the file only, so it works on a copy; the record keeps the picture as
    // the caller gave it.
    Image file = img;
    ToLevelMiddles(file);
    if (!WriteJpeg(Path(rel), file, quality)) {
        Fail("cannot write " + Path(rel));
        return false;
    }
    Record(rel, img);
    return true;
}

// Stores a copy of the picture for Take and writes no file itself.
void Output::Record(const std::string& rel, const Image& img) {
    std::lock_guard<std::mutex> lock(mutex_);
    written_.push_back({rel, img});
}

std::vector<Written> Output::Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Written> out = std::move(written_);
    // A moved-from vector has no promised content, so it is emptied explicitly. A later Take then
    // returns only what was recorded since.
    written_.clear();
    // The families run side by side; sort so the sheet is the same on every run.
    std::sort(out.begin(), out.end(),
              [](const Written& a, const Written& b) { return a.name < b.name; });
    return out;
}

void Output::Fail(const std::string& what) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::fprintf(stderr, "pictures: %s\n", what.c_str());
    // Nothing sets this back to true, so a single failure marks the whole run.
    ok_ = false;
}

// ---- drawing helpers ----

void SetHex(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, alpha);
}

// Blends each channel separately, from a at t = 0 to b at t = 1, rounding to nearest: black and
// white at 0.5 give 0x808080. Keep t within 0..1, or a channel can leave its 8 bits and spill into
// its neighbours.
uint32_t Mix(uint32_t a, uint32_t b, double t) {
    auto ch = [&](int s) {
        double va = (a >> s) & 0xFF, vb = (b >> s) & 0xFF;
        return static_cast<uint32_t>(std::lround(va + (vb - va) * t)) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

// Up to 1 the colour is scaled towards black; above 1 the excess is the share of the way to white,
// which is reached at 2. For 0x804020, a factor of 0.5 gives 0x402010 and 1.25 gives 0xA07058.
uint32_t Shade(uint32_t rgb, double factor) {
    if (factor <= 1.0) return Mix(0x000000, rgb, factor);
    return Mix(rgb, 0xFFFFFF, std::min(1.0, factor - 1.0));
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so that the corners cannot overlap: a 10 by 30
    // box asked for r = 8 gets 5.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, Cairo would draw a line from the current point to the first arc. The
    // outline is only added to the path; the caller fills, strokes or clips it.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    auto stop = [&](double o, uint32_t c) {
        cairo_pattern_add_color_stop_rgb(p, o, ((c >> 16) & 0xFF) / 255.0,
                                         ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    };
    stop(0, top);
    stop(1, bottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context keeps its own reference to the pattern, so ours can go. The gradient stays the
    // current source, and the fill has used up the path.
    cairo_pattern_destroy(p);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring the matrix does not discard the path, so a later stroke has an even width instead
    // of being stretched with the circle. Both radii must be non-zero, because a zero scale puts
    // the context into an error state.
    cairo_restore(cr);
}

namespace {

void SelectFont(cairo_t* cr, double size, bool bold, bool serif) {
    cairo_select_font_face(cr, serif ? "DejaVu Serif" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

void PaintTextPath(cairo_t* cr, uint32_t fill, uint32_t outline, double outlineWidth) {
    // The stroke is centred on the glyph edge and the fill then covers its inner half, so a width
    // of 4 shows as 2 outside the letters. Round joins keep sharp corners from growing spikes.
    if (outlineWidth > 0) {
        SetHex(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    SetHex(cr, fill);
    cairo_fill(cr);
}

}  // namespace

void Text(cairo_t* cr, const std::string& s, double x, double y, double size, Align align,
          uint32_t fill, uint32_t outline, double outlineWidth, bool bold, bool serif) {
    cairo_save(cr);
    SelectFont(cr, size, bold, serif);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    double left = x;
    // Alignment uses the advance, which includes the side spacing, not the inked width. With an
    // advance of 40 and x = 100, the text starts at 80 when centred and at 60 when right-aligned.
    if (align == Align::Centre) left = x - e.x_advance / 2;
    if (align == Align::Right) left = x - e.x_advance;
    cairo_new_path(cr);
    cairo_move_to(cr, left, y);
    cairo_text_path(cr, s.c_str());
    PaintTextPath(cr, fill, outline, outlineWidth);
    cairo_restore(cr);
}

void TextInBox(cairo_t* cr, const std::string& s, double x, double y, double w, double h,
               uint32_t fill, uint32_t outline, double outlineWidth, bool serif) {
    cairo_save(cr);
    // The size of 100 is only a measuring size; the scale below replaces it.
    SelectFont(cr, 100, true, serif);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // An empty or blank string has no ink to measure and would lead to a division by zero, so
    // nothing is drawn.
    if (e.width <= 0 || e.height <= 0) {
        cairo_restore(cr);
        return;
    }
    double inset = outlineWidth / 2;
    // The inset keeps the outer half of the outline inside the box, so w and h must be larger than
    // outlineWidth. With w = 104, an outline of 4 and ink 200 wide, sx is 100 / 200 = 0.5. The two
    // axes scale independently, so letters may be stretched, and descenders count towards the
    // height.
    double sx = (w - 2 * inset) / e.width, sy = (h - 2 * inset) / e.height;
    cairo_translate(cr, x + inset, y + inset);
    cairo_scale(cr, sx, sy);
    cairo_new_path(cr);
    // Cancelling the bearings puts the top left corner of the ink, not the text origin, on the
    // corner of the inset box.
    cairo_move_to(cr, -e.x_bearing, -e.y_bearing);
    cairo_text_path(cr, s.c_str());
    // The path survives the restore but the scale does not, so the outline is painted with the
    // same width in both directions.
    cairo_restore(cr);
    cairo_save(cr);
    PaintTextPath(cr, fill, outline, outlineWidth);
    cairo_restore(cr);
}

void TextFit(cairo_t* cr, const std::string& s, double cx, double y, double size, double maxWidth,
             uint32_t fill, uint32_t outline, double outlineWidth, bool serif) {
    cairo_save(cr);
    SelectFont(cr, size, true, serif);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // Only shrinks, and only horizontally: ink 300 wide with a limit of 200 is squeezed to two
    // thirds while its height stays. The outline is not counted, so it adds half its width on each
    // side.
    double scale = e.width > maxWidth ? maxWidth / e.width : 1.0;
    cairo_translate(cr, cx, y);
    cairo_scale(cr, scale, 1.0);
    cairo_new_path(cr);
    cairo_move_to(cr, -(e.x_bearing + e.width / 2), 0);
    cairo_text_path(cr, s.c_str());
    cairo_restore(cr);
    cairo_save(cr);
    PaintTextPath(cr, fill, outline, outlineWidth);
    cairo_restore(cr);
}

void WoodBoard(cairo_t* cr, double x, double y, double w, double h, uint32_t base, uint32_t seed,
               double radius, bool horizontalGrain) {
    // The board depends only on the arguments and the order of the random draws. Adding, removing
    // or moving a draw changes the details that come after it.
    Rng rng(seed);
    cairo_save(cr);
    RoundedRect(cr, x, y, w, h, radius);
    // The clip confines grain and knots to the rounded board, and the path is kept because the
    // gradient fill below still needs it.
    cairo_clip_preserve(cr);
    if (horizontalGrain) {
        FillVertical(cr, y, y + h, Shade(base, 1.12), Shade(base, 0.82));
    } else {
        cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
        uint32_t a = Shade(base, 1.1), b = Shade(base, 0.85);
        cairo_pattern_add_color_stop_rgb(p, 0, ((a >> 16) & 255) / 255.0, ((a >> 8) & 255) / 255.0,
                                         (a & 255) / 255.0);
        cairo_pattern_add_color_stop_rgb(p, 1, ((b >> 16) & 255) / 255.0, ((b >> 8) & 255) / 255.0,
                                         (b & 255) / 255.0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // Grain: long wavy strokes in darker and lighter tones.
    double extent = horizontalGrain ? h : w;
    double length = horizontalGrain ? w : h;
    int lines = std::max(3, static_cast<int>(extent / 3.5));
    for (int i = 0; i < lines; ++i) {
        // Each stroke gets its own strip of the board and lands between 10% and 90% of it, so
        // strokes are irregular but do not bunch up. A board 70 across the grain gets 20 strips of
        // 3.5.
        double off = (i + rng.Uniform(0.1, 0.9)) * extent / lines;
        double amp = rng.Uniform(0.3, 1.6), freq = rng.Uniform(0.01, 0.05), ph = rng.Uniform(0, 6);
        bool dark = rng.Next() % 3 != 0;
        SetHex(cr, dark ? Shade(base, 0.68) : Shade(base, 1.25), dark ? 0.35 : 0.25);
        cairo_set_line_width(cr, rng.Uniform(0.5, 1.3));
        for (double t = 0; t <= length; t += 4) {
            // freq counts waves per unit of length, so one wave is 20 to 100 units long.
            double v = off + amp * std::sin(t * freq * 6.28 + ph);
            if (horizontalGrain) {
                if (t == 0)
                    cairo_move_to(cr, x + t, y + v);
                else
                    cairo_line_to(cr, x + t, y + v);
            } else {
                if (t == 0)
                    cairo_move_to(cr, x + v, y + t);
                else
                    cairo_line_to(cr, x + v, y + t);
            }
        }
        cairo_stroke(cr);
    }
    // A few knots.
    int knots = static_cast<int>(w * h / 9000) + 1;
    // The count grows with the area: a 300 by 60 board gets 18000 / 9000 + 1 = 3 knots, and a tiny
    // one still gets one.
    for (int k = 0; k < knots; ++k) {
        double kx = x + rng.Uniform(0.1, 0.9) * w, ky = y + rng.Uniform(0.15, 0.85) * h;
        double kr = rng.Uniform(1.5, 3.5);
        // Knots are stretched along the grain, whichever way it runs.
        Ellipse(cr, kx, ky, kr * (horizontalGrain ? 2.2 : 1), kr * (horizontalGrain ? 1 : 2.2));
        SetHex(cr, Shade(base, 0.55), 0.5);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
    // Drops the clip, so the edge strokes are not cut by it.
    cairo_restore(cr);
    // Bevel: light top-left, dark bottom-right.
    cairo_save(cr);
    cairo_set_line_width(cr, 1.5);
    // The inset of 0.75 is half the line width, which keeps the dark outline within the board. It
    // runs all the way round; the light line that follows lies just inside the top edge and stops
    // short of the corners.
    RoundedRect(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, radius);
    SetHex(cr, Shade(base, 0.45));
    cairo_stroke(cr);
    cairo_move_to(cr, x + radius + 1, y + 2.2);
    cairo_line_to(cr, x + w - radius - 1, y + 2.2);
    SetHex(cr, Shade(base, 1.35), 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void CarvedInset(cairo_t* cr, double x, double y, double w, double h, double r, uint32_t base) {
    cairo_save(cr);
    RoundedRect(cr, x, y, w, h, r);
    // The darker tone at the top looks like the shadow of the upper rim, which makes the area seem
    // sunk.
    FillVertical(cr, y, y + h, Shade(base, 0.55), Shade(base, 0.72));
    RoundedRect(cr, x + 0.5, y + 0.5, w - 1, h - 1, r);
    SetHex(cr, Shade(base, 0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // This light line covers the one unit just below the box, so the caller should leave room for
    // it.
    cairo_move_to(cr, x + r, y + h + 0.5);
    cairo_line_to(cr, x + w - r, y + h + 0.5);
    SetHex(cr, Shade(base, 1.3), 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void PalmTree(cairo_t* cr, double x, double y, double h, double lean, uint32_t leaf, uint32_t trunk,
              uint32_t seed) {
    Rng rng(seed);
    cairo_save(cr);
    // Trunk: a curved tapering band made of rings.
    double topX = x + lean * h * 0.45, topY = y - h;
    int rings = static_cast<int>(h / 7) + 4;
    // Runs from the crown down to the foot, so each lower ring overlaps the one above it.
    for (int i = rings; i >= 0; --i) {
        double t = static_cast<double>(i) / rings;
        // The sideways shift grows with the square of the height, so the trunk leaves the ground
        // upright and bends more towards the crown.
        double cx = x + (topX - x) * t * t, cy = y + (topY - y) * t;
        // For h = 100 the half-width falls from 7.5 at the foot to 4.8 at the crown.
        double rw = h * 0.06 * (1.0 - 0.45 * t) + 1.5;
        Ellipse(cr, cx, cy, rw, h * 0.03 + 1.2);
        SetHex(cr, (i % 2) ? trunk : Shade(trunk, 0.8));
        cairo_fill_preserve(cr);
        SetHex(cr, Shade(trunk, 0.55), 0.6);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    // Fronds: arcs of leaflets from the crown.
    int fronds = 7;
    for (int f = 0; f < fronds; ++f) {
        // y grows downwards, so -M_PI / 2 points straight up. The middle frond starts there and
        // the outer ones lie 1.65 radians to either side, a little past horizontal, before the
        // jitter and the lean are added.
        double ang =
            -M_PI / 2 + (f - (fronds - 1) / 2.0) * 0.55 + rng.Uniform(-0.12, 0.12) + lean * 0.3;
        double len = h * rng.Uniform(0.42, 0.55);
        // Fronds that point sideways hang lower than the upright ones: the factor runs from 0.9 to
        // 1.15.
        double droop = 0.9 + 0.25 * std::fabs(std::cos(ang));
        double ex = topX + std::cos(ang) * len,
               ey = topY + std::sin(ang) * len * 0.5 + len * 0.35 * droop;
        double mx = topX + std::cos(ang) * len * 0.55,
               my = topY + std::sin(ang) * len * 0.55 - len * 0.1;
        uint32_t col = Shade(leaf, rng.Uniform(0.8, 1.15));
        // Leaflets along the rib.
        for (int s = 1; s <= 16; ++s) {
            double t = s / 16.0;
            // A point on the quadratic curve from the crown to the tip (ex, ey), with (mx, my) as
            // its control point. dx and dy are the derivative there, which gives the direction of
            // the rib.
            double px = (1 - t) * (1 - t) * topX + 2 * (1 - t) * t * mx + t * t * ex;
            double py = (1 - t) * (1 - t) * topY + 2 * (1 - t) * t * my + t * t * ey;
            double dx = 2 * (1 - t) * (mx - topX) + 2 * t * (ex - mx);
            double dy = 2 * (1 - t) * (my - topY) + 2 * t * (ey - my);
            // The tiny addend prevents a division by zero where the curve has no direction.
            double n = std::hypot(dx, dy) + 1e-9;
            double nx = -dy / n, ny = dx / n;
            double ll = len * 0.3 * (1.0 - 0.55 * t);
            // Adds one triangle on each side of the rib. Its tip leans forward along the rib and
            // is pulled down by 0.4 of its length, as if by weight.
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, px, py);
                cairo_line_to(cr, px + side * nx * ll + dx / n * ll * 0.5,
                              py + side * ny * ll + dy / n * ll * 0.5 + ll * 0.4);
                cairo_line_to(cr, px + dx / n * len * 0.09, py + dy / n * len * 0.09);
                cairo_close_path(cr);
            }
        }
        SetHex(cr, col);
        // Paints the 32 leaflets of the frond in one go, before the rib is drawn over them.
        cairo_fill(cr);
        cairo_move_to(cr, topX, topY);
        cairo_curve_to(cr, mx, my, mx, my, ex, ey);
        SetHex(cr, Shade(leaf, 0.55));
        cairo_set_line_width(cr, std::max(0.8, h * 0.012));
        cairo_stroke(cr);
    }
    // Coconuts.
    for (int c = 0; c < 3; ++c) {
        // Painted last so that the nuts cover the point where the fronds meet.
        Ellipse(cr, topX - 3 + c * 3.2, topY + 3 + (c % 2) * 2, h * 0.03 + 1.2, h * 0.03 + 1.2);
        SetHex(cr, 0x5A3A1E);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace pic
