// tazzle-pad-game: the whole game on the SDL backend with a virtual gamepad beside it,
// which a test steers line by line on the standard input:
//   plug            the pad is plugged in (as joystick 0)
//   unplug          and pulled out
//   stick X         its left stick's x, -32768 to 32767
//   dpad left|right|none
//   button N 0|1    SDL game-controller button N released or pressed
// The pad exists only inside this process, so the test needs no input device.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "game/shell/startup.h"
#include "tests/sdl/virtual_gamepad.h"

namespace {

SDL_Joystick* pad = nullptr;
int padIndex = -1;

void Plug() {
    if (pad != nullptr) return;
    const SDL_VirtualJoystickDesc d = virtual_gamepad::Description();
    padIndex = SDL_JoystickAttachVirtualEx(&d);
    if (padIndex >= 0) pad = SDL_JoystickOpen(padIndex);
    std::fprintf(stderr, "pad: plugged in as %d\n", padIndex);
}

void Unplug() {
    if (pad == nullptr) return;
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(padIndex);
    pad = nullptr;
    padIndex = -1;
}

void Button(int button, bool down) {
    if (pad != nullptr) SDL_JoystickSetVirtualButton(pad, button, down ? 1 : 0);
}

void Obey(const char* line) {
    int value = 0;
    int down = 0;
    char word[16] = {};
    if (std::strncmp(line, "plug", 4) == 0) {
        Plug();
    } else if (std::strncmp(line, "unplug", 6) == 0) {
        Unplug();
    } else if (std::sscanf(line, "stick %d", &value) == 1) {
        if (pad != nullptr) {
            SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(value));
        }
    } else if (std::sscanf(line, "dpad %15s", word) == 1) {
        Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, std::strcmp(word, "left") == 0);
        Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, std::strcmp(word, "right") == 0);
    } else if (std::sscanf(line, "button %d %d", &value, &down) == 2) {
        Button(value, down != 0);
    }
}

}  // namespace

int main() {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return 3;
    std::thread([] {
        char line[128];
        while (std::fgets(line, sizeof line, stdin) != nullptr) Obey(line);
    }).detach();
    const int status = TazzleMain();
    // The reader may still wait on the input (holding its lock, so only the outputs are
    // flushed), and the pad's SDL state is not torn down: the process ends at once.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
