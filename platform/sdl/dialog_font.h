// The welcome dialog's text: an anti-aliased desktop font (DejaVu Sans, found through
// fontconfig or at Debian's path) drawn with SDL_ttf, or, where there is none, a small
// bitmap font of our own.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

namespace plat::sdl {

class DialogFont {
  public:
    DialogFont() = default;
    DialogFont(const DialogFont&) = delete;
    DialogFont& operator=(const DialogFont&) = delete;
    ~DialogFont();

    // Opens the font file at a height of about pixelSize; the bitmap font, scaled to
    // match, when there is no file or it cannot be opened.
    void Open(const std::string& file, int pixelSize);
    // True when the text comes from a desktop font.
    bool Smooth() const { return font_ != nullptr; }
    // The width of a line of text, and the height of the font's lines.
    int TextWidth(const char* text) const;
    int LineHeight() const;
    // Draws text with its line's top-left corner at (x, y).
    void Draw(SDL_Surface* target, const char* text, int x, int y, SDL_Color colour) const;

  private:
    TTF_Font* font_ = nullptr;
    bool ttfStarted_ = false;
    int bitmapScale_ = 2;  // window pixels per bitmap-font pixel
};

// The font file of the desktop's DejaVu Sans (or what fontconfig gives for it); empty
// when there is none.
std::string FindDialogFontFile();

}  // namespace plat::sdl
