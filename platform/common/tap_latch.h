// Presses too short to be seen by a game that reads its keys and buttons once a frame:
// a press that came and went between two reads still reads down, once, in the frame
// after it. Both backends feed it their press events and tell it when a frame is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::common {

class TapLatch {
  public:
    // count keys (indexes 0 to count - 1). The modifiers, in bit order of the masks given
    // to Press, are not latched themselves but read down as long as a press made with
    // them does, so that a shortcut pressed and let go at once still reads whole.
    TapLatch(size_t count, std::vector<size_t> modifiers);

    // The key went down, with the modifiers of the mask held.
    void Press(size_t key, uint32_t modifiersHeld);
    // A read of the physical state found the key down: its latched press was seen held.
    void Held(size_t key);
    // Whether the key reads down, given whether it is physically down now: also while a
    // press of it that no read saw held is latched, or one made with it when it is a
    // modifier. A read marks the key's latched press as seen.
    bool Read(size_t key, bool physicallyDown);
    // Whether any key's press is latched and not yet let go.
    bool AnyLatched() const;
    // A frame was shown: the presses seen before it go, and so do those that waited a
    // whole frame unseen (nobody reads that key on this screen).
    void FrameShown();
    // A read of the physical state found the key up: a press of it already seen is over
    // (a wait for its release saw it go), and reads up from now on.
    void Released(size_t key);
    // Forgets the key's press (the key was taken for something else).
    void Forget(size_t key);
    void Clear();

  private:
    struct Latched {
        bool latched = false;
        bool seen = false;
        bool seenHeld = false;   // seen while the key was still down
        uint32_t frame = 0;      // frames shown when it was pressed
        uint32_t modifiers = 0;  // held with it
    };
    bool Alive(const Latched& p) const;

    std::vector<Latched> presses_;
    std::vector<size_t> modifiers_;
    uint32_t frames_ = 0;
};

}  // namespace plat::common
