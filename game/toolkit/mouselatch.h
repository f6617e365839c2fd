// The mouse press latch and the gamepad option.
#pragma once

#include <cstdint>

// Cursor position when the left button went down; -1 while it is up.
extern int32_t pressX;
extern int32_t pressY;
// 1 = joystick 0 steers the bat and fires; any other value = not used.
extern uint8_t gamepadFlag;

// True while the left button is down; latches the position of the press.
bool PollMouseButton();
// Returns once the left button is up (busy wait, no drawing, no messages).
void WaitMouseRelease();
