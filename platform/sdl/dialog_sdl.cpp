// The welcome dialog on SDL: a small modal window of its own, opened before the game
// window, answered with the mouse, the keys or a gamepad, drawn straight into its window
// surface, on Wayland into a buffer of our own
// (no renderer, so no OpenGL is loaded for it) in the light, flat look of a current desktop: an
// anti-aliased font, rounded controls, the default button in the accent colour, sizes that follow
// the desktop's scale factor.
#include <SDL.h>

#include <cmath>
#include <cstdint>

#include "platform/dialog.h"
#include "platform/platform.h"
#include "platform/sdl/desktop_scale.h"
#include "platform/sdl/dialog_font.h"
#include "platform/sdl/dialog_paint.h"
#include "platform/sdl/dialog_sdl_logic.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/wayland_plain_window.h"
#include "platform/sdl/wayland_shm_buffer.h"

namespace plat {

namespace {

using dialog::Control;
using dialog::DialogState;
using dialog::Input;
using dialog::InputKind;
using dialog::Outcome;
using sdl::PaintRect;

// The text's height in the dialog's own pixels, before the desktop's scale.
constexpr int kTextSize = 15;

constexpr SDL_Color kWindowColour{246, 245, 244, 255};
constexpr SDL_Color kTextColour{46, 52, 54, 255};
constexpr SDL_Color kAccent{53, 132, 228, 255};
constexpr SDL_Color kAccentPressed{26, 95, 180, 255};
constexpr SDL_Color kFocusRing{53, 132, 228, 150};
constexpr SDL_Color kButtonColour{222, 221, 218, 255};
constexpr SDL_Color kButtonPressed{192, 191, 188, 255};
constexpr SDL_Color kBoxBorder{154, 153, 150, 255};
constexpr SDL_Color kPictureFrame{205, 204, 202, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};

struct Dialog {
    SDL_Window* window = nullptr;
    // On Wayland the window's pixels; elsewhere SDL's window surface.
    sdl::WaylandShmBuffer wayland;
    SDL_PixelFormat* waylandFormat = nullptr;
    SDL_Surface* picture = nullptr;
    float scale = 1.0f;
    sdl::DialogFont font;
    DialogState state;
    bool pads = false;            // the game-controller events are on
    int stickPushed[2] = {0, 0};  // the left stick's x and y: -1, 0 or 1
};

// A length of the dialog's own pixels in window pixels.
float Px(const Dialog& d, float v) {
    return v * d.scale;
}

PaintRect Scaled(const Dialog& d, float x, float y, float w, float h) {
    return PaintRect{Px(d, x), Px(d, y), Px(d, w), Px(d, h)};
}

PaintRect Scaled(const Dialog& d, const dialog::Rect& r) {
    return Scaled(d, static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                  static_cast<float>(r.h));
}

PaintRect Grown(const PaintRect& r, float by) {
    return PaintRect{r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

bool IsDown(const Dialog& d, Control control) {
    return d.state.pressed == control && d.state.pressedInside;
}

bool Ticked(const Dialog& d, Control control) {
    switch (control) {
        case Control::Gamepad:
            return d.state.ticks.gamepad;
        case Control::FullScreen:
            return d.state.ticks.fullScreen;
        case Control::ShowAtStart:
            return d.state.ticks.showAtStart;
        default:
            return false;
    }
}

void PaintCheckBox(const Dialog& d, sdl::SurfacePainter& p, Control control) {
    const PaintRect box = Scaled(d, dialog::CheckBoxSquare(control));
    const float radius = Px(d, 4);
    if (Ticked(d, control)) {
        p.FillRoundRect(box, radius, IsDown(d, control) ? kAccentPressed : kAccent);
        const float w = Px(d, 2.2f);
        p.Line(box.x + Px(d, 4.5f), box.y + Px(d, 9.5f), box.x + Px(d, 7.5f), box.y + Px(d, 12.5f),
               w, kWhite);
        p.Line(box.x + Px(d, 7.5f), box.y + Px(d, 12.5f), box.x + Px(d, 13.5f), box.y + Px(d, 5.5f),
               w, kWhite);
    } else {
        p.FillRoundRect(box, radius, IsDown(d, control) ? kButtonPressed : kWhite);
        p.StrokeRoundRect(box, radius, Px(d, 1.5f), kBoxBorder);
    }
    if (d.state.focus == control)
        p.StrokeRoundRect(Grown(box, Px(d, 3)), Px(d, 6), Px(d, 2), kFocusRing);
}

void PaintButton(const Dialog& d, sdl::SurfacePainter& p, Control control) {
    const PaintRect r = Scaled(d, dialog::ControlArea(control));
    const bool down = IsDown(d, control);
    // Play is the default button: Return on a check box presses it.
    const bool primary = control == Control::Play;
    const SDL_Color fill =
        primary ? (down ? kAccentPressed : kAccent) : (down ? kButtonPressed : kButtonColour);
    p.FillRoundRect(r, Px(d, 6), fill);
    if (d.state.focus == control)
        p.StrokeRoundRect(Grown(r, Px(d, 3)), Px(d, 8), Px(d, 2), kFocusRing);
}

void DrawLabel(const Dialog& d, SDL_Surface* target, Control control) {
    const dialog::Rect a = dialog::ControlArea(control);
    const char* label = dialog::ControlLabel(control);
    const int width = d.font.TextWidth(label);
    const int height = d.font.LineHeight();
    const int areaY = static_cast<int>(std::lround(Px(d, a.y)));
    const int areaH = static_cast<int>(std::lround(Px(d, a.h)));
    const int y = areaY + (areaH - height) / 2;
    if (dialog::IsCheckBox(control)) {
        const int x =
            static_cast<int>(std::lround(Px(d, a.x + dialog::kCheckBoxSize + dialog::kLabelGap)));
        d.font.Draw(target, label, x, y, kTextColour);
        return;
    }
    const int areaX = static_cast<int>(std::lround(Px(d, a.x)));
    const int areaW = static_cast<int>(std::lround(Px(d, a.w)));
    const SDL_Color colour = control == Control::Play ? kWhite : kTextColour;
    d.font.Draw(target, label, areaX + (areaW - width) / 2, y, colour);
}

void DrawPicture(const Dialog& d, SDL_Surface* target) {
    const PaintRect area = Scaled(d, dialog::kPictureArea);
    SDL_Rect to{static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
                static_cast<int>(std::lround(area.w)), static_cast<int>(std::lround(area.h))};
    if (d.picture == nullptr) {
        SDL_FillRect(target, &to, SDL_MapRGB(target->format, 46, 120, 160));
        return;
    }
    if (to.w == d.picture->w && to.h == d.picture->h) {
        SDL_BlitSurface(d.picture, nullptr, target, &to);
        return;
    }
    // A smooth stretch where the formats allow it (the picture is kept in the window's).
    if (d.picture->format->format != target->format->format ||
        SDL_SoftStretchLinear(d.picture, nullptr, target, &to) != 0) {
        SDL_BlitScaled(d.picture, nullptr, target, &to);
    }
}

// The surface to draw the whole dialog into: SDL's window surface, or on Wayland one
// over a free buffer of ours (the caller frees it); null when there is none now.
SDL_Surface* BeginDrawing(Dialog& d) {
    if (!d.wayland.Serving()) return SDL_GetWindowSurface(d.window);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(d.window, &w, &h);
    bool fresh = false;
    uint8_t* pixels = d.wayland.Begin(w, h, &fresh);
    if (pixels == nullptr) return nullptr;
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, d.wayland.Pitch(),
                                              d.waylandFormat->format);
}

void EndDrawing(Dialog& d, SDL_Surface* target) {
    if (!d.wayland.Serving()) {
        SDL_UpdateWindowSurface(d.window);
        return;
    }
    const SDL_Rect whole{0, 0, target->w, target->h};
    d.wayland.Put(&whole, 1);
    SDL_FreeSurface(target);
}

// The pixel format of what BeginDrawing gives.
const SDL_PixelFormat* CanvasFormat(const Dialog& d) {
    if (d.wayland.Serving()) return d.waylandFormat;
    SDL_Surface* surface = SDL_GetWindowSurface(d.window);
    return surface != nullptr ? surface->format : nullptr;
}

void Render(Dialog& d) {
    SDL_Surface* target = BeginDrawing(d);
    if (target == nullptr) return;
    {
        sdl::SurfacePainter p(target);
        p.Clear(kWindowColour);
        const PaintRect frame = Scaled(d, dialog::kPictureArea);
        p.StrokeRoundRect(Grown(frame, Px(d, 1)), 0, Px(d, 1), kPictureFrame);
        PaintCheckBox(d, p, Control::Gamepad);
        PaintCheckBox(d, p, Control::FullScreen);
        PaintCheckBox(d, p, Control::ShowAtStart);
        PaintButton(d, p, Control::Help);
        PaintButton(d, p, Control::Quit);
        PaintButton(d, p, Control::Play);
    }
    // Blits go to the surface once the painter has let go of it.
    DrawPicture(d, target);
    for (Control c : {Control::Gamepad, Control::FullScreen, Control::ShowAtStart, Control::Help,
                      Control::Quit, Control::Play}) {
        DrawLabel(d, target, c);
    }
    EndDrawing(d, target);
}

// A pointer position of the window in the dialog's own pixels.
int Unscaled(const Dialog& d, int v) {
    return static_cast<int>(std::floor(static_cast<float>(v) / d.scale));
}

// A gamepad's stick pushed this far from its centre moves the focus once, until it is
// let back past half of that.
constexpr int kStickPush = 16384;

// A gamepad's button as the dialog takes it.
bool PadButtonInput(Uint8 button, Input* input) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            input->kind = InputKind::PadNext;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            input->kind = InputKind::PadPrevious;
            return true;
        case SDL_CONTROLLER_BUTTON_A:
            input->kind = InputKind::PadChoose;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            input->kind = InputKind::PadPlay;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            input->kind = InputKind::PadBack;
            return true;
        default:
            return false;
    }
}

// The left stick's push along one axis; the way it went, once per push.
bool PadStickInput(Dialog& d, const SDL_ControllerAxisEvent& e, Input* input) {
    if (e.axis != SDL_CONTROLLER_AXIS_LEFTX && e.axis != SDL_CONTROLLER_AXIS_LEFTY) return false;
    int& pushed = d.stickPushed[e.axis];
    const int way = e.value >= kStickPush ? 1 : e.value <= -kStickPush ? -1 : 0;
    if (way == 0) {
        if (e.value > -kStickPush / 2 && e.value < kStickPush / 2) pushed = 0;
        return false;
    }
    if (way == pushed) return false;
    pushed = way;
    input->kind = way > 0 ? InputKind::PadNext : InputKind::PadPrevious;
    return true;
}

// The dialog is the only window while it shows, so every input event is its own.
bool ToInput(Dialog& d, const SDL_Event& e, Input* input) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Every pad plugged in may answer the dialog.
            SDL_GameControllerOpen(e.cdevice.which);
            return false;
        case SDL_CONTROLLERBUTTONDOWN:
            return PadButtonInput(e.cbutton.button, input);
        case SDL_CONTROLLERAXISMOTION:
            return PadStickInput(d, e.caxis, input);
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
            input->x = Unscaled(d, e.button.x);
            input->y = Unscaled(d, e.button.y);
            return true;
        case SDL_MOUSEMOTION:
            input->kind = InputKind::Motion;
            input->x = Unscaled(d, e.motion.x);
            input->y = Unscaled(d, e.motion.y);
            return true;
        default:
            return false;
    }
}

// Opens the dialog's window at the desktop's scale, in the middle of the screen.
bool OpenWindow(Dialog* d) {
    d->window = SDL_CreateWindow("Welcome to Tazzlewick !", SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, dialog::kWidth, dialog::kHeight,
                                 SDL_WINDOW_HIDDEN | sdl::PlainWindowFlags());
    if (d->window == nullptr) return false;
    d->scale = sdl::DesktopScale(d->window);
    const int w = static_cast<int>(std::lround(dialog::kWidth * d->scale));
    const int h = static_cast<int>(std::lround(dialog::kHeight * d->scale));
    SDL_SetWindowSize(d->window, w, h);
    SDL_SetWindowPosition(d->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    sdl::SetGameIcon(d->window);
    SDL_ShowWindow(d->window);
    // A window of one size only, said before its first picture: a tiling compositor
    // floats it rather than stretching it.
    SDL_SetWindowMinimumSize(d->window, w, h);
    SDL_SetWindowMaximumSize(d->window, w, h);
    // The pixels of the compositor's own format, 0x00RRGGBB.
    if (d->wayland.Start(d->window)) {
        d->waylandFormat = SDL_AllocFormat(SDL_PIXELFORMAT_RGB888);
        if (d->waylandFormat != nullptr) return true;
        d->wayland.Stop();
    }
    return SDL_GetWindowSurface(d->window) != nullptr;
}

void CloseWindow(Dialog* d) {
    d->wayland.Stop();
    if (d->waylandFormat != nullptr) SDL_FreeFormat(d->waylandFormat);
    d->waylandFormat = nullptr;
    if (d->window != nullptr) SDL_DestroyWindow(d->window);
    d->window = nullptr;
}

}  // namespace

DialogResult ShowWelcomeDialog(const char* picturePath, DialogTicks* ticks, DialogHelpFn onHelp,
                               void* helpContext) {
    if (!sdl::InitVideo()) return DialogResult::NotShown;
    Dialog d;
    d.state.ticks = *ticks;
    // A gamepad answers the dialog too, without a window manager's focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    d.pads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!OpenWindow(&d)) {
        CloseWindow(&d);
        if (d.pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return DialogResult::NotShown;
    }
    d.font.Open(sdl::FindDialogFontFile(), static_cast<int>(std::lround(kTextSize * d.scale)));
    // The dialog's picture, in the pixel format of the window it is drawn into.
    d.picture = sdl::LoadPictureFile(picturePath, CanvasFormat(d));
    SDL_RaiseWindow(d.window);

    Outcome outcome = Outcome::None;
    Render(d);
    while (outcome != Outcome::Play && outcome != Outcome::Quit) {
        SDL_Event e;
        if (SDL_WaitEvent(&e) == 0) continue;
        Input input;
        if (!ToInput(d, e, &input)) {
            // Uncovered, shown again or resized: the window's picture may be gone.
            if (e.type == SDL_WINDOWEVENT) Render(d);
            continue;
        }
        outcome = dialog::Apply(d.state, input);
        if (outcome == Outcome::Help && onHelp != nullptr) onHelp(helpContext);
        Render(d);
    }

    if (d.picture != nullptr) SDL_FreeSurface(d.picture);
    CloseWindow(&d);
    // Nothing of the dialog (its close, a quit, its key and mouse events) may reach the
    // game window that opens next.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The pads the dialog opened close with its subsystem (the game opens its own).
    if (d.pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (outcome == Outcome::Quit) return DialogResult::Quit;
    *ticks = d.state.ticks;
    return DialogResult::Play;
}

}  // namespace plat
