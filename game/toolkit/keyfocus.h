// The focus of the keys and the gamepad among a screen's choices: it has its place from
// the start (so Return chooses at once) but shows only once a key or the pad moved or
// used it, as the choice's own lit picture, the one the pointer lights; the pointer
// moving, or a press of the mouse button, takes the highlight back.
#pragma once

#include <cstdint>

class Navigation;

class KeyFocus {
  public:
    // count choices, in the order Down and Tab go through them; the focus on first.
    KeyFocus(int count, int first);

    // Once a frame, after nav.Update: Up and Down, Tab and Shift+Tab move the focus (and
    // show it); the first Update only notes where the pointer is.
    void Update(const Navigation& nav);
    // The focus to this choice, shown (Escape on the main menu's Quit).
    void ShowOn(int choice);
    // The focus back to its first place, hidden, and the pointer noted anew.
    void Restart();
    // Whether the choice is there to be gone to (all are at first): the focus passes over
    // one that is not, and leaves it for its first place when it was there.
    void Allow(int choice, bool allowed);

    int Choice() const { return choice_; }
    bool Shown() const { return shown_; }
    // Whether the pointer may light what it is over: not while the focus shows.
    bool PointerLights() const { return !shown_; }

  private:
    bool Allowed(int choice) const;

    int count_;
    int first_;
    int choice_;
    bool shown_ = false;
    uint64_t refused_ = 0;  // a bit for each choice that is not there
    bool pointerKnown_ = false;
    int32_t pointerX_ = 0;
    int32_t pointerY_ = 0;
};
