// Presses and keys as the editor's screens take them: each once, in the frame it
// begins, so that one click is one action however long the button is held.
#pragma once

#include <array>
#include <cstdint>

#include "engine/kcontrols.h"

namespace editor {

class KeyEdges {
  public:
    // Keys already down count as seen: a key held over from another screen (the
    // Escape that left a game) does nothing until it is pressed again.
    void Reset() {
        Read();
        before_ = now_;
        padBefore_ = pad_;
    }
    // Once a frame.
    void Update() {
        before_ = now_;
        padBefore_ = pad_;
        Read();
    }
    bool Pressed(uint8_t code) const { return code < K_KEYCOUNT && now_[code] && !before_[code]; }
    // A gamepad button (a kPad bit) went down this frame.
    bool PadPressed(uint32_t bit) const { return (pad_ & ~padBefore_ & bit) != 0; }
    bool Down(uint8_t code) const { return code < K_KEYCOUNT && now_[code]; }
    bool ControlDown() const { return now_[K_LCONTROL] || now_[K_RCONTROL]; }
    bool ShiftDown() const { return now_[K_LSHIFT] || now_[K_RSHIFT]; }

  private:
    static bool IsModifier(uint8_t code) {
        return code == K_LSHIFT || code == K_RSHIFT || code == K_LCONTROL || code == K_RCONTROL;
    }
    // The keys the editor knows: arrows to digits but for the F keys, and the marks a
    // name may hold. Each poll may pump the window's messages, so the others are left.
    // The modifiers are read last: a Ctrl+S that comes in while the keys are read then
    // finds Control down whenever it found S (a modifier reads down with the key pressed
    // with it), so S alone never chooses a crate for it.
    void Read() {
        for (uint8_t code = 0; code <= K_9; ++code) {
            if ((code < K_F1 || code > K_F12) && !IsModifier(code)) {
                now_[code] = KControls::IsKeyDown(code);
            }
        }
        for (uint8_t code : {K_COMMA, K_MINUS, K_PERIOD, K_APOSTROPHE}) {
            now_[code] = KControls::IsKeyDown(code);
        }
        for (uint8_t code : {K_LSHIFT, K_RSHIFT, K_LCONTROL, K_RCONTROL}) {
            now_[code] = KControls::IsKeyDown(code);
        }
        pad_ = KControls::GetGamepadButtons(0);
    }
    std::array<bool, K_KEYCOUNT> now_{};
    std::array<bool, K_KEYCOUNT> before_{};
    uint32_t pad_ = 0;
    uint32_t padBefore_ = 0;
};

// The left button's presses, each taken once.
class PressOnce {
  public:
    // A press already held (from another screen) is spent.
    void Reset() { spent_ = KControls::IsMouseButtonDown(); }
    // Once a frame, with the button's state.
    void Update(bool down) {
        if (!down) spent_ = false;
    }
    // True the first time it is asked during a press.
    bool Take() {
        if (spent_) return false;
        spent_ = true;
        return true;
    }
    bool Spent() const { return spent_; }

  private:
    bool spent_ = true;
};

}  // namespace editor
