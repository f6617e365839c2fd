// KControls: keyboard, mouse and joystick, answered by polling at the moment of asking.
#pragma once

#include <bitset>
#include <cstdint>
#include <span>

// Only the name of the platform's key type; the game sees no platform header.
namespace plat {
enum class Key : uint16_t;
}  // namespace plat

// Engine key codes, indexes of the 93-entry key table.
// clang-format off
enum KeyCode : uint8_t {
    K_LEFT = 0, K_UP = 1, K_DOWN = 2, K_RIGHT = 3, K_SPACE = 4,
    K_LSHIFT = 5, K_RSHIFT = 6, K_RETURN = 7, K_RCONTROL = 8, K_LCONTROL = 9,
    K_F1 = 10, K_F2, K_F3, K_F4, K_F5, K_F6, K_F7, K_F8, K_F9, K_F10, K_F11, K_F12 = 21,
    K_BACKSPACE = 22, K_TAB = 23, K_ESCAPE = 24,
    K_A = 25, K_B, K_C, K_D, K_E, K_F, K_G, K_H, K_I, K_J, K_K, K_L, K_M,
    K_N, K_O, K_P, K_Q, K_R, K_S, K_T, K_U, K_V, K_W, K_X, K_Y, K_Z = 50,
    K_0 = 51, K_1, K_2, K_3, K_4, K_5, K_6, K_7, K_8, K_9 = 60,
    K_NUMPAD0 = 61, K_NUMPAD1, K_NUMPAD2, K_NUMPAD3, K_NUMPAD4,
    K_NUMPAD5, K_NUMPAD6, K_NUMPAD7, K_NUMPAD8, K_NUMPAD9 = 70,
    K_MULTIPLY = 71, K_ADD = 72, K_SUBTRACT = 73, K_DECIMAL = 74, K_DIVIDE = 75,
    K_CLEAR = 76, K_ALT = 77, K_LWIN = 78, K_RWIN = 79, K_NUMLOCK = 80, K_SCROLL = 81,
    K_SEMICOLON = 82, K_PLUS = 83, K_COMMA = 84, K_MINUS = 85, K_PERIOD = 86, K_SLASH = 87,
    K_BACKQUOTE = 88, K_LBRACKET = 89, K_BACKSLASH = 90, K_RBRACKET = 91, K_APOSTROPHE = 92,
    K_KEYCOUNT = 93
};
// clang-format on

// A gamepad's buttons as GetGamepadButtons reports them, one bit each; the directions
// are the D-pad's, or the left stick's beyond a quarter of its travel.
constexpr uint32_t kPadA = 1u << 0;
constexpr uint32_t kPadB = 1u << 1;
constexpr uint32_t kPadX = 1u << 2;
constexpr uint32_t kPadY = 1u << 3;
constexpr uint32_t kPadBack = 1u << 4;
constexpr uint32_t kPadStart = 1u << 5;
constexpr uint32_t kPadUp = 1u << 6;
constexpr uint32_t kPadDown = 1u << 7;
constexpr uint32_t kPadLeft = 1u << 8;
constexpr uint32_t kPadRight = 1u << 9;

// What the queries of KControls answer at one moment: the keys, the cursor in client
// coordinates, the buttons and both joysticks as the queries report them (a joystick
// not captured is neither left nor right, with no button down).
struct KInputFrame {
    std::bitset<K_KEYCOUNT> keys;  // by engine key code
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    bool mouseButton = false;  // the left one
    bool rightButton = false;
    struct Joystick {
        bool left = false;
        bool right = false;
        uint32_t buttons = 0;  // bit n = button n + 1
        uint32_t pad = 0;      // the same device as a gamepad: the kPad bits
    } joysticks[2];
};

class KControls {
  public:
    // Stores the window and prepares the key table; a second call is harmless.
    static void Init(void* window);
    // The physical key the table names for code (Key::None above 92); for scripts.
    static plat::Key GetPlatformKey(uint8_t code);
    // True while the key is down now, or for the frame after a tap of it too short to
    // be seen between two frames. code must be 0..92.
    static bool IsKeyDown(uint8_t code);
    // True while the key is physically down now: for waits on its release.
    static bool IsKeyHeld(uint8_t code);
    // True while any key is down (of the held frame's keys, while one is held).
    static bool IsAnyKeyDown();
    // Returns once the key is up (busy wait, no messages pumped); a latched tap does not
    // hold it.
    static void WaitKeyUp(uint8_t code);
    // Cursor position in the window's client coordinates.
    static int32_t GetMouseX();
    static int32_t GetMouseY();
    // Moves the cursor to a client position; the next GetMouseX/Y sees it.
    static void SetMousePosition(int32_t x, int32_t y);
    // True while the left mouse button is down, or for the frame after a tap of it.
    static bool IsMouseButtonDown();
    // True while the left mouse button is physically down: for waits on its release.
    static bool IsMouseButtonHeld();
    // True while the right mouse button is down.
    static bool IsRightMouseButtonDown();
    // Makes the system cursor visible / invisible.
    static void ShowMouseCursor();
    static void HideMouseCursor();
    // Joystick ids 0 and 1. Queries on a joystick not captured return false. A capture
    // says whether the joystick is plugged in now; one plugged in later is read as well.
    static bool CaptureJoystick(int id);
    static void ReleaseJoystick(int id);
    // The stick pushed left or right beyond the dead zone around its centre.
    static bool IsJoystickLeft(int id);
    static bool IsJoystickRight(int id);
    // Any button of the mask down (bit n = button n + 1).
    static bool IsJoystickButtonDown(int id, uint32_t buttonMask);
    // The captured joystick read as a gamepad: the kPad bits of what is held.
    static uint32_t GetGamepadButtons(int id);

    // Input frames. While a frame is held, every query above answers from it, so that
    // all the reads of one frame of the game see one state: WaitKeyUp returns at once,
    // and SetMousePosition moves the frame's cursor (and the real one too when
    // moveCursor is set, so that the next live reading finds it there).
    static void HoldInputFrame(const KInputFrame& frame, bool moveCursor);
    static void ReleaseInputFrame();
    static bool IsInputFrameHeld();
    // The live state now, held frame or not: the keys named (the others read as up),
    // the cursor, the buttons and the captured joysticks.
    static KInputFrame ReadLiveInput(std::span<const uint8_t> keys);
};
