#include "game/toolkit/mouselatch.h"

#include "engine/kcontrols.h"
#include "game/toolkit/inputframes.h"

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
            // Kept on purpose (docs/behaviour.md, "The press latch in 16 bits").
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
    // Inside a recorded game the wait reads live input; a replay skips it. Either way it
    // leaves the latch released.
    if (BeginInputWait()) {
        // The button itself, not a tap of it latched for the next frame.
        while (KControls::IsMouseButtonHeld()) {
        }
    }
    EndInputWait();
    downAtLastPoll = false;
    heldPressIgnored = false;
    pressX = -1;
    pressY = -1;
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

MouseLatchState GetMouseLatchState() {
    return MouseLatchState{downAtLastPoll, heldPressIgnored};
}

void SetMouseLatchState(const MouseLatchState& state) {
    downAtLastPoll = state.downAtLastPoll;
    heldPressIgnored = state.heldPressIgnored;
    pressX = -1;
    pressY = -1;
}
