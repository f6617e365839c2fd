// The welcome dialog on SDL: a small modal window of its own, opened before the game
// window, drawn straight into its window surface (no renderer, so no OpenGL is loaded
// for it). The text is drawn with a 5 x 7 bitmap font held here, so no font files are
// needed.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/dialog.h"
#include "platform/platform.h"
#include "platform/sdl/dialog_sdl_logic.h"
#include "platform/sdl/sdl_backend.h"

namespace plat {

namespace {

constexpr int kWidth = dialog::kWidth;
constexpr int kHeight = dialog::kHeight;
constexpr int kPictureWidth = 160;
constexpr int kPictureHeight = 103;
constexpr int kTextScale = 2;
constexpr int kGlyphAdvance = 6 * kTextScale;
constexpr int kTextHeight = 7 * kTextScale;

// Rows top-down, bit 4 the leftmost pixel. A descending glyph is drawn two rows lower,
// its last rows below the line.
struct FontGlyph {
    char character;
    uint8_t rows[7];
    bool descends = false;
};

constexpr FontGlyph kFont[] = {
    {'A', {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}},
    {'b', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E}},
    {'c', {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}},
    {'d', {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F}},
    {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}},
    {'f', {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08}},
    {'g', {0x0F, 0x11, 0x11, 0x0F, 0x01, 0x01, 0x0E}, true},
    {'h', {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'i', {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}},
    {'j', {0x02, 0x00, 0x06, 0x02, 0x02, 0x12, 0x0C}},
    {'k', {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12}},
    {'l', {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'m', {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}},
    {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'o', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}},
    {'p', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}, true},
    {'q', {0x0F, 0x11, 0x11, 0x0F, 0x01, 0x01, 0x01}, true},
    {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}},
    {'s', {0x00, 0x00, 0x0F, 0x10, 0x0E, 0x01, 0x1E}},
    {'t', {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06}},
    {'u', {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}},
    {'v', {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'w', {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A}},
    {'x', {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11}},
    {'y', {0x11, 0x11, 0x11, 0x0F, 0x01, 0x01, 0x0E}, true},
    {'z', {0x00, 0x00, 0x1F, 0x02, 0x04, 0x08, 0x1F}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
};

const FontGlyph* FindFontGlyph(char c) {
    for (const FontGlyph& glyph : kFont) {
        if (glyph.character == c) return &glyph;
    }
    return nullptr;  // space, and anything the font lacks, draws as a gap
}

int TextWidth(const char* text) {
    int n = 0;
    while (text[n] != '\0') ++n;
    return n > 0 ? n * kGlyphAdvance - kTextScale : 0;
}

using dialog::Control;
using dialog::DialogState;
using dialog::Input;
using dialog::InputKind;
using dialog::Outcome;

// What the drawing functions draw on: the window surface and the colour of the pen.
struct Painter {
    SDL_Surface* surface = nullptr;
    Uint32 colour = 0;
};

struct Dialog {
    SDL_Window* window = nullptr;
    SDL_Surface* picture = nullptr;
    DialogState state;
};

SDL_Rect ToSdl(const dialog::Rect& r) {
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

void SetColour(Painter* r, uint8_t red, uint8_t green, uint8_t blue) {
    r->colour = SDL_MapRGB(r->surface->format, red, green, blue);
}

void Fill(Painter* r, int x, int y, int w, int h) {
    const SDL_Rect rect{x, y, w, h};
    SDL_FillRect(r->surface, &rect, r->colour);
}

void Point(Painter* r, int x, int y) {
    Fill(r, x, y, 1, 1);
}

void Frame(Painter* r, int x, int y, int w, int h) {
    Fill(r, x, y, w, 1);
    Fill(r, x, y + h - 1, w, 1);
    Fill(r, x, y, 1, h);
    Fill(r, x + w - 1, y, 1, h);
}

// A bevelled edge: light top-left and dark bottom-right when raised, the other way
// round when sunken.
void Bevel(Painter* r, const SDL_Rect& a, bool sunken) {
    if (sunken) {
        SetColour(r, 128, 128, 128);
    } else {
        SetColour(r, 255, 255, 255);
    }
    Fill(r, a.x, a.y, a.w, 1);
    Fill(r, a.x, a.y, 1, a.h);
    if (sunken) {
        SetColour(r, 255, 255, 255);
    } else {
        SetColour(r, 64, 64, 64);
    }
    Fill(r, a.x, a.y + a.h - 1, a.w, 1);
    Fill(r, a.x + a.w - 1, a.y, 1, a.h);
}

void DrawText(Painter* r, const char* text, int x, int y) {
    SetColour(r, 0, 0, 0);
    for (const char* c = text; *c != '\0'; ++c, x += kGlyphAdvance) {
        const FontGlyph* glyph = FindFontGlyph(*c);
        if (glyph == nullptr) continue;
        const int top = y + (glyph->descends ? 2 * kTextScale : 0);
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if ((glyph->rows[row] >> (4 - col)) & 1) {
                    Fill(r, x + col * kTextScale, top + row * kTextScale, kTextScale, kTextScale);
                }
            }
        }
    }
}

// A dotted rectangle marks the control that has the focus.
void DrawFocus(Painter* r, int x, int y, int w, int h) {
    SetColour(r, 0, 0, 0);
    for (int i = 0; i < w; i += 2) {
        Point(r, x + i, y);
        Point(r, x + i, y + h - 1);
    }
    for (int i = 0; i < h; i += 2) {
        Point(r, x, y + i);
        Point(r, x + w - 1, y + i);
    }
}

void DrawCheckBox(Painter* r, const Dialog& d, Control control, bool ticked) {
    const SDL_Rect area = ToSdl(dialog::ControlArea(control));
    const char* label = dialog::ControlLabel(control);
    const int boxY = area.y + (area.h - 16) / 2;
    SetColour(r, 255, 255, 255);
    Fill(r, area.x, boxY, 16, 16);
    Bevel(r, SDL_Rect{area.x, boxY, 16, 16}, true);
    if (ticked) {
        SetColour(r, 0, 0, 0);
        for (int i = 0; i < 4; ++i) Fill(r, area.x + 3 + i, boxY + 7 + i, 2, 2);
        for (int i = 0; i < 6; ++i) Fill(r, area.x + 6 + i, boxY + 10 - i, 2, 2);
    }
    const int textX = area.x + 24;
    const int textY = area.y + (area.h - kTextHeight) / 2;
    DrawText(r, label, textX, textY);
    if (d.state.focus == control) {
        DrawFocus(r, textX - 3, textY - 3, TextWidth(label) + 6, kTextHeight + 6);
    }
}

void DrawButton(Painter* r, const Dialog& d, Control control) {
    const SDL_Rect area = ToSdl(dialog::ControlArea(control));
    const char* label = dialog::ControlLabel(control);
    const bool down = d.state.pressed == control && d.state.pressedInside;
    SDL_Rect a = area;
    if (control == Control::Play) {  // the default button has a dark rim
        SetColour(r, 0, 0, 0);
        Frame(r, a.x, a.y, a.w, a.h);
        a = SDL_Rect{a.x + 1, a.y + 1, a.w - 2, a.h - 2};
    }
    Bevel(r, a, down);
    const int shift = down ? 1 : 0;
    const int textX = area.x + (area.w - TextWidth(label)) / 2 + shift;
    const int textY = area.y + (area.h - kTextHeight) / 2 + shift;
    DrawText(r, label, textX, textY);
    if (d.state.focus == control) DrawFocus(r, a.x + 4, a.y + 4, a.w - 8, a.h - 8);
}

void Render(const Dialog& d) {
    Painter painter;
    painter.surface = SDL_GetWindowSurface(d.window);
    if (painter.surface == nullptr) return;
    Painter* r = &painter;
    SetColour(r, 212, 208, 200);
    Fill(r, 0, 0, painter.surface->w, painter.surface->h);
    SDL_Rect pictureArea{(kWidth - kPictureWidth) / 2, 18, kPictureWidth, kPictureHeight};
    if (d.picture != nullptr) {
        SDL_BlitScaled(d.picture, nullptr, painter.surface, &pictureArea);
    } else {
        SetColour(r, 46, 120, 160);
        Fill(r, pictureArea.x, pictureArea.y, pictureArea.w, pictureArea.h);
    }
    Bevel(r, SDL_Rect{pictureArea.x - 1, pictureArea.y - 1, pictureArea.w + 2, pictureArea.h + 2},
          true);
    DrawCheckBox(r, d, Control::Gamepad, d.state.ticks.gamepad);
    DrawCheckBox(r, d, Control::FullScreen, d.state.ticks.fullScreen);
    DrawButton(r, d, Control::Help);
    DrawButton(r, d, Control::Quit);
    DrawButton(r, d, Control::Play);
    SDL_UpdateWindowSurface(d.window);
}

SDL_Surface* LoadPicture(const char* path) {
    if (path == nullptr) return nullptr;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return nullptr;
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    size_t n = 0;
    // The picture is small; a file far larger than any such picture is not read at all.
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() < (8u << 20)) {
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::fclose(file);
    DecodedPicture picture;
    if (!DecodePicture(bytes.data(), bytes.size(), &picture) || picture.width <= 0 ||
        picture.height <= 0) {
        return nullptr;
    }
    SDL_Surface* decoded = SDL_CreateRGBSurfaceWithFormatFrom(
        picture.pixels.data(), picture.width, picture.height, 32,
        picture.width * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_RGB888);
    if (decoded == nullptr) return nullptr;
    // A copy of its own, since the decoded pixels go with this function.
    SDL_Surface* copy = SDL_ConvertSurface(decoded, decoded->format, 0);
    SDL_FreeSurface(decoded);
    return copy;
}

// The dialog is the only window while it shows, so every input event is its own.
bool ToInput(const SDL_Event& e, Input* input) {
    switch (e.type) {
        case SDL_QUIT:
            input->kind = InputKind::Close;
            return true;
        case SDL_WINDOWEVENT:
            input->kind = InputKind::Close;
            return e.window.event == SDL_WINDOWEVENT_CLOSE;
        case SDL_KEYDOWN:
            if (e.key.repeat != 0 && e.key.keysym.sym != SDLK_TAB) return false;
            switch (e.key.keysym.sym) {
                case SDLK_TAB:
                    input->kind =
                        (e.key.keysym.mod & KMOD_SHIFT) != 0 ? InputKind::BackTab : InputKind::Tab;
                    return true;
                case SDLK_SPACE:
                    input->kind = InputKind::Space;
                    return true;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    input->kind = InputKind::Return;
                    return true;
                case SDLK_ESCAPE:
                    input->kind = InputKind::Escape;
                    return true;
                default:
                    return false;
            }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            input->kind =
                e.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonDown : InputKind::ButtonUp;
            input->x = e.button.x;
            input->y = e.button.y;
            return true;
        case SDL_MOUSEMOTION:
            input->kind = InputKind::Motion;
            input->x = e.motion.x;
            input->y = e.motion.y;
            return true;
        default:
            return false;
    }
}

}  // namespace

DialogResult ShowWelcomeDialog(const char* picturePath, DialogTicks* ticks, DialogHelpFn onHelp,
                               void* helpContext) {
    if (!sdl::InitVideo()) return DialogResult::NotShown;
    Dialog d;
    d.state.ticks = *ticks;
    d.window = SDL_CreateWindow("Welcome to Tazzlewick !", SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, kWidth, kHeight, SDL_WINDOW_SHOWN);
    if (d.window == nullptr || SDL_GetWindowSurface(d.window) == nullptr) {
        if (d.window != nullptr) SDL_DestroyWindow(d.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return DialogResult::NotShown;
    }
    d.picture = LoadPicture(picturePath);
    SDL_RaiseWindow(d.window);

    Outcome outcome = Outcome::None;
    Render(d);
    while (outcome != Outcome::Play && outcome != Outcome::Quit) {
        SDL_Event e;
        if (SDL_WaitEvent(&e) == 0) continue;
        Input input;
        if (!ToInput(e, &input)) {
            // Uncovered, shown again or resized: the window's picture may be gone.
            if (e.type == SDL_WINDOWEVENT) Render(d);
            continue;
        }
        outcome = dialog::Apply(d.state, input);
        if (outcome == Outcome::Help && onHelp != nullptr) onHelp(helpContext);
        Render(d);
    }

    if (d.picture != nullptr) SDL_FreeSurface(d.picture);
    SDL_DestroyWindow(d.window);
    // Nothing of the dialog (its close, a quit, its key and mouse events) may reach the
    // game window that opens next.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (outcome == Outcome::Quit) return DialogResult::Quit;
    *ticks = d.state.ticks;
    return DialogResult::Play;
}

}  // namespace plat
