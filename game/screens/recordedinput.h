// One frame of input as a recording keeps it, and the compact stream of such frames:
// each frame says only what changed since the one before, and a run of unchanged frames
// is a single record. The layout is in docs/replay-format.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "engine/kcontrols.h"

// What play reads of the input in one frame, and nothing more.
struct RecordedInput {
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    uint32_t switches = 0;         // the kSwitch bits
    uint32_t joystickButtons = 0;  // joystick 0's button word
    bool operator==(const RecordedInput&) const = default;
};

constexpr uint32_t kSwitchButton = 1u << 0;      // the left mouse button
constexpr uint32_t kSwitchQuit = 1u << 1;        // the window is to close
constexpr uint32_t kSwitchStickLeft = 1u << 2;   // joystick 0 at its left end
constexpr uint32_t kSwitchStickRight = 1u << 3;  // joystick 0 at its right end
constexpr int kFirstKeySwitch = 4;               // then one bit per key of kRecordedKeys

// The keys play reads, in the order of their switches: the arrows that nudge the bat,
// the level skip (Up and F4), launch and fire, the end of the game, the pause, and (from
// format 2) Return, which ends the end picture. A key that is not here reads as up in a
// recorded game.
inline constexpr uint8_t kRecordedKeys[] = {K_LEFT,  K_RIGHT,  K_UP, K_F4,
                                            K_SPACE, K_ESCAPE, K_P,  K_RETURN};
// Then, from format 2, the gamepad's buttons that play reads (launch, the end picture,
// the pause and its end), and whether the window was in the background (play pauses).
inline constexpr uint32_t kRecordedPadButtons[] = {kPadA, kPadB, kPadStart, kPadBack};
constexpr int kFirstPadSwitch = kFirstKeySwitch + static_cast<int>(std::size(kRecordedKeys));
constexpr uint32_t kSwitchBackground = 1u << (kFirstPadSwitch + std::size(kRecordedPadButtons));
constexpr uint32_t kKnownSwitches = (kSwitchBackground << 1) - 1;
// Format 1 had the first seven keys and nothing after them.
constexpr uint32_t kKnownSwitchesFormat1 = (1u << (kFirstKeySwitch + 7)) - 1;

// The window as a frame of input sees it.
struct FrameWindow {
    bool quit = false;        // it is to close
    bool background = false;  // another window has the focus
};

// The frame as recorded; the joystick only when the game reads it (the gamepad option).
RecordedInput RecordInput(const KInputFrame& frame, const FrameWindow& window, bool joystick);
// And back, for the game to read.
KInputFrame ReplayInput(const RecordedInput& input);
FrameWindow ReplayWindow(const RecordedInput& input);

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

// The recording format this game writes, and the oldest it still reads. Format 3 added
// kept games to format 2, whose stream it shares.
constexpr uint16_t kRecordingVersion = 3;
constexpr uint16_t kOldestRecordingVersion = 1;

// Reads the frames of a stream of bytes of a format, checking each record as it comes.
class RecordedInputReader {
  public:
    RecordedInputReader() = default;
    explicit RecordedInputReader(std::span<const uint8_t> bytes,
                                 uint16_t format = kRecordingVersion)
        : bytes_(bytes), knownSwitches_(format == 1 ? kKnownSwitchesFormat1 : kKnownSwitches) {}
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
    uint32_t knownSwitches_ = kKnownSwitches;
    size_t at_ = 0;
    uint32_t run_ = 0;
    RecordedInput last_;
    bool damaged_ = false;
};

// The frames of a whole stream of a format; false when a record is damaged or there are
// more than limit frames.
bool CountRecordedFrames(std::span<const uint8_t> bytes, uint32_t limit, uint32_t* frames,
                         uint16_t format = kRecordingVersion);
