// Keyboard, mouse and joystick state read through SDL at the moment of asking.
#include <array>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace plat {

namespace {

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

SDL_Joystick* joysticks[2] = {nullptr, nullptr};

bool ValidJoystick(int id) {
    return id == 0 || id == 1;
}

// Desktop cursor position and buttons, read from the display server now.
Uint32 GlobalMouse(int* x, int* y) {
    sdl::RefreshInput();
    return SDL_GetGlobalMouseState(x, y);
}

}  // namespace

bool IsKeyDown(Key key) {
    size_t index = static_cast<size_t>(key);
    if (index == 0 || index >= kKeyCount || sdl::GameWindow() == nullptr) return false;
    sdl::RefreshInput();
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    SDL_Scancode code = kScancodes[index];
    return keys != nullptr && code < count && keys[code] != 0;
}

bool IsLeftButtonDown() {
    if (sdl::GameWindow() == nullptr) return false;
    int x = 0;
    int y = 0;
    return (GlobalMouse(&x, &y) & SDL_BUTTON_LMASK) != 0;
}

bool IsRightButtonDown() {
    if (sdl::GameWindow() == nullptr) return false;
    int x = 0;
    int y = 0;
    return (GlobalMouse(&x, &y) & SDL_BUTTON_RMASK) != 0;
}

void GetCursorPosition(int* x, int* y) {
    int gx = 0;
    int gy = 0;
    SDL_Window* window = sdl::GameWindow();
    if (window != nullptr) {
        int dx = 0;
        int dy = 0;
        GlobalMouse(&dx, &dy);
        int wx = 0;
        int wy = 0;
        SDL_GetWindowPosition(window, &wx, &wy);
        sdl::WindowToGame(dx - wx, dy - wy, &gx, &gy);
    }
    if (x != nullptr) *x = gx;
    if (y != nullptr) *y = gy;
}

void SetCursorPosition(int x, int y) {
    SDL_Window* window = sdl::GameWindow();
    if (window == nullptr) return;
    int wx = 0;
    int wy = 0;
    sdl::GameToWindow(x, y, &wx, &wy);
    SDL_WarpMouseInWindow(window, wx, wy);
}

bool OpenJoystick(int id) {
    if (!ValidJoystick(id)) return false;
    if (joysticks[id] != nullptr) return true;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    if (id >= SDL_NumJoysticks()) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return false;
    }
    joysticks[id] = SDL_JoystickOpen(id);
    if (joysticks[id] == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        return false;
    }
    return true;
}

void CloseJoystick(int id) {
    if (!ValidJoystick(id) || joysticks[id] == nullptr) return;
    SDL_JoystickClose(joysticks[id]);
    joysticks[id] = nullptr;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

bool ReadJoystick(int id, uint32_t* x, uint32_t* buttons) {
    if (!ValidJoystick(id) || joysticks[id] == nullptr) return false;
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(joysticks[id])) return false;
    // SDL's axis runs -32768..32767; the engine reads 0..65535 with the centre near 32767.
    int32_t axis = SDL_JoystickGetAxis(joysticks[id], 0);
    uint32_t word = 0;
    int count = SDL_JoystickNumButtons(joysticks[id]);
    for (int b = 0; b < count && b < 32; ++b) {
        if (SDL_JoystickGetButton(joysticks[id], b) != 0) word |= 1u << b;
    }
    if (x != nullptr) *x = static_cast<uint32_t>(axis + 32768);
    if (buttons != nullptr) *buttons = word;
    return true;
}

}  // namespace plat
