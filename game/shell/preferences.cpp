#include "game/shell/preferences.h"

#include "game/toolkit/mouselatch.h"
#include "game/toolkit/rawfile.h"

uint8_t windowedFlag = 1;

void LoadStartupChoices() {
    uint8_t value = 0;
    if (ReadAppFile("data/fullscreen.stt", &value, 1)) windowedFlag = value;
    if (ReadAppFile("data/gamepad.stt", &value, 1)) gamepadFlag = value;
}

void SaveStartupChoices() {
    WriteAppFile("data/fullscreen.stt", &windowedFlag, 1);
    WriteAppFile("data/gamepad.stt", &gamepadFlag, 1);
}

void RememberDisplayMode(bool windowed) {
    windowedFlag = windowed ? 1 : 0;
    WriteAppFile("data/fullscreen.stt", &windowedFlag, 1);
}
