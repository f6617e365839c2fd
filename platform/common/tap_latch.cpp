#include "platform/common/tap_latch.h"

#include <utility>

namespace plat::common {

TapLatch::TapLatch(size_t count, std::vector<size_t> modifiers)
    : presses_(count), modifiers_(std::move(modifiers)) {}

bool TapLatch::Alive(const Latched& p) const {
    // Pressed during this frame or the one before; seen ones go at the next frame.
    return p.latched && frames_ - p.frame < 2;
}

void TapLatch::Press(size_t key, uint32_t modifiersHeld) {
    if (key >= presses_.size()) return;
    // A modifier alone means nothing; it is kept down by the keys pressed with it.
    for (size_t modifier : modifiers_) {
        if (modifier == key) return;
    }
    presses_[key] = Latched{true, false, false, frames_, modifiersHeld};
}

bool TapLatch::Read(size_t key, bool physicallyDown) {
    if (key >= presses_.size()) return physicallyDown;
    Latched& own = presses_[key];
    if (Alive(own)) {
        if (physicallyDown) {
            own.seen = own.seenHeld = true;
            return true;
        }
        // A press seen while it was held reads as the key does once it is let go; one
        // never seen held is a tap, and reads down until its frame is over.
        if (!own.seenHeld) {
            own.seen = true;
            return true;
        }
        own = Latched{};
    }
    if (physicallyDown) return true;
    for (size_t bit = 0; bit < modifiers_.size(); ++bit) {
        if (modifiers_[bit] != key) continue;
        for (const Latched& p : presses_) {
            if (Alive(p) && (p.modifiers & (1u << bit)) != 0) return true;
        }
    }
    return false;
}

bool TapLatch::AnyLatched() const {
    for (const Latched& p : presses_) {
        if (Alive(p)) return true;
    }
    return false;
}

void TapLatch::FrameShown() {
    ++frames_;
    for (Latched& p : presses_) {
        if (p.latched && (p.seen || !Alive(p))) p = Latched{};
    }
}

void TapLatch::Held(size_t key) {
    if (key < presses_.size() && Alive(presses_[key]))
        presses_[key].seen = presses_[key].seenHeld = true;
}

void TapLatch::Released(size_t key) {
    if (key < presses_.size() && presses_[key].seen) presses_[key] = Latched{};
}

void TapLatch::Forget(size_t key) {
    if (key < presses_.size()) presses_[key] = Latched{};
}

void TapLatch::Clear() {
    for (Latched& p : presses_) p = Latched{};
}

}  // namespace plat::common
