// One frame of input as a recording keeps it, and the compact stream of such frames:
// each frame says only what changed since the one before, and a run of unchanged frames
// is a single record. The layout is in docs/replay-format.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/kcontrols.h"

// What play reads of the input in one frame, and nothing more.
struct RecordedInput {
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    uint16_t switches = 0;         // the kSwitch bits
    uint32_t joystickButtons = 0;  // joystick 0's button word
    bool operator==(const RecordedInput&) const = default;
};

constexpr uint16_t kSwitchButton = 1u << 0;      // the left mouse button
constexpr uint16_t kSwitchQuit = 1u << 1;        // the window is to close
constexpr uint16_t kSwitchStickLeft = 1u << 2;   // joystick 0 at its left end
constexpr uint16_t kSwitchStickRight = 1u << 3;  // joystick 0 at its right end
constexpr int kFirstKeySwitch = 4;               // then one bit per key of kRecordedKeys

// The keys play reads, in the order of their switches: the arrows that nudge the bat,
// the level skip (Up and F4), launch and fire, the end of the game and the pause. A key
// that is not here reads as up in a recorded game.
inline constexpr uint8_t kRecordedKeys[] = {K_LEFT, K_RIGHT, K_UP, K_F4, K_SPACE, K_ESCAPE, K_P};
constexpr uint16_t kKnownSwitches = (1u << (kFirstKeySwitch + std::size(kRecordedKeys))) - 1;

// The frame as recorded; the joystick only when the game reads it (the gamepad option).
RecordedInput RecordInput(const KInputFrame& frame, bool quit, bool joystick);
// And back, for the game to read.
KInputFrame ReplayInput(const RecordedInput& input);

// The most bytes one frame takes in the stream, and one run.
constexpr size_t kMaxRecordBytes = 19;
constexpr size_t kMaxRunRecordBytes = 6;

// Writes frames into a buffer given once: nothing is allocated while a game is recorded.
class RecordedInputWriter {
  public:
    RecordedInputWriter() = default;
    RecordedInputWriter(uint8_t* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}
    // False once the buffer is full: this frame and all later ones are left out.
    bool Add(const RecordedInput& input);
    // Writes the run still open; false when the buffer is full.
    bool Finish();
    // The record Finish would write now for the run still open, put in out (room for
    // kMaxRunRecordBytes), without writing it: the stream so far is the bytes written and
    // these. Their count, 0 when no run is open.
    size_t OpenRunRecord(uint8_t* out) const;
    bool Full() const { return full_; }
    // Bytes and frames written so far (the open run's frames count once it is closed).
    size_t Size() const { return size_; }
    uint32_t Frames() const { return frames_; }

  private:
    bool Put(const uint8_t* bytes, size_t count);
    bool CloseRun();
    static size_t RunRecord(uint32_t run, uint8_t* out);

    uint8_t* buffer_ = nullptr;
    size_t capacity_ = 0;
    size_t size_ = 0;
    uint32_t frames_ = 0;
    uint32_t openRun_ = 0;
    RecordedInput last_;
    bool full_ = false;
};

// Reads the frames of a stream of bytes, checking each record as it comes.
class RecordedInputReader {
  public:
    RecordedInputReader() = default;
    explicit RecordedInputReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    // The next frame; false at the end of the stream or at a damaged record (Damaged).
    bool Next(RecordedInput* input);
    // Or a whole record at once: count frames in a row like the one Next would give next.
    bool ReadRun(uint32_t* count);
    bool Damaged() const { return damaged_; }
    bool AtEnd() const { return run_ == 0 && at_ == bytes_.size(); }

  private:
    bool GetVarint(uint64_t* value);
    bool GetDifference(int32_t* value);

    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
    uint32_t run_ = 0;
    RecordedInput last_;
    bool damaged_ = false;
};

// The frames of a whole stream; false when a record is damaged or there are more than
// limit frames.
bool CountRecordedFrames(std::span<const uint8_t> bytes, uint32_t limit, uint32_t* frames);
