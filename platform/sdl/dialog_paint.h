// Anti-aliased shapes for the welcome dialog, painted straight into a window surface
// (2 to 4 bytes a pixel): rounded boxes, rings and strokes, blended over what is there.
#pragma once

#include <SDL.h>

namespace plat::sdl {

struct PaintRect {
    float x, y, w, h;
};

class SurfacePainter {
  public:
    // Locks the surface for as long as the painter lives, where it must be locked.
    explicit SurfacePainter(SDL_Surface* surface);
    SurfacePainter(const SurfacePainter&) = delete;
    SurfacePainter& operator=(const SurfacePainter&) = delete;
    ~SurfacePainter();
    bool Ready() const { return ready_; }

    // The whole surface in one colour.
    void Clear(SDL_Color colour);
    // A box with corners of the given radius.
    void FillRoundRect(const PaintRect& r, float radius, SDL_Color colour);
    // The outline of such a box, width pixels wide, inside its edge.
    void StrokeRoundRect(const PaintRect& r, float radius, float width, SDL_Color colour);
    // A line from (x0, y0) to (x1, y1) with round ends.
    void Line(float x0, float y0, float x1, float y1, float width, SDL_Color colour);

  private:
    template <typename Coverage>
    void Paint(int x0, int y0, int x1, int y1, SDL_Color colour, Coverage coverage);
    void Blend(int x, int y, SDL_Color colour, float amount);

    SDL_Surface* surface_;
    bool locked_ = false;
    bool ready_ = false;
};

}  // namespace plat::sdl
