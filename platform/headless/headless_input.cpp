// Scripted input: every poll ticks the virtual clock, so busy waits on input end. Taps
// shorter than the time between two reads are latched as on a desktop.
#include "platform/headless/headless_state.h"

namespace plat {

using headless::detail::Get;
using headless::detail::Tick;

namespace {

bool KeyHeldNow(Key key) {
    Tick();
    size_t index = static_cast<size_t>(key);
    return index > 0 && index < Get().keys.size() && Get().keys[index] && !Get().swallowed[index];
}

}  // namespace

bool IsKeyHeld(Key key) {
    const bool held = KeyHeldNow(key);
    if (held) {
        Get().keyTaps.Held(static_cast<size_t>(key));
    } else {
        Get().keyTaps.Released(static_cast<size_t>(key));
    }
    return held;
}

bool IsKeyDown(Key key) {
    const bool held = KeyHeldNow(key);
    const size_t index = static_cast<size_t>(key);
    return index > 0 && index < Get().keys.size() && Get().keyTaps.Read(index, held);
}

bool IsAnyKeyDown() {
    Tick();
    const auto& s = Get();
    for (size_t i = 1; i < s.keys.size(); ++i) {
        if (s.keys[i] && !s.swallowed[i]) return true;
    }
    return s.keyTaps.AnyLatched();
}

bool IsLeftButtonHeld() {
    Tick();
    if (Get().leftButton) {
        Get().buttonTaps.Held(0);
    } else {
        Get().buttonTaps.Released(0);
    }
    return Get().leftButton;
}

bool IsLeftButtonDown() {
    Tick();
    return Get().buttonTaps.Read(0, Get().leftButton);
}

bool IsRightButtonDown() {
    Tick();
    return Get().buttonTaps.Read(1, Get().rightButton);
}

void GetCursorPosition(int* x, int* y) {
    Tick();
    if (x != nullptr) *x = Get().mouseX;
    if (y != nullptr) *y = Get().mouseY;
}

// The position holds until the next scripted mouse move overwrites it.
void SetCursorPosition(int x, int y) {
    Get().mouseX = x;
    Get().mouseY = y;
}

bool OpenJoystick(int id) {
    if (id != 0 && id != 1) return false;
    auto& j = Get().joysticks[id];
    // Read from now on, also once it is plugged in later.
    j.open = true;
    return j.connected;
}

void CloseJoystick(int id) {
    if (id != 0 && id != 1) return;
    Get().joysticks[id].open = false;
}

namespace {

// The faces of a pad are its first four buttons.
constexpr uint32_t kFaces = kPadA | kPadB | kPadX | kPadY;

}  // namespace

bool ReadJoystick(int id, uint32_t* x, uint32_t* buttons) {
    Tick();
    if (id != 0 && id != 1) return false;
    const auto& j = Get().joysticks[id];
    if (!j.open || !j.connected) return false;
    // The D-pad pushed one way wins over the stick, as SDL's pads read.
    uint32_t axis = j.x;
    const bool left = (j.pad & kPadLeft) != 0;
    const bool right = (j.pad & kPadRight) != 0;
    if (left != right) axis = left ? 0 : 65535;
    if (x != nullptr) *x = axis;
    if (buttons != nullptr) *buttons = j.buttons | (j.pad & kFaces);
    return true;
}

bool ReadGamepad(int id, uint32_t* buttons) {
    Tick();
    if (id != 0 && id != 1) return false;
    const auto& j = Get().joysticks[id];
    if (!j.open || !j.connected) return false;
    uint32_t word = j.pad | (j.buttons & kFaces);
    // A quarter of the axis's travel from its centre, as the engine takes the stick.
    if (j.x <= 32768 - 8192) word |= kPadLeft;
    if (j.x >= 32768 + 8192) word |= kPadRight;
    if (buttons != nullptr) *buttons = word;
    return true;
}

}  // namespace plat
