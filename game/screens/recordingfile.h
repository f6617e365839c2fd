// A recorded game as a file: how the game began, how it ended, its input frame by
// frame, and a checksum. The layout is in docs/replay-format.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/play/carryover.h"
#include "game/screens/recordedinput.h"
#include "game/sound/soundcues.h"
#include "game/toolkit/cursor.h"
#include "game/toolkit/mouselatch.h"

// A recording stops at either bound (hours of play); the game goes on unrecorded.
constexpr size_t kMaxRecordedInputBytes = size_t{4} << 20;
constexpr uint32_t kMaxRecordedFrames = uint32_t{1} << 22;
constexpr size_t kRecordingHeaderSize = 160;
constexpr size_t kMaxRecordingFileSize = kRecordingHeaderSize + kMaxRecordedInputBytes + 4;

// Everything a recorded game depends on besides its input.
struct RecordingStart {
    uint64_t levelSet = 0;  // LevelSetFingerprint
    uint64_t pictures = 0;  // PlayPictureFingerprint
    int32_t levelCount = 0;
    int32_t startLevel = 1;
    uint32_t seed = 1;
    bool gamepad = false;  // the gamepad option was on
    // A game kept while it was played and not finished: its result is the state after its
    // last frame so far, and it goes on from there.
    bool kept = false;
    MouseLatchState latch;
    PlayCarryOver carry;
    CueRotation cues;
    CursorAnimation cursor;
};

struct RecordingResult {
    int32_t score = 0;
    int32_t level = 0;
    uint32_t frames = 0;       // frames shown from the game's start to its last frame
    uint32_t inputFrames = 0;  // frames of input in the stream
    uint64_t endState = 0;     // PlayStateFingerprint after the last frame
    bool operator==(const RecordingResult&) const = default;
};

struct Recording {
    uint16_t format = kRecordingVersion;  // of the file it came from; the new one's
    RecordingStart start;
    RecordingResult result;
    std::span<const uint8_t> input;  // the frame stream (recordedinput.h)
};

// The file's bytes.
std::vector<uint8_t> EncodeRecording(const Recording& recording);
// The same into out, whose memory is kept from one call to the next, with the stream
// made of the recording's input and then tail.
void EncodeRecordingInto(const Recording& recording, std::span<const uint8_t> tail,
                         std::vector<uint8_t>* out);
// Reads a file's bytes. False, with the reason in words for the player, when they are
// not a recording this game can replay; otherwise the input points into bytes.
bool ParseRecording(std::span<const uint8_t> bytes, Recording* recording, std::string* reason);

// CRC-32 (the one of zip and PNG).
uint32_t RecordingChecksum(std::span<const uint8_t> bytes);
