// A gamepad that exists only inside SDL, as SDL makes one up: its buttons and axes in
// the order of SDL's game-controller buttons and axes, and mapped so.
#pragma once

#include <SDL.h>

namespace virtual_gamepad {

inline SDL_VirtualJoystickDesc Description() {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "Tazzle test pad";
    return d;
}

}  // namespace virtual_gamepad
