#include "engine/kcontrols.h"

#include <array>

#include "platform/platform.h"

namespace {

using plat::Key;

// Lookups go by position and not by the code field, so the rows must stay in KeyCode order:
// K_SPACE is 4 and its row is the fifth.
struct KeyEntry {
    uint8_t code;
    Key key;
};

// The engine's key table, indexed by engine key code.
constexpr std::array<KeyEntry, K_KEYCOUNT> kKeyTable = {{
    {K_LEFT, Key::Left},
    {K_UP, Key::Up},
    {K_DOWN, Key::Down},
    {K_RIGHT, Key::Right},
    {K_SPACE, Key::Space},
    {K_LSHIFT, Key::LShift},
    {K_RSHIFT, Key::RShift},
    {K_RETURN, Key::Return},
    {K_RCONTROL, Key::RControl},
    {K_LCONTROL, Key::LControl},
    {K_F1, Key::F1},
    {K_F2, Key::F2},
    {K_F3, Key::F3},
    {K_F4, Key::F4},
    {K_F5, Key::F5},
    {K_F6, Key::F6},
    {K_F7, Key::F7},
    {K_F8, Key::F8},
    {K_F9, Key::F9},
    {K_F10, Key::F10},
    {K_F11, Key::F11},
    {K_F12, Key::F12},
    {K_BACKSPACE, Key::Backspace},
    {K_TAB, Key::Tab},
    {K_ESCAPE, Key::Escape},
    {K_A, Key::A},
    {K_B, Key::B},
    {K_C, Key::C},
    {K_D, Key::D},
    {K_E, Key::E},
    {K_F, Key::F},
    {K_G, Key::G},
    {K_H, Key::H},
    {K_I, Key::I},
    {K_J, Key::J},
    {K_K, Key::K},
    {K_L, Key::L},
    {K_M, Key::M},
    {K_N, Key::N},
    {K_O, Key::O},
    {K_P, Key::P},
    {K_Q, Key::Q},
    {K_R, Key::R},
    {K_S, Key::S},
    {K_T, Key::T},
    {K_U, Key::U},
    {K_V, Key::V},
    {K_W, Key::W},
    {K_X, Key::X},
    {K_Y, Key::Y},
    {K_Z, Key::Z},
    {K_0, Key::Num0},
    {K_1, Key::Num1},
    {K_2, Key::Num2},
    {K_3, Key::Num3},
    {K_4, Key::Num4},
    {K_5, Key::Num5},
    {K_6, Key::Num6},
    {K_7, Key::Num7},
    {K_8, Key::Num8},
    {K_9, Key::Num9},
    {K_NUMPAD0, Key::Pad0},
    {K_NUMPAD1, Key::Pad1},
    {K_NUMPAD2, Key::Pad2},
    {K_NUMPAD3, Key::Pad3},
    {K_NUMPAD4, Key::Pad4},
    {K_NUMPAD5, Key::Pad5},
    {K_NUMPAD6, Key::Pad6},
    {K_NUMPAD7, Key::Pad7},
    {K_NUMPAD8, Key::Pad8},
    {K_NUMPAD9, Key::Pad9},
    {K_MULTIPLY, Key::PadMultiply},
    {K_ADD, Key::PadAdd},
    {K_SUBTRACT, Key::PadSubtract},
    {K_DECIMAL, Key::PadDecimal},
    {K_DIVIDE, Key::PadDivide},
    {K_CLEAR, Key::PadClear},
    {K_ALT, Key::LAlt},
    {K_LWIN, Key::LWin},
    {K_RWIN, Key::RWin},
    {K_NUMLOCK, Key::NumLock},
    {K_SCROLL, Key::ScrollLock},
    {K_SEMICOLON, Key::Semicolon},
    {K_PLUS, Key::Equals},
    {K_COMMA, Key::Comma},
    {K_MINUS, Key::Minus},
    {K_PERIOD, Key::Period},
    {K_SLASH, Key::Slash},
    {K_BACKQUOTE, Key::Backquote},
    {K_LBRACKET, Key::LeftBracket},
    {K_BACKSLASH, Key::Backslash},
    {K_RBRACKET, Key::RightBracket},
    {K_APOSTROPHE, Key::Apostrophe},
}};

// Process-wide input state.
void* controlsWindow = nullptr;
// Asked for by CaptureJoystick: a stick plugged in after the capture is read too.
bool joystickCaptured[2] = {false, false};

// The frame the queries answer from while one is held.
KInputFrame heldFrame;
bool frameHeld = false;
bool frameMovesCursor = false;

// The stick counts as pushed once it is this far from the centre of its 0..65535
// axis (a quarter of the way to either end): the middle is the dead zone for a stick
// that does not rest exactly there, and a stick that stops short of its end still steers.
constexpr uint32_t kAxisCentre = 32768;
constexpr uint32_t kDeadZone = 8192;

bool ValidJoystick(int id) {
    return id == 0 || id == 1;
}

// The key as the keyboard layout folds it: shift, control and Alt read "either side",
// and the keypad's Enter is the same key as Return. read is the platform's down (taps
// latched) or held (now) test.
// Kept on purpose (docs/behaviour.md, "Paired keys read as one").
bool IsFoldedKey(Key key, bool (*read)(Key)) {
    switch (key) {
        case Key::Return:
            return read(Key::Return) || read(Key::PadEnter);
        case Key::LShift:
        case Key::RShift:
            return read(Key::LShift) || read(Key::RShift);
        case Key::LControl:
        case Key::RControl:
            return read(Key::LControl) || read(Key::RControl);
        case Key::LAlt:
        case Key::RAlt:
            return read(Key::LAlt) || read(Key::RAlt);
        default:
            return read(key);
    }
}

bool IsFoldedKeyDown(Key key) {
    return IsFoldedKey(key, plat::IsKeyDown);
}

bool ReadCaptured(int id, uint32_t* x, uint32_t* buttons) {
    // The id check must come first, because id then indexes a two-element array.
    if (!ValidJoystick(id) || !joystickCaptured[id]) return false;
    return plat::ReadJoystick(id, x, buttons);
}

static_assert(kPadA == plat::kPadA && kPadB == plat::kPadB && kPadX == plat::kPadX &&
              kPadY == plat::kPadY && kPadBack == plat::kPadBack && kPadStart == plat::kPadStart &&
              kPadUp == plat::kPadUp && kPadDown == plat::kPadDown && kPadLeft == plat::kPadLeft &&
              kPadRight == plat::kPadRight);

uint32_t ReadLivePad(int id) {
    uint32_t pad = 0;
    if (!ValidJoystick(id) || !joystickCaptured[id] || !plat::ReadGamepad(id, &pad)) return 0;
    return pad;
}

// The design's joystick, and the same device as a gamepad when withPad is set.
KInputFrame::Joystick ReadLiveJoystick(int id, bool withPad) {
    KInputFrame::Joystick joystick;
    uint32_t x = 0;
    uint32_t buttons = 0;
    if (!ReadCaptured(id, &x, &buttons)) return joystick;
    joystick.left = x <= kAxisCentre - kDeadZone;
    joystick.right = x >= kAxisCentre + kDeadZone;
    joystick.buttons = buttons;
    if (withPad) joystick.pad = ReadLivePad(id);
    return joystick;
}

// The joystick as the queries see it: from the held frame, else read now.
KInputFrame::Joystick CurrentJoystick(int id) {
    if (!frameHeld) return ReadLiveJoystick(id, false);
    return ValidJoystick(id) ? heldFrame.joysticks[id] : KInputFrame::Joystick{};
}

}  // namespace

void KControls::Init(void* window) {
    controlsWindow = window;
}

// Gives the table's key without folding, so K_LSHIFT yields the left shift alone, unlike
// IsKeyDown.
plat::Key KControls::GetPlatformKey(uint8_t code) {
    if (code >= K_KEYCOUNT) return Key::None;
    return kKeyTable[code].key;
}

bool KControls::IsKeyDown(uint8_t code) {
    if (code >= K_KEYCOUNT) return false;
    if (frameHeld) return heldFrame.keys[code];
    return IsFoldedKeyDown(kKeyTable[code].key);
}

bool KControls::IsKeyHeld(uint8_t code) {
    if (code >= K_KEYCOUNT) return false;
    if (frameHeld) return heldFrame.keys[code];
    return IsFoldedKey(kKeyTable[code].key, plat::IsKeyHeld);
}

bool KControls::IsAnyKeyDown() {
    if (frameHeld) return heldFrame.keys.any();
    return plat::IsAnyKeyDown();
}

void KControls::WaitKeyUp(uint8_t code) {
    // A held frame does not change inside the wait. The key's own state is waited for,
    // not a tap of it latched for the next frame, which no frame ends in here.
    if (frameHeld) return;
    while (IsKeyHeld(code)) {
    }
}

int32_t KControls::GetMouseX() {
    if (frameHeld) return heldFrame.mouseX;
    int x = 0;
    int y = 0;
    plat::GetCursorPosition(&x, &y);
    return x;
}

int32_t KControls::GetMouseY() {
    if (frameHeld) return heldFrame.mouseY;
    int x = 0;
    int y = 0;
    plat::GetCursorPosition(&x, &y);
    return y;
}

void KControls::SetMousePosition(int32_t x, int32_t y) {
    if (frameHeld) {
        heldFrame.mouseX = x;
        heldFrame.mouseY = y;
        if (!frameMovesCursor) return;
    }
    plat::SetCursorPosition(x, y);
}

bool KControls::IsMouseButtonDown() {
    if (frameHeld) return heldFrame.mouseButton;
    return plat::IsLeftButtonDown();
}

bool KControls::IsMouseButtonHeld() {
    if (frameHeld) return heldFrame.mouseButton;
    return plat::IsLeftButtonHeld();
}

bool KControls::IsRightMouseButtonDown() {
    if (frameHeld) return heldFrame.rightButton;
    return plat::IsRightButtonDown();
}

void KControls::ShowMouseCursor() {
    plat::SetCursorVisible(true);
}

void KControls::HideMouseCursor() {
    plat::SetCursorVisible(false);
}

bool KControls::CaptureJoystick(int id) {
    if (!ValidJoystick(id)) return false;
    ReleaseJoystick(id);
    joystickCaptured[id] = true;
    return plat::OpenJoystick(id);
}

void KControls::ReleaseJoystick(int id) {
    if (!ValidJoystick(id)) return;
    // Only a captured joystick is closed, so releasing twice does nothing the second time.
    if (joystickCaptured[id]) plat::CloseJoystick(id);
    joystickCaptured[id] = false;
}

bool KControls::IsJoystickLeft(int id) {
    return CurrentJoystick(id).left;
}

bool KControls::IsJoystickRight(int id) {
    return CurrentJoystick(id).right;
}

bool KControls::IsJoystickButtonDown(int id, uint32_t buttonMask) {
    return (CurrentJoystick(id).buttons & buttonMask) != 0;
}

uint32_t KControls::GetGamepadButtons(int id) {
    if (!frameHeld) return ReadLivePad(id);
    return ValidJoystick(id) ? heldFrame.joysticks[id].pad : 0;
}

void KControls::HoldInputFrame(const KInputFrame& frame, bool moveCursor) {
    heldFrame = frame;
    frameHeld = true;
    frameMovesCursor = moveCursor;
}

void KControls::ReleaseInputFrame() {
    frameHeld = false;
}

bool KControls::IsInputFrameHeld() {
    return frameHeld;
}

KInputFrame KControls::ReadLiveInput(std::span<const uint8_t> keys) {
    KInputFrame frame;
    for (uint8_t code : keys) {
        if (code < K_KEYCOUNT) frame.keys[code] = IsFoldedKeyDown(kKeyTable[code].key);
    }
    int x = 0;
    int y = 0;
    plat::GetCursorPosition(&x, &y);
    frame.mouseX = x;
    frame.mouseY = y;
    frame.mouseButton = plat::IsLeftButtonDown();
    frame.rightButton = plat::IsRightButtonDown();
    frame.joysticks[0] = ReadLiveJoystick(0, true);
    frame.joysticks[1] = ReadLiveJoystick(1, true);
    return frame;
}
