/*
 * Moves a highlight among a screen's choices and decides from the mouse whether it stays visible.
 * Each Update first hides it when the pointer moved or the button is held, then lets a step show
 * it again, so a key wins over the mouse within one frame.
 */
#include "game/toolkit/keyfocus.h"

#include "engine/kcontrols.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/navigation.h"

KeyFocus::KeyFocus(int count, int first) : count_(count), first_(first), choice_(first) {}

void KeyFocus::Update(const Navigation& nav) {
    const int32_t x = static_cast<int16_t>(KControls::GetMouseX());
    const int32_t y = static_cast<int16_t>(KControls::GetMouseY());
    if (pointerKnown_ && (x != pointerX_ || y != pointerY_ || MouseButtonHeld())) shown_ = false;
    pointerKnown_ = true;
    pointerX_ = x;
    pointerY_ = y;
    if (count_ <= 0) return;
    int step = 0;
    if (nav.Repeated(Nav::Down) || nav.Pressed(Nav::Next)) step = 1;
    if (nav.Repeated(Nav::Up) || nav.Pressed(Nav::Previous)) step = -1;
    if (step == 0) return;
    for (int tried = 0; tried < count_; ++tried) {
        // Adding count_ keeps the remainder from going negative: with 5 choices, Up from 0 gives
        // (0 - 1 + 5) % 5 = 4. The limit of count_ tries ends the search even when every choice is
        // refused.
        choice_ = (choice_ + step + count_) % count_;
        if (Allowed(choice_)) break;
    }
    shown_ = true;
}

bool KeyFocus::Allowed(int choice) const {
    return choice < 0 || choice >= 64 || (refused_ & (uint64_t{1} << choice)) == 0;
}

void KeyFocus::Allow(int choice, bool allowed) {
    if (choice < 0 || choice >= 64) return;
    const uint64_t bit = uint64_t{1} << choice;
    refused_ = allowed ? refused_ & ~bit : refused_ | bit;
    if (!allowed && choice_ == choice) choice_ = first_;
}

void KeyFocus::ShowOn(int choice) {
    if (choice >= 0 && choice < count_) choice_ = choice;
    shown_ = true;
}

void KeyFocus::Restart() {
    choice_ = first_;
    shown_ = false;
    pointerKnown_ = false;
}
