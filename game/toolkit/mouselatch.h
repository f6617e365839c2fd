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
// For a screen entered (or returned to) with the button maybe still held: the press the
// last poll saw belongs to the screen before, so it reads as no press until the button
// goes up, and cannot click anything here. A new press counts as usual.
void IgnoreHeldPress();
// True while the button was down at the last poll, its press ignored or not: a held
// button is the player at the mouse even where it clicks nothing.
bool MouseButtonHeld();

// What the latch remembers of the last poll, so that a replayed game can start from
// the latch its recording started from.
struct MouseLatchState {
    bool downAtLastPoll = false;
    bool heldPressIgnored = false;
};
MouseLatchState GetMouseLatchState();
// Sets that memory; the press position is forgotten (the next press latches anew).
void SetMouseLatchState(const MouseLatchState& state);
