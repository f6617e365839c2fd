// Keyboard and pointer state read through SDL at the moment of asking, with the presses
// too short to be seen between two reads latched from the window's events.
#include <algorithm>
#include <array>
#include <iterator>

#include "platform/common/tap_latch.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace plat {

namespace {

// Count comes last in Key, so its value is the number of entries before it, None included.
constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

// SDL scancode of every platform key, indexed by Key.
constexpr std::array<SDL_Scancode, kKeyCount> kScancodes = {
    SDL_SCANCODE_UNKNOWN,
    SDL_SCANCODE_LEFT,
    SDL_SCANCODE_UP,
    SDL_SCANCODE_DOWN,
    SDL_SCANCODE_RIGHT,
    SDL_SCANCODE_SPACE,
    SDL_SCANCODE_LSHIFT,
    SDL_SCANCODE_RSHIFT,
    SDL_SCANCODE_RETURN,
    SDL_SCANCODE_RCTRL,
    SDL_SCANCODE_LCTRL,
    SDL_SCANCODE_F1,
    SDL_SCANCODE_F2,
    SDL_SCANCODE_F3,
    SDL_SCANCODE_F4,
    SDL_SCANCODE_F5,
    SDL_SCANCODE_F6,
    SDL_SCANCODE_F7,
    SDL_SCANCODE_F8,
    SDL_SCANCODE_F9,
    SDL_SCANCODE_F10,
    SDL_SCANCODE_F11,
    SDL_SCANCODE_F12,
    SDL_SCANCODE_BACKSPACE,
    SDL_SCANCODE_TAB,
    SDL_SCANCODE_ESCAPE,
    SDL_SCANCODE_A,
    SDL_SCANCODE_B,
    SDL_SCANCODE_C,
    SDL_SCANCODE_D,
    SDL_SCANCODE_E,
    SDL_SCANCODE_F,
    SDL_SCANCODE_G,
    SDL_SCANCODE_H,
    SDL_SCANCODE_I,
    SDL_SCANCODE_J,
    SDL_SCANCODE_K,
    SDL_SCANCODE_L,
    SDL_SCANCODE_M,
    SDL_SCANCODE_N,
    SDL_SCANCODE_O,
    SDL_SCANCODE_P,
    SDL_SCANCODE_Q,
    SDL_SCANCODE_R,
    SDL_SCANCODE_S,
    SDL_SCANCODE_T,
    SDL_SCANCODE_U,
    SDL_SCANCODE_V,
    SDL_SCANCODE_W,
    SDL_SCANCODE_X,
    SDL_SCANCODE_Y,
    SDL_SCANCODE_Z,
    SDL_SCANCODE_0,
    SDL_SCANCODE_1,
    SDL_SCANCODE_2,
    SDL_SCANCODE_3,
    SDL_SCANCODE_4,
    SDL_SCANCODE_5,
    SDL_SCANCODE_6,
    SDL_SCANCODE_7,
    SDL_SCANCODE_8,
    SDL_SCANCODE_9,
    SDL_SCANCODE_KP_0,
    SDL_SCANCODE_KP_1,
    SDL_SCANCODE_KP_2,
    SDL_SCANCODE_KP_3,
    SDL_SCANCODE_KP_4,
    SDL_SCANCODE_KP_5,
    SDL_SCANCODE_KP_6,
    SDL_SCANCODE_KP_7,
    SDL_SCANCODE_KP_8,
    SDL_SCANCODE_KP_9,
    SDL_SCANCODE_KP_MULTIPLY,
    SDL_SCANCODE_KP_PLUS,
    SDL_SCANCODE_KP_MINUS,
    SDL_SCANCODE_KP_PERIOD,
    SDL_SCANCODE_KP_DIVIDE,
    SDL_SCANCODE_KP_CLEAR,
    SDL_SCANCODE_LALT,
    SDL_SCANCODE_RALT,
    SDL_SCANCODE_LGUI,
    SDL_SCANCODE_RGUI,
    SDL_SCANCODE_NUMLOCKCLEAR,
    SDL_SCANCODE_SCROLLLOCK,
    SDL_SCANCODE_SEMICOLON,
    SDL_SCANCODE_EQUALS,
    SDL_SCANCODE_COMMA,
    SDL_SCANCODE_MINUS,
    SDL_SCANCODE_PERIOD,
    SDL_SCANCODE_SLASH,
    SDL_SCANCODE_GRAVE,
    SDL_SCANCODE_LEFTBRACKET,
    SDL_SCANCODE_BACKSLASH,
    SDL_SCANCODE_RIGHTBRACKET,
    SDL_SCANCODE_APOSTROPHE,
    SDL_SCANCODE_KP_ENTER,
};
// A key added to the platform's list without a scancode here would read as never down.
static_assert(kScancodes[kKeyCount - 1] != SDL_SCANCODE_UNKNOWN);

// Keys that switched the display mode read up until they are let go, so that the
// switch does not also act in the game (Return confirming a name, for one).
std::array<bool, SDL_NUM_SCANCODES> swallowed{};

// Presses that came and went between two reads, from the window's key and button
// events; the modifiers in the order of kModifierMasks.
constexpr SDL_Keymod kModifierMasks[] = {KMOD_LSHIFT, KMOD_RSHIFT, KMOD_LCTRL, KMOD_RCTRL,
                                         KMOD_LALT,   KMOD_RALT,   KMOD_LGUI,  KMOD_RGUI};
common::TapLatch keyTaps(SDL_NUM_SCANCODES,
                         {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_LCTRL,
                          SDL_SCANCODE_RCTRL, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT,
                          SDL_SCANCODE_LGUI, SDL_SCANCODE_RGUI});
// The left and the right mouse button.
common::TapLatch buttonTaps(2, {});

uint32_t ModifierBits(Uint16 mod) {
    uint32_t bits = 0;
    for (size_t i = 0; i < std::size(kModifierMasks); ++i) {
        if ((mod & kModifierMasks[i]) != 0) bits |= 1u << i;
    }
    return bits;
}

// The physical state of a key now; null state when there is no window.
bool KeyHeldNow(Key key, SDL_Scancode* code) {
    size_t index = static_cast<size_t>(key);
    if (index == 0 || index >= kKeyCount || sdl::GameWindow() == nullptr) return false;
    sdl::RefreshInput();
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    *code = kScancodes[index];
    if (keys == nullptr || *code >= count) return false;
    if (keys[*code] == 0) swallowed[*code] = false;
    return keys[*code] != 0 && !swallowed[*code];
}

Uint32 ButtonsHeldNow() {
    if (sdl::GameWindow() == nullptr) return 0;
    sdl::RefreshInput();
    return SDL_GetMouseState(nullptr, nullptr);
}

// The pointer in window pixels, as the window's own events last placed it: under an
// X server driven through XTEST, and on Wayland, the desktop-wide pointer state is not
// kept up to date, the events are.
struct Pointer {
    int x = 0;
    int y = 0;
};
Pointer pointer;

// How far past the edge a pointer that left the window reads.
constexpr int kPastTheEdge = 16;

void PutPastNearestEdge(int w, int h) {
    const int left = pointer.x;
    const int right = w - 1 - pointer.x;
    const int top = pointer.y;
    const int bottom = h - 1 - pointer.y;
    const int nearest = std::min(std::min(left, right), std::min(top, bottom));
    if (nearest == left) {
        pointer.x = -kPastTheEdge;
    } else if (nearest == right) {
        pointer.x = w - 1 + kPastTheEdge;
    } else if (nearest == top) {
        pointer.y = -kPastTheEdge;
    } else {
        pointer.y = h - 1 + kPastTheEdge;
    }
}

}  // namespace

bool IsKeyDown(Key key) {
    SDL_Scancode code = SDL_SCANCODE_UNKNOWN;
    const bool held = KeyHeldNow(key, &code);
    if (code == SDL_SCANCODE_UNKNOWN) return false;
    return keyTaps.Read(code, held);
}

bool IsKeyHeld(Key key) {
    SDL_Scancode code = SDL_SCANCODE_UNKNOWN;
    const bool held = KeyHeldNow(key, &code);
    if (code == SDL_SCANCODE_UNKNOWN) return false;
    if (held) {
        keyTaps.Held(code);
    } else {
        keyTaps.Released(code);
    }
    return held;
}

bool IsAnyKeyDown() {
    if (sdl::GameWindow() == nullptr) return false;
    sdl::RefreshInput();
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int code = 1; keys != nullptr && code < count; ++code) {
        if (keys[code] != 0 && !swallowed[static_cast<size_t>(code)]) return true;
    }
    return keyTaps.AnyLatched();
}

bool IsLeftButtonDown() {
    if (sdl::GameWindow() == nullptr) return false;
    return buttonTaps.Read(0, (ButtonsHeldNow() & SDL_BUTTON_LMASK) != 0);
}

bool IsLeftButtonHeld() {
    const bool held = (ButtonsHeldNow() & SDL_BUTTON_LMASK) != 0;
    if (held) {
        buttonTaps.Held(0);
    } else {
        buttonTaps.Released(0);
    }
    return held;
}

bool IsRightButtonDown() {
    if (sdl::GameWindow() == nullptr) return false;
    return buttonTaps.Read(1, (ButtonsHeldNow() & SDL_BUTTON_RMASK) != 0);
}

void GetCursorPosition(int* x, int* y) {
    int gx = 0;
    int gy = 0;
    if (sdl::GameWindow() != nullptr) {
        sdl::RefreshInput();
        sdl::WindowToGame(pointer.x, pointer.y, &gx, &gy);
    }
    if (x != nullptr) *x = gx;
    if (y != nullptr) *y = gy;
}

void SetCursorPosition(int x, int y) {
    SDL_Window* window = sdl::GameWindow();
    if (window == nullptr) return;
    // What the pointer did before the move is taken first, so that it cannot undo it.
    sdl::RefreshInput();
    sdl::GameToWindow(x, y, &pointer.x, &pointer.y);
    // Where the display server cannot move the pointer (Wayland), the game's own
    // position still moves, so the keys steer all the same.
    SDL_WarpMouseInWindow(window, pointer.x, pointer.y);
}

namespace sdl {

void NoteInputEvent(const SDL_Event& e) {
    // While a button is held SDL follows the pointer beyond the window's edges; without
    // one it reports the edge where the pointer left, and the pointer is then put past
    // that edge, so that the game sees it off its area and shows the desktop's cursor.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_LEAVE) {
        if ((SDL_GetMouseState(nullptr, nullptr) & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)) != 0)
            return;
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(sdl::GameWindow(), &w, &h);
        PutPastNearestEdge(w, h);
    } else if (e.type == SDL_MOUSEMOTION) {
        pointer.x = e.motion.x;
        pointer.y = e.motion.y;
    } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        pointer.x = e.button.x;
        pointer.y = e.button.y;
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
            buttonTaps.Press(0, 0);
        }
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_RIGHT) {
            buttonTaps.Press(1, 0);
        }
    }
}

void NoteKeyPress(const SDL_KeyboardEvent& key) {
    if (key.repeat == 0) keyTaps.Press(key.keysym.scancode, ModifierBits(key.keysym.mod));
}

void InputFrameShown() {
    keyTaps.FrameShown();
    buttonTaps.FrameShown();
}

void StartInput(SDL_Window* window) {
    swallowed.fill(false);
    keyTaps.Clear();
    buttonTaps.Clear();
    // Until the window's first pointer event, the desktop's pointer where the display
    // server tells it.
    int dx = 0;
    int dy = 0;
    int wx = 0;
    int wy = 0;
    SDL_GetGlobalMouseState(&dx, &dy);
    SDL_GetWindowPosition(window, &wx, &wy);
    pointer.x = dx - wx;
    pointer.y = dy - wy;
}

void SwallowKey(SDL_Scancode code) {
    if (code > SDL_SCANCODE_UNKNOWN && code < SDL_NUM_SCANCODES) swallowed[code] = true;
    keyTaps.Forget(code);
}

}  // namespace sdl

}  // namespace plat
