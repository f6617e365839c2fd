#include "game/shell/preferences.h"

#include "game/toolkit/gamefiles.h"
#include "game/toolkit/mouselatch.h"

uint8_t windowedFlag = 1;

void LoadStartupChoices() {
    uint8_t value = 0;
    if (ReadPlayerFile("data/fullscreen.stt", &value, 1)) windowedFlag = value;
    if (ReadPlayerFile("data/gamepad.stt", &value, 1)) gamepadFlag = value;
}

void SaveStartupChoices() {
    WritePlayerFile("data/fullscreen.stt", &windowedFlag, 1);
    WritePlayerFile("data/gamepad.stt", &gamepadFlag, 1);
}

void RememberDisplayMode(bool windowed) {
    windowedFlag = windowed ? 1 : 0;
    WritePlayerFile("data/fullscreen.stt", &windowedFlag, 1);
}
