// Drawing surfaces, colour keying and picture files for the picture generator.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace pic {

// An opaque 24-bit picture, rows top to bottom, bytes R, G, B.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3, 0) {}
    uint8_t* At(int x, int y) { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// The transparent colour of every keyed picture.
constexpr uint8_t kKeyR = 0, kKeyG = 0, kKeyB = 255;

// A Cairo ARGB surface with its context; starts fully transparent.
class Canvas {
  public:
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Opaque copy in screen colours (ToScreenColour): the surface composed over black.
    Image Opaque() const;
    // The same in full 24-bit colour, for a picture shown outside the game's frame.
    Image FullColour() const;
    // Colour-keyed copy in screen colours: alpha >= 128 keeps the un-premultiplied
    // colour, anything else becomes pure blue, so no edge ever blends into the key.
    Image Keyed() const;

  private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Dithers the pixel at (x, y) of a picture into a colour that the 16-bit 5-6-5 frame
// holds exactly, each channel widened back to 8 bits as the display does; a colour
// that already is one stays as it is.
void ToScreenColour(uint8_t* px, int x, int y);
// Moves each channel of a picture in screen colours to the middle of the 8-bit values
// that the screen cuts to the same level, for a JPEG file: its small coding errors
// then leave the level as it is instead of tipping half the pixels to the one below.
void ToLevelMiddles(Image& img);
// Moves a visible screen colour off the key: anything that a 16-bit display would
// turn into 0x001F (R <= 7, G <= 7, B >= 248) is nudged to the nearest other blue.
void AvoidKey(uint8_t* px);

Image Crop(const Image& src, int x, int y, int w, int h);
// A Cairo surface holding the picture (opaque), for drawing it into a canvas.
cairo_surface_t* ToSurface(const Image& img);

bool WriteBmp24(const std::string& path, const Image& img);
// 8 bits per pixel with a 256-colour palette (0xRRGGBB entries); index per pixel.
bool WriteBmp8(const std::string& path, int w, int h, const std::vector<uint32_t>& palette,
               const std::vector<uint8_t>& index);
bool WritePng(const std::string& path, cairo_surface_t* surface);
// Baseline JPEG, 4:4:4, with the given quality (1..100), of the picture as given.
bool WriteJpeg(const std::string& path, const Image& img, int quality);

// Creates the folders of path; false when that fails.
bool MakeParent(const std::string& path);

// Every picture written, in order, for the contact sheet.
struct Written {
    std::string name;
    Image image;
};

// The output folder and the record of what went into it. Thread-safe.
class Output {
  public:
    explicit Output(std::string root) : root_(std::move(root)) {}
    bool Bmp(const std::string& rel, const Image& img);
    // A picture in screen colours as a JPEG file, each level at its middle.
    bool Jpeg(const std::string& rel, const Image& img, int quality);
    // A file that is not shown on the contact sheet (PNG icons, 8-bit BMP).
    void Record(const std::string& rel, const Image& img);
    std::string Path(const std::string& rel) const { return root_ + "/" + rel; }
    std::vector<Written> Take();
    void Fail(const std::string& what);
    bool ok() const { return ok_; }

  private:
    std::string root_;
    std::mutex mutex_;
    std::vector<Written> written_;
    bool ok_ = true;
};

// A small deterministic generator for scattering details (fixed seeds only).
class Rng {
  public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() % 100000) / 100000.0; }
    int Int(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1));
    }

  private:
    uint32_t state_;
};

// ---- drawing helpers ----
void SetHex(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
uint32_t Mix(uint32_t a, uint32_t b, double t);
uint32_t Shade(uint32_t rgb, double factor);  // < 1 darker, > 1 lighter
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// Fills the current path with a vertical gradient from top to bottom colour.
void FillVertical(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

enum class Align { Left, Centre, Right };
// Draws text with its baseline at y, in DejaVu Sans (bold when asked), with an
// outline of the given width (0 for none) under the fill.
void Text(cairo_t* cr, const std::string& s, double x, double y, double size, Align align,
          uint32_t fill, uint32_t outline, double outlineWidth, bool bold = true,
          bool serif = false);
// Text scaled to fill the box (x, y, w, h) exactly: width and cap height.
void TextInBox(cairo_t* cr, const std::string& s, double x, double y, double w, double h,
               uint32_t fill, uint32_t outline, double outlineWidth, bool serif = false);
// Text fitted to at most maxWidth at the given size, centred on cx, baseline y.
void TextFit(cairo_t* cr, const std::string& s, double cx, double y, double size, double maxWidth,
             uint32_t fill, uint32_t outline, double outlineWidth, bool serif = false);

// A wooden board: planks with grain, bevelled edge. Fills (x, y, w, h).
void WoodBoard(cairo_t* cr, double x, double y, double w, double h, uint32_t base, uint32_t seed,
               double radius, bool horizontalGrain = true);
// A carved, sunk label area (darker inset with a light lower edge).
void CarvedInset(cairo_t* cr, double x, double y, double w, double h, double r, uint32_t base);
// A palm tree with its trunk foot at (x, y), height h, leaning by lean (-1..1).
void PalmTree(cairo_t* cr, double x, double y, double h, double lean, uint32_t leaf, uint32_t trunk,
              uint32_t seed);

}  // namespace pic
