/*
 * Turns raw key and pad state into presses by comparing two snapshots. Update moves the current
 * snapshot to the older place, reads a new one and counts for how many updates in a row each
 * action has been down; the queries then read only these stored values. A second Update in the
 * same frame would overwrite the older snapshot, and a press just begun would no longer show.
 */
#include "game/toolkit/navigation.h"

namespace {

// A held arrow steps again after about a third of a second, then every fourth frame.
constexpr int kRepeatAfterFrames = 24;
constexpr int kRepeatEveryFrames = 4;

// The keys of the screens; the others count only as "some key".
constexpr uint8_t kNavigationKeys[] = {K_UP,     K_DOWN,   K_LEFT,  K_RIGHT,  K_TAB,
                                       K_RETURN, K_ESCAPE, K_SPACE, K_LSHIFT, K_RSHIFT};

std::bitset<K_KEYCOUNT> ReadKeys() {
    std::bitset<K_KEYCOUNT> keys;
    for (uint8_t code : kNavigationKeys) keys[code] = KControls::IsKeyDown(code);
    return keys;
}

bool Shifted(const std::bitset<K_KEYCOUNT>& keys) {
    return keys[K_LSHIFT] || keys[K_RSHIFT];
}

bool Reads(Nav nav, const std::bitset<K_KEYCOUNT>& keys, uint32_t pad) {
    switch (nav) {
        case Nav::Up:
            return keys[K_UP] || (pad & kPadUp) != 0;
        case Nav::Down:
            return keys[K_DOWN] || (pad & kPadDown) != 0;
        case Nav::Left:
            return keys[K_LEFT] || (pad & kPadLeft) != 0;
        case Nav::Right:
            return keys[K_RIGHT] || (pad & kPadRight) != 0;
        case Nav::Next:
            return keys[K_TAB] && !Shifted(keys);
        case Nav::Previous:
            return keys[K_TAB] && Shifted(keys);
        case Nav::Choose:
            return keys[K_RETURN] || (pad & kPadA) != 0;
        case Nav::Back:
            return keys[K_ESCAPE] || (pad & kPadB) != 0;
        case Nav::Count:
            break;
    }
    return false;
}

}  // namespace

void Navigation::Reset() {
    // The fresh read becomes both snapshots, so nothing differs and no press shows. With the
    // counts cleared, a key still held waits out the whole delay again before it repeats.
    Update();
    keysBefore_ = keys_;
    padBefore_ = pad_;
    for (int& frames : heldFrames_) frames = 0;
}

void Navigation::Update() {
    keysBefore_ = keys_;
    padBefore_ = pad_;
    keys_ = ReadKeys();
    anyKey_ = KControls::IsAnyKeyDown();
    pad_ = KControls::GetGamepadButtons(0);
    for (int i = 0; i < static_cast<int>(Nav::Count); ++i) {
        heldFrames_[i] = Now(static_cast<Nav>(i)) ? heldFrames_[i] + 1 : 0;
    }
}

bool Navigation::Now(Nav nav) const {
    return Reads(nav, keys_, pad_);
}

bool Navigation::Before(Nav nav) const {
    return Reads(nav, keysBefore_, padBefore_);
}

bool Navigation::Pressed(Nav nav) const {
    // Keys and pad are merged before the comparison: with the Up key held, pressing the pad's up
    // as well is no new press.
    return Now(nav) && !Before(nav);
}

bool Navigation::Repeated(Nav nav) const {
    const int held = heldFrames_[static_cast<int>(nav)];
    // The count is 1 in the frame of the press, so the first repeat comes at 28 (28 - 24 = 4),
    // then at 32 and 36; the strict comparison keeps 24 itself from counting.
    return Pressed(nav) ||
           (held > kRepeatAfterFrames && (held - kRepeatAfterFrames) % kRepeatEveryFrames == 0);
}

bool Navigation::Held(Nav nav) const {
    return Now(nav);
}

bool Navigation::KeyPressed(uint8_t code) const {
    // The range test must come first, as indexing a bitset past its end is undefined. A code
    // outside kNavigationKeys is never stored, so it reads as not pressed.
    return code < K_KEYCOUNT && keys_[code] && !keysBefore_[code];
}

bool Navigation::PadPressed(uint32_t bit) const {
    return (pad_ & ~padBefore_ & bit) != 0;
}

bool Navigation::AnyDown() const {
    return anyKey_ || pad_ != 0;
}

bool ContinuePressed(const Navigation& nav) {
    return nav.KeyPressed(K_RETURN) || nav.KeyPressed(K_SPACE) || nav.KeyPressed(K_ESCAPE) ||
           nav.PadPressed(kPadA | kPadB | kPadStart);
}

bool AnyInputDown() {
    return KControls::IsMouseButtonDown() || KControls::GetGamepadButtons(0) != 0 ||
           KControls::IsAnyKeyDown();
}
