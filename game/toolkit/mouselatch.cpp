#include "game/toolkit/mouselatch.h"

#include "engine/kcontrols.h"

int32_t pressX = -1;
int32_t pressY = -1;
uint8_t gamepadFlag = 0;

namespace {

// Whether the button was down at the last poll, and whether that press is ignored.
bool downAtLastPoll = false;
bool heldPressIgnored = false;

}  // namespace

bool PollMouseButton() {
    if (KControls::IsMouseButtonDown()) {
        downAtLastPoll = true;
        if (heldPressIgnored) return false;
        if (pressX == -1) {
            // The position is taken as 16-bit values, as the press latch has always stored it.
            pressX = static_cast<int16_t>(KControls::GetMouseX());
            pressY = static_cast<int16_t>(KControls::GetMouseY());
        }
        return true;
    }
    downAtLastPoll = false;
    heldPressIgnored = false;
    pressX = -1;
    pressY = -1;
    return false;
}

void WaitMouseRelease() {
    while (PollMouseButton() || heldPressIgnored) {
    }
}

void IgnoreHeldPress() {
    // The last poll saw the press the screen before acted on; no new read is needed.
    heldPressIgnored = downAtLastPoll;
    pressX = -1;
    pressY = -1;
}

bool MouseButtonHeld() {
    return downAtLastPoll;
}
