#include "game/toolkit/mouselatch.h"

#include "engine/kcontrols.h"

int32_t pressX = -1;
int32_t pressY = -1;
uint8_t gamepadFlag = 0;

bool PollMouseButton() {
    if (KControls::IsMouseButtonDown()) {
        if (pressX == -1) {
            // The position is taken as 16-bit values, as the press latch has always stored it.
            pressX = static_cast<int16_t>(KControls::GetMouseX());
            pressY = static_cast<int16_t>(KControls::GetMouseY());
        }
        return true;
    }
    pressX = -1;
    pressY = -1;
    return false;
}

void WaitMouseRelease() {
    while (PollMouseButton()) {
    }
}
