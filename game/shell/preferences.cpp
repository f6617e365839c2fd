/*
 * Holds the start-up choices in memory and mirrors them in the player's files. The Remember
 * functions set one flag and store it at once, for changes made during the game; the welcome
 * dialog sets the flags itself and then calls SaveStartupChoices.
 */
#include "game/shell/preferences.h"

#include "engine/kcontrols.h"
#include "game/toolkit/gamefiles.h"
#include "game/toolkit/mouselatch.h"

uint8_t windowedFlag = 1;
uint8_t welcomeFlag = 1;

namespace {

constexpr const char* kWelcomeFile = "data/welcome.stt";
// welcomeFlag as the file gave it (or its start value).
uint8_t welcomeRead = 1;

}  // namespace

void LoadStartupChoices() {
    uint8_t value = 0;
    // The byte is taken as it is, not forced to 0 or 1; a failed read leaves the flag alone.
    if (ReadPlayerFile("data/fullscreen.stt", &value, 1)) windowedFlag = value;
    if (ReadPlayerFile("data/gamepad.stt", &value, 1)) gamepadFlag = value;
    if (ReadPlayerFile(kWelcomeFile, &value, 1)) welcomeFlag = value;
    welcomeRead = welcomeFlag;
}

void SaveStartupChoices() {
    WritePlayerFile("data/fullscreen.stt", &windowedFlag, 1);
    WritePlayerFile("data/gamepad.stt", &gamepadFlag, 1);
    // RememberWelcomeChoice also updates welcomeRead, so saving again does not rewrite the file.
    if (welcomeFlag != welcomeRead) RememberWelcomeChoice(welcomeFlag != 0);
}

void RememberDisplayMode(bool windowed) {
    windowedFlag = windowed ? 1 : 0;
    WritePlayerFile("data/fullscreen.stt", &windowedFlag, 1);
}

void RememberGamepadChoice(bool used) {
    gamepadFlag = used ? 1 : 0;
    if (used) {
        KControls::CaptureJoystick(0);
    } else {
        KControls::ReleaseJoystick(0);
    }
    WritePlayerFile("data/gamepad.stt", &gamepadFlag, 1);
}

void RememberWelcomeChoice(bool shown) {
    welcomeFlag = shown ? 1 : 0;
    welcomeRead = welcomeFlag;
    WritePlayerFile(kWelcomeFile, &welcomeFlag, 1);
}
