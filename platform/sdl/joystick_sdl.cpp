// Joysticks 0 and 1 through SDL: a device that SDL's game-controller database maps (its
// own, and the mappings in SDL_GAMECONTROLLERCONFIG) reads as a gamepad, any other as a
// plain joystick. A joystick being read is picked up when it is plugged in later. It
// reads two ways: as the design's joystick (an x axis and a button word, for play) and
// as a gamepad's named buttons (for the screens, and the launch and pause in play).
#include <SDL.h>

#include "platform/platform.h"

namespace plat {

namespace {

struct Pad {
    bool open = false;  // asked for by OpenJoystick
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;  // the controller's own device when mapped
    // The device that could not be opened, not tried again until another takes its place.
    SDL_JoystickID refused = -1;
};

Pad pads[2];

bool Valid(int id) {
    return id == 0 || id == 1;
}

bool AnyOpen() {
    return pads[0].open || pads[1].open;
}

void Detach(Pad& p) {
    if (p.controller != nullptr) {
        SDL_GameControllerClose(p.controller);
    } else if (p.joystick != nullptr) {
        SDL_JoystickClose(p.joystick);
    }
    p.controller = nullptr;
    p.joystick = nullptr;
}

// True when the pad has a device, opening the one now at its index if needed.
bool Attach(int id) {
    Pad& p = pads[id];
    if (p.joystick != nullptr && SDL_JoystickGetAttached(p.joystick)) return true;
    Detach(p);  // pulled out
    const SDL_JoystickID device = SDL_JoystickGetDeviceInstanceID(id);
    if (device < 0 || device == p.refused) return false;
    if (SDL_IsGameController(id)) {
        p.controller = SDL_GameControllerOpen(id);
        if (p.controller != nullptr) p.joystick = SDL_GameControllerGetJoystick(p.controller);
    }
    if (p.joystick == nullptr) {
        Detach(p);
        p.joystick = SDL_JoystickOpen(id);
    }
    p.refused = p.joystick == nullptr ? device : -1;
    return p.joystick != nullptr;
}

// A stick reading of SDL (-32768..32767) on the engine's scale, 0..65535.
uint32_t EngineAxis(Sint16 axis) {
    return static_cast<uint32_t>(static_cast<int32_t>(axis) + 32768);
}

// The D-pad pushed one way wins over the stick.
Sint16 WithPad(Sint16 axis, bool left, bool right) {
    if (left == right) return axis;
    return left ? SDL_JOYSTICK_AXIS_MIN : SDL_JOYSTICK_AXIS_MAX;
}

void ReadGamepad(SDL_GameController* c, uint32_t* x, uint32_t* buttons) {
    // The face buttons, then the shoulder buttons: bits 0 to 5.
    constexpr SDL_GameControllerButton kFire[] = {
        SDL_CONTROLLER_BUTTON_A,
        SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    };
    uint32_t word = 0;
    for (size_t i = 0; i < sizeof kFire / sizeof kFire[0]; ++i) {
        if (SDL_GameControllerGetButton(c, kFire[i]) != 0) word |= 1u << i;
    }
    const Sint16 stick = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    *x = EngineAxis(WithPad(stick, SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
                            SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)));
    *buttons = word;
}

// A stick counts as pushed a quarter of its travel from the centre, as KControls takes it.
constexpr int kStickPushed = 8192;

uint32_t StickDirections(int x, int y) {
    uint32_t word = 0;
    if (x <= -kStickPushed) word |= kPadLeft;
    if (x >= kStickPushed) word |= kPadRight;
    if (y <= -kStickPushed) word |= kPadUp;
    if (y >= kStickPushed) word |= kPadDown;
    return word;
}

uint32_t GamepadWord(SDL_GameController* c) {
    constexpr struct {
        SDL_GameControllerButton button;
        uint32_t bit;
    } kButtons[] = {
        {SDL_CONTROLLER_BUTTON_A, kPadA},
        {SDL_CONTROLLER_BUTTON_B, kPadB},
        {SDL_CONTROLLER_BUTTON_X, kPadX},
        {SDL_CONTROLLER_BUTTON_Y, kPadY},
        {SDL_CONTROLLER_BUTTON_BACK, kPadBack},
        {SDL_CONTROLLER_BUTTON_START, kPadStart},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadRight},
    };
    uint32_t word = 0;
    for (const auto& b : kButtons) {
        if (SDL_GameControllerGetButton(c, b.button) != 0) word |= b.bit;
    }
    return word | StickDirections(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                                  SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
}

uint32_t PlainJoystickWord(SDL_Joystick* j) {
    constexpr uint32_t kFaces[] = {kPadA, kPadB, kPadX, kPadY};
    uint32_t word = 0;
    const int count = SDL_JoystickNumButtons(j);
    for (int b = 0; b < count && b < 4; ++b) {
        if (SDL_JoystickGetButton(j, b) != 0) word |= kFaces[b];
    }
    const int axes = SDL_JoystickNumAxes(j);
    word |= StickDirections(axes > 0 ? SDL_JoystickGetAxis(j, 0) : 0,
                            axes > 1 ? SDL_JoystickGetAxis(j, 1) : 0);
    const Uint8 hat = SDL_JoystickNumHats(j) > 0 ? SDL_JoystickGetHat(j, 0) : SDL_HAT_CENTERED;
    if ((hat & SDL_HAT_UP) != 0) word |= kPadUp;
    if ((hat & SDL_HAT_DOWN) != 0) word |= kPadDown;
    if ((hat & SDL_HAT_LEFT) != 0) word |= kPadLeft;
    if ((hat & SDL_HAT_RIGHT) != 0) word |= kPadRight;
    return word;
}

void ReadPlainJoystick(SDL_Joystick* j, uint32_t* x, uint32_t* buttons) {
    uint32_t word = 0;
    const int count = SDL_JoystickNumButtons(j);
    for (int b = 0; b < count && b < 32; ++b) {
        if (SDL_JoystickGetButton(j, b) != 0) word |= 1u << b;
    }
    const Sint16 axis = SDL_JoystickNumAxes(j) > 0 ? SDL_JoystickGetAxis(j, 0) : 0;
    const Uint8 hat = SDL_JoystickNumHats(j) > 0 ? SDL_JoystickGetHat(j, 0) : SDL_HAT_CENTERED;
    *x = EngineAxis(WithPad(axis, (hat & SDL_HAT_LEFT) != 0, (hat & SDL_HAT_RIGHT) != 0));
    *buttons = word;
}

}  // namespace

bool OpenJoystick(int id) {
    if (!Valid(id)) return false;
    if (!pads[id].open) {
        if (!AnyOpen()) {
            // The game pauses by itself while it is in the background; the pad must not go
            // dead where the display server gives SDL no keyboard focus (no window manager).
            SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
        }
        pads[id].open = true;
        pads[id].refused = -1;
    }
    return Attach(id);
}

void CloseJoystick(int id) {
    if (!Valid(id) || !pads[id].open) return;
    Detach(pads[id]);
    pads[id].open = false;
    if (!AnyOpen()) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ReadJoystick(int id, uint32_t* x, uint32_t* buttons) {
    if (!Valid(id) || !pads[id].open) return false;
    // Also finds devices plugged in or pulled out since the last reading.
    SDL_JoystickUpdate();
    if (!Attach(id)) return false;
    uint32_t axis = 32768;
    uint32_t word = 0;
    if (pads[id].controller != nullptr) {
        ReadGamepad(pads[id].controller, &axis, &word);
    } else {
        ReadPlainJoystick(pads[id].joystick, &axis, &word);
    }
    if (x != nullptr) *x = axis;
    if (buttons != nullptr) *buttons = word;
    return true;
}

bool ReadGamepad(int id, uint32_t* buttons) {
    if (!Valid(id) || !pads[id].open) return false;
    SDL_JoystickUpdate();
    if (!Attach(id)) return false;
    const uint32_t word = pads[id].controller != nullptr ? GamepadWord(pads[id].controller)
                                                         : PlainJoystickWord(pads[id].joystick);
    if (buttons != nullptr) *buttons = word;
    return true;
}

}  // namespace plat
