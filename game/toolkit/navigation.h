// The keys and the gamepad as the screens take them: each press once, in the frame it
// begins, the arrows also repeating while held, and whether anything is down at all.
#pragma once

#include <bitset>
#include <cstdint>

#include "engine/kcontrols.h"

// What a press asks of a screen, from the keys or the gamepad.
enum class Nav : uint8_t {
    Up,        // Up, the pad's up
    Down,      // Down, the pad's down
    Left,      // Left, the pad's left
    Right,     // Right, the pad's right
    Next,      // Tab
    Previous,  // Shift+Tab
    Choose,    // Return, the pad's A
    Back,      // Escape, the pad's B
    Count
};

class Navigation {
  public:
    // What is down now counts as seen: a key or pad button held over from another screen
    // (the Return that opened this one) does nothing here until it is pressed again.
    void Reset();
    // Once a frame: reads the keys it knows (the arrows, Tab, Shift, Return, Escape and
    // Space), whether any key is down, and the gamepad.
    void Update();

    // Went down this frame.
    bool Pressed(Nav nav) const;
    // Went down this frame, or is held long enough to repeat (the arrows, to step on).
    bool Repeated(Nav nav) const;
    // Held now.
    bool Held(Nav nav) const;
    // One of the keys it knows went down this frame.
    bool KeyPressed(uint8_t code) const;
    // A gamepad button of the mask (kPad bits) went down this frame.
    bool PadPressed(uint32_t bit) const;
    // Some key or gamepad button is down now.
    bool AnyDown() const;

  private:
    bool Now(Nav nav) const;
    bool Before(Nav nav) const;

    std::bitset<K_KEYCOUNT> keys_;
    std::bitset<K_KEYCOUNT> keysBefore_;
    bool anyKey_ = false;
    uint32_t pad_ = 0;
    uint32_t padBefore_ = 0;
    int heldFrames_[static_cast<int>(Nav::Count)] = {};
};

// What ends a "Click to continue" picture besides a click: Return, Space or Escape, or
// the pad's A, B or Start, pressed.
bool ContinuePressed(const Navigation& nav);

// Whether the player is at the controls at all: a key, the left button (a press latched
// or held) or a gamepad button down now. The attract show ends on it.
bool AnyInputDown();
