/*
 * Turns input frames into a compact byte stream and back, and converts between the live input
 * frame and the recorded one. The writer holds the last frame and a count of repeats: a repeat
 * only raises the count, and a changed frame first writes the pending run, then its own changes.
 * So Finish must follow the last Add, or the closing run stays out of the buffer. The reader
 * starts from the same all-zero frame and applies each record to its own last frame, so records
 * make sense only in order from the first byte.
 */
#include "game/screens/recordedinput.h"

#include <cstring>
#include <limits>

namespace {

// A record's first byte: below 0x80 a frame whose low four bits say which parts
// follow; 0x81..0xFF a run of 1..127 frames like the last; 0x80 a run whose length
// follows.
constexpr uint8_t kChangesX = 1u << 0;
constexpr uint8_t kChangesY = 1u << 1;
constexpr uint8_t kChangesSwitches = 1u << 2;
constexpr uint8_t kChangesButtons = 1u << 3;
constexpr uint8_t kRunTag = 0x80;
constexpr uint32_t kShortRunLimit = 0x7F;
// Seven bits a byte: five bytes hold any 32-bit value, and any difference of two.
constexpr int kVarintBytes = 5;
static_assert(kMaxRunRecordBytes == 1 + kVarintBytes);

// Low seven bits go first, and the high bit of a byte says another follows: 300 becomes 0xAC 0x02.
size_t PutVarint(uint8_t* out, uint64_t value) {
    size_t n = 0;
    while (value >= 0x80) {
        out[n++] = static_cast<uint8_t>(value | 0x80);
        value >>= 7;
    }
    out[n++] = static_cast<uint8_t>(value);
    return n;
}

// The difference of two 32-bit values, small ones in few bytes whatever their sign.
size_t PutDifference(uint8_t* out, int32_t from, int32_t to) {
    // Widened before subtracting, since two 32-bit values can lie further apart than 32 bits hold.
    const int64_t d = static_cast<int64_t>(to) - from;
    // The sign moves to the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3, and a small step to the
    // left still takes one byte.
    const uint64_t zigzag = (static_cast<uint64_t>(d) << 1) ^ static_cast<uint64_t>(d >> 63);
    return PutVarint(out, zigzag);
}

}  // namespace

RecordedInput RecordInput(const KInputFrame& frame, const FrameWindow& window, bool joystick) {
    RecordedInput input;
    input.mouseX = frame.mouseX;
    input.mouseY = frame.mouseY;
    uint32_t switches = 0;
    if (frame.mouseButton) switches |= kSwitchButton;
    if (window.quit) switches |= kSwitchQuit;
    if (window.background) switches |= kSwitchBackground;
    // Without the joystick its switches and button word stay zero, so a stick that moves unread
    // does not break up runs.
    if (joystick) {
        if (frame.joysticks[0].left) switches |= kSwitchStickLeft;
        if (frame.joysticks[0].right) switches |= kSwitchStickRight;
        input.joystickButtons = frame.joysticks[0].buttons;
        for (size_t i = 0; i < std::size(kRecordedPadButtons); ++i) {
            if ((frame.joysticks[0].pad & kRecordedPadButtons[i]) != 0) {
                switches |= 1u << (kFirstPadSwitch + i);
            }
        }
    }
    for (size_t i = 0; i < std::size(kRecordedKeys); ++i) {
        if (frame.keys[kRecordedKeys[i]]) switches |= 1u << (kFirstKeySwitch + i);
    }
    input.switches = switches;
    return input;
}

KInputFrame ReplayInput(const RecordedInput& input) {
    KInputFrame frame;
    frame.mouseX = input.mouseX;
    frame.mouseY = input.mouseY;
    frame.mouseButton = (input.switches & kSwitchButton) != 0;
    frame.joysticks[0].left = (input.switches & kSwitchStickLeft) != 0;
    frame.joysticks[0].right = (input.switches & kSwitchStickRight) != 0;
    frame.joysticks[0].buttons = input.joystickButtons;
    for (size_t i = 0; i < std::size(kRecordedKeys); ++i) {
        frame.keys[kRecordedKeys[i]] = (input.switches & (1u << (kFirstKeySwitch + i))) != 0;
    }
    for (size_t i = 0; i < std::size(kRecordedPadButtons); ++i) {
        if ((input.switches & (1u << (kFirstPadSwitch + i))) != 0) {
            frame.joysticks[0].pad |= kRecordedPadButtons[i];
        }
    }
    return frame;
}

FrameWindow ReplayWindow(const RecordedInput& input) {
    FrameWindow window;
    window.quit = (input.switches & kSwitchQuit) != 0;
    window.background = (input.switches & kSwitchBackground) != 0;
    return window;
}

// Writes the whole record or nothing, so the buffer never ends inside one. Once a record fails to
// fit, full_ stays set and even a shorter one is refused.
bool RecordedInputWriter::Put(const uint8_t* bytes, size_t count) {
    if (full_ || count > capacity_ - size_) {
        full_ = true;
        return false;
    }
    std::memcpy(buffer_ + size_, bytes, count);
    size_ += count;
    return true;
}

// A run of 5 is the single byte 0x85; a run of 300 is 0x80 0xAC 0x02. The run must be at least 1,
// which both callers check.
size_t RecordedInputWriter::RunRecord(uint32_t run, uint8_t* out) {
    if (run <= kShortRunLimit) {
        out[0] = static_cast<uint8_t>(kRunTag + run);
        return 1;
    }
    out[0] = kRunTag;
    return 1 + PutVarint(out + 1, run);
}

bool RecordedInputWriter::CloseRun() {
    if (openRun_ == 0) return true;
    uint8_t record[kMaxRunRecordBytes];
    if (!Put(record, RunRecord(openRun_, record))) return false;
    openRun_ = 0;
    return true;
}

size_t RecordedInputWriter::OpenRunRecord(uint8_t* out) const {
    return openRun_ == 0 ? 0 : RunRecord(openRun_, out);
}

bool RecordedInputWriter::Add(const RecordedInput& input) {
    if (full_) return false;
    if (input == last_) {
        // A full counter is written out and starts again, as one more would wrap it to 0 and lose
        // the run. Two runs in a row read back correctly.
        if (openRun_ == std::numeric_limits<uint32_t>::max() && !CloseRun()) return false;
        ++openRun_;
        ++frames_;
        return true;
    }
    // The largest record is the tag, five bytes for each mouse difference, three for the 17 switch
    // bits and five for the button word: 19.
    uint8_t record[kMaxRecordBytes];
    uint8_t changes = 0;
    size_t n = 1;
    if (input.mouseX != last_.mouseX) {
        changes |= kChangesX;
        n += PutDifference(record + n, last_.mouseX, input.mouseX);
    }
    if (input.mouseY != last_.mouseY) {
        changes |= kChangesY;
        n += PutDifference(record + n, last_.mouseY, input.mouseY);
    }
    if (input.switches != last_.switches) {
        changes |= kChangesSwitches;
        n += PutVarint(record + n, input.switches);
    }
    if (input.joystickButtons != last_.joystickButtons) {
        changes |= kChangesButtons;
        n += PutVarint(record + n, input.joystickButtons);
    }
    record[0] = changes;
    // The run goes first because it repeats the frame before this one; after this record it would
    // repeat the new frame instead.
    if (!CloseRun() || !Put(record, n)) return false;
    last_ = input;
    ++frames_;
    return true;
}

bool RecordedInputWriter::Finish() {
    return !full_ && CloseRun();
}

// Fails when the bytes run out or the fifth still announces another. Five bytes carry up to 35
// bits, so callers check the range themselves.
bool RecordedInputReader::GetVarint(uint64_t* value) {
    uint64_t result = 0;
    for (int i = 0; i < kVarintBytes; ++i) {
        if (at_ == bytes_.size()) return false;
        const uint8_t byte = bytes_[at_++];
        result |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0) {
            *value = result;
            return true;
        }
    }
    return false;
}

// Takes the previous value in value and replaces it with the new one. Zigzag 5 gives 2 ^ -1 = -3,
// so 100 becomes 97; a sum outside 32 bits is refused, not wrapped.
bool RecordedInputReader::GetDifference(int32_t* value) {
    uint64_t zigzag = 0;
    if (!GetVarint(&zigzag)) return false;
    const int64_t d = static_cast<int64_t>(zigzag >> 1) ^ -static_cast<int64_t>(zigzag & 1);
    const int64_t result = *value + d;
    if (result < std::numeric_limits<int32_t>::min() ||
        result > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    *value = static_cast<int32_t>(result);
    return true;
}

// False at the end of the stream as well as at a bad record; only damaged_ tells them apart.
bool RecordedInputReader::ReadRun(uint32_t* count) {
    if (damaged_ || at_ == bytes_.size()) return false;
    const uint8_t tag = bytes_[at_++];
    bool ok = true;
    if (tag == kRunTag) {
        uint64_t n = 0;
        // A run of 0 is refused, since Next takes one off the count at once and would wrap it.
        ok = GetVarint(&n) && n >= 1 && n <= std::numeric_limits<uint32_t>::max();
        *count = static_cast<uint32_t>(n);
    } else if (tag > kRunTag) {
        *count = tag - kRunTag;
    } else {
        // A frame: at least one part changed, and no bit beyond the four parts.
        ok = tag != 0 && (tag & 0xF0) == 0;
        RecordedInput next = last_;
        if (ok && (tag & kChangesX) != 0) ok = GetDifference(&next.mouseX);
        if (ok && (tag & kChangesY) != 0) ok = GetDifference(&next.mouseY);
        uint64_t value = 0;
        if (ok && (tag & kChangesSwitches) != 0) {
            // The mask is all ones from bit 0, so this comparison refuses any higher bit: format 1
            // allows up to 0x7FF.
            ok = GetVarint(&value) && value <= knownSwitches_;
            next.switches = static_cast<uint32_t>(value);
        }
        if (ok && (tag & kChangesButtons) != 0) {
            ok = GetVarint(&value) && value <= std::numeric_limits<uint32_t>::max();
            next.joystickButtons = static_cast<uint32_t>(value);
        }
        last_ = next;
        *count = 1;
    }
    if (!ok) damaged_ = true;
    return ok;
}

bool RecordedInputReader::Next(RecordedInput* input) {
    if (run_ == 0 && !ReadRun(&run_)) return false;
    --run_;
    *input = last_;
    return true;
}

bool CountRecordedFrames(std::span<const uint8_t> bytes, uint32_t limit, uint32_t* frames,
                         uint16_t format) {
    RecordedInputReader reader(bytes, format);
    // 64 bits, because a few bytes can claim runs of four billion frames each; the limit is
    // checked after each record.
    uint64_t total = 0;
    uint32_t count = 0;
    while (reader.ReadRun(&count)) {
        total += count;
        if (total > limit) return false;
    }
    if (reader.Damaged()) return false;
    *frames = static_cast<uint32_t>(total);
    return true;
}
