/*
 * Paints rounded boxes, rings and lines into an SDL surface by working out, for each pixel, how
 * much of it a shape covers. A shape method passes its bounding box and a coverage function to
 * Paint, which clips the box and hands each pixel to Blend for mixing. The constructor decides
 * whether the surface is usable and locks it if needed, and until the destructor unlocks it the
 * drawing methods rely on that one result.
 */
#include "platform/sdl/dialog_paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat::sdl {

namespace {

// The signed distance from a pixel centre to the edge of a rounded box: negative inside.
float RoundRectDistance(float px, float py, const PaintRect& r, float radius) {
    const float hw = r.w / 2;
    const float hh = r.h / 2;
    // A radius above half the shorter side is cut to that half, so the short ends become half
    // circles.
    radius = std::min({radius, hw, hh});
    const float qx = std::fabs(px - (r.x + hw)) - (hw - radius);
    const float qy = std::fabs(py - (r.y + hh)) - (hh - radius);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    // The root measures from the corner's centre and the min term serves points deeper inside. For
    // a 10 by 10 box at the origin with radius 2, the pixel centre (0.5, 0.5) gives sqrt(4.5) - 2,
    // about 0.12, which Cover turns into 0.38.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// How much of a pixel lies inside an edge at that distance (a pixel-wide ramp).
float Cover(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

}  // namespace

SurfacePainter::SurfacePainter(SDL_Surface* surface) : surface_(surface) {
    if (surface_ == nullptr || surface_->format == nullptr) return;
    const int bytes = surface_->format->BytesPerPixel;
    // Palette pixels are indices and cannot be blended as colours; such a surface leaves ready_
    // false, and drawing then does nothing.
    if (bytes < 2 || bytes > 4 || surface_->format->palette != nullptr) return;
    if (SDL_MUSTLOCK(surface_)) {
        if (SDL_LockSurface(surface_) != 0) return;
        // Kept apart from ready_ so that the destructor unlocks only what was locked here.
        locked_ = true;
    }
    ready_ = true;
}

SurfacePainter::~SurfacePainter() {
    if (locked_) SDL_UnlockSurface(surface_);
}

void SurfacePainter::Blend(int x, int y, SDL_Color colour, float amount) {
    if (amount <= 0.0f || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return;
    const int bytes = surface_->format->BytesPerPixel;
    auto* at = static_cast<uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch +
               static_cast<size_t>(x) * bytes;
    Uint32 pixel = 0;
    std::memcpy(&pixel, at, static_cast<size_t>(bytes));  // little-endian, as SDL stores it
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    SDL_GetRGB(pixel, surface_->format, &r, &g, &b);
    // Coverage and the colour's own alpha multiply: half coverage at alpha 150 mixes in about 29
    // percent.
    const float a = std::min(amount, 1.0f) * (static_cast<float>(colour.a) / 255.0f);
    auto mix = [a](Uint8 under, Uint8 over) {
        return static_cast<Uint8>(std::lround(under + (over - under) * a));
    };
    pixel = SDL_MapRGB(surface_->format, mix(r, colour.r), mix(g, colour.g), mix(b, colour.b));
    std::memcpy(at, &pixel, static_cast<size_t>(bytes));
}

template <typename Coverage>
void SurfacePainter::Paint(int x0, int y0, int x1, int y1, SDL_Color colour, Coverage coverage) {
    if (!ready_) return;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, surface_->w);
    y1 = std::min(y1, surface_->h);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Coverage is sampled at the pixel's centre, hence the added halves.
            Blend(x, y, colour,
                  coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        }
    }
}

void SurfacePainter::Clear(SDL_Color colour) {
    if (!ready_) return;
    SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, colour.r, colour.g, colour.b));
}

void SurfacePainter::FillRoundRect(const PaintRect& r, float radius, SDL_Color colour) {
    // Rounding outwards takes in the partly covered edge pixels: x 10.3 with width 5 visits
    // columns 10 to 15.
    Paint(static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
          static_cast<int>(std::ceil(r.x + r.w)), static_cast<int>(std::ceil(r.y + r.h)), colour,
          [&](float px, float py) { return Cover(RoundRectDistance(px, py, r, radius)); });
}

void SurfacePainter::StrokeRoundRect(const PaintRect& r, float radius, float width,
                                     SDL_Color colour) {
    const PaintRect inner{r.x + width, r.y + width, r.w - 2 * width, r.h - 2 * width};
    // Less radius by the same width keeps both arcs on one centre, so the ring stays evenly thick
    // round the corners.
    const float innerRadius = std::max(radius - width, 0.0f);
    Paint(static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
          static_cast<int>(std::ceil(r.x + r.w)), static_cast<int>(std::ceil(r.y + r.h)), colour,
          [&](float px, float py) {
              return Cover(RoundRectDistance(px, py, r, radius)) -
                     Cover(RoundRectDistance(px, py, inner, innerRadius));
          });
}

void SurfacePainter::Line(float x0, float y0, float x1, float y1, float width, SDL_Color colour) {
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    // The floor keeps a line of no length from dividing by zero; it comes out as a round dot.
    const float length2 = std::max(dx * dx + dy * dy, 1e-6f);
    const float half = width / 2;
    Paint(static_cast<int>(std::floor(std::min(x0, x1) - half)),
          static_cast<int>(std::floor(std::min(y0, y1) - half)),
          static_cast<int>(std::ceil(std::max(x0, x1) + half)) + 1,
          static_cast<int>(std::ceil(std::max(y0, y1) + half)) + 1, colour,
          [&](float px, float py) {
              // The nearest point of the line, as a fraction of its length; clamping it to the
              // ends is what makes them round.
              const float t = std::clamp(((px - x0) * dx + (py - y0) * dy) / length2, 0.0f, 1.0f);
              const float ex = px - (x0 + t * dx);
              const float ey = py - (y0 + t * dy);
              return Cover(std::sqrt(ex * ex + ey * ey) - half);
          });
}

}  // namespace plat::sdl
