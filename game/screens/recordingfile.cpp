#include "game/screens/recordingfile.h"

#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "game/screens/recordedinput.h"

namespace {

constexpr char kMagic[4] = {'T', 'Z', 'R', 'C'};
constexpr size_t kVersionAt = 4;
constexpr size_t kChecksumSize = 4;

// The flags word beside the version.
constexpr uint16_t kFlagGamepad = 1u << 0;
constexpr uint16_t kFlagButtonHeld = 1u << 1;    // down at the last poll before the game
constexpr uint16_t kFlagPressIgnored = 1u << 2;  // and that press ignored
constexpr uint16_t kFlagKept = 1u << 3;          // an unfinished game, kept to go on with
constexpr uint16_t kKnownFlags = kFlagGamepad | kFlagButtonHeld | kFlagPressIgnored | kFlagKept;
// Formats 1 and 2 knew no kept games.
constexpr uint16_t kFlagsBeforeKeptGames = kFlagGamepad | kFlagButtonHeld | kFlagPressIgnored;
constexpr uint16_t kFirstFormatWithKeptGames = 3;

constexpr const char* kNotARecording = "This is not a Tazzlewick recording.";
constexpr const char* kCutShort = "This recording is damaged: it is cut short.";
constexpr const char* kBadChecksum = "This recording is damaged: its checksum does not match.";
constexpr const char* kInconsistent = "This recording is damaged: its contents do not agree.";
constexpr const char* kTooLarge = "This file is too large to be a Tazzlewick recording.";

// Values go into the file as their little-endian bytes (the game runs on little-endian
// machines only), booleans as one byte 0 or 1.
class FieldWriter {
  public:
    explicit FieldWriter(std::vector<uint8_t>* out) : out_(out) {}
    template <typename T>
    void Field(T& value) {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        out_->insert(out_->end(), bytes, bytes + sizeof(T));
    }
    void Flag(bool& value) { out_->push_back(value ? 1 : 0); }
    void Zeros(size_t count) { out_->insert(out_->end(), count, 0); }

  private:
    std::vector<uint8_t>* out_;
};

class FieldReader {
  public:
    FieldReader(std::span<const uint8_t> bytes, size_t at) : bytes_(bytes), at_(at) {}
    template <typename T>
    void Field(T& value) {
        static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
        if (!Have(sizeof(T))) return;
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
    }
    void Flag(bool& value) {
        if (!Have(1)) return;
        const uint8_t byte = bytes_[at_++];
        if (byte > 1) ok_ = false;
        value = byte == 1;
    }
    void Zeros(size_t count) {
        if (!Have(count)) return;
        for (size_t i = 0; i < count; ++i) {
            if (bytes_[at_ + i] != 0) ok_ = false;
        }
        at_ += count;
    }
    bool Ok() const { return ok_; }

  private:
    bool Have(size_t count) {
        if (count > bytes_.size() - at_) ok_ = false;
        return ok_;
    }
    std::span<const uint8_t> bytes_;
    size_t at_;
    bool ok_ = true;
};

// The header after the magic, the version and the flags, in file order; the one list
// both directions go through.
template <typename Io>
void HeaderFields(Io& io, RecordingStart& s, RecordingResult& r, uint32_t& inputSize) {
    io.Field(s.levelSet);
    io.Field(s.pictures);
    io.Field(s.levelCount);
    io.Field(s.startLevel);
    io.Field(s.seed);
    PlayCarryOver& c = s.carry;
    io.Field(c.batX);
    io.Field(c.cornerMonkeyFrame);
    io.Field(c.stripScroll);
    io.Field(c.gravity);
    io.Field(c.maxBallSpeed);
    io.Field(c.ballSpeedStep);
    io.Field(c.gunStep);
    io.Field(c.descentTimer);
    io.Field(c.bonusFrameCounter);
    io.Field(c.demolitionFrameCounter);
    io.Field(c.batAnimFrameCounter);
    io.Field(c.gunFrameCounter);
    io.Field(c.panelMonkey.tick);
    io.Field(c.panelMonkey.column);
    io.Field(c.panelMonkey.row);
    io.Field(c.shotSlot);
    io.Flag(c.panelMood);
    io.Zeros(1);
    CueRotation& q = s.cues;
    io.Field(q.wallBounce);
    io.Field(q.fruitCatch);
    io.Field(q.ballKnock);
    io.Field(q.metalCrate);
    io.Field(q.batHit);
    io.Field(q.batHitHeavy);
    io.Field(q.crate);
    io.Zeros(2);
    io.Field(s.cursor.frameCounter);
    io.Field(s.cursor.stepCounter);
    io.Field(s.cursor.frameX);
    io.Field(r.score);
    io.Field(r.level);
    io.Field(r.frames);
    io.Field(r.inputFrames);
    io.Field(r.endState);
    io.Field(inputSize);
}

uint16_t FlagsOf(const RecordingStart& s) {
    uint16_t flags = 0;
    if (s.gamepad) flags |= kFlagGamepad;
    if (s.latch.downAtLastPoll) flags |= kFlagButtonHeld;
    if (s.latch.heldPressIgnored) flags |= kFlagPressIgnored;
    if (s.kept) flags |= kFlagKept;
    return flags;
}

uint16_t Read16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// The game keeps the bat and its decorations near the track, and its counters within a
// few hundred; these bounds lie far beyond that, and far enough inside the ranges of the
// types that the arithmetic of the longest recording cannot leave them.
constexpr float kMaxPosition = 1 << 20;
constexpr int32_t kMaxCounter = 1 << 30;

bool WithinPosition(float f) {
    return std::isfinite(f) && std::fabs(f) <= kMaxPosition;
}

bool WithinCounter(int32_t n) {
    return n >= -kMaxCounter && n <= kMaxCounter;
}

// What the game could not have written: a start before the first level, positions that
// are not numbers or far off the screen, counters far beyond their cycles, a stream
// whose frames are not the count the header gives.
bool HoldsTogether(const Recording& rec) {
    const RecordingStart& s = rec.start;
    const PlayCarryOver& c = s.carry;
    // The physics are any finite numbers a map may hold: the first map replaces them.
    for (float f : {c.gravity, c.maxBallSpeed, c.ballSpeedStep}) {
        if (!std::isfinite(f)) return false;
    }
    for (float f : {c.batX, c.cornerMonkeyFrame, c.stripScroll}) {
        if (!WithinPosition(f)) return false;
    }
    for (int32_t n : {c.gunStep, c.descentTimer, c.bonusFrameCounter, c.demolitionFrameCounter,
                      c.batAnimFrameCounter, c.gunFrameCounter, c.panelMonkey.tick,
                      s.cursor.frameCounter, s.cursor.stepCounter}) {
        if (!WithinCounter(n)) return false;
    }
    if (s.levelCount < 0 || s.startLevel < 1) return false;
    const RecordingResult& r = rec.result;
    if (r.level < s.startLevel || r.inputFrames > kMaxRecordedFrames) return false;
    // A finished game took one frame more than it showed, after its last flip; a kept one
    // stops after a flip, before the next frame is taken, and has at least its first.
    if (s.kept ? (r.inputFrames == 0 || r.frames > r.inputFrames) : r.frames >= r.inputFrames) {
        return false;
    }
    uint32_t frames = 0;
    return CountRecordedFrames(rec.input, kMaxRecordedFrames, &frames, rec.format) &&
           frames == r.inputFrames;
}

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

uint32_t RecordingChecksum(std::span<const uint8_t> bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t byte : bytes) c = kCrcTable[(c ^ byte) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> EncodeRecording(const Recording& recording) {
    std::vector<uint8_t> out;
    EncodeRecordingInto(recording, {}, &out);
    return out;
}

void EncodeRecordingInto(const Recording& recording, std::span<const uint8_t> tail,
                         std::vector<uint8_t>* out) {
    out->assign(kMagic, kMagic + sizeof kMagic);
    out->reserve(kRecordingHeaderSize + recording.input.size() + tail.size() + kChecksumSize);
    RecordingStart start = recording.start;
    RecordingResult result = recording.result;
    uint16_t version = recording.format;
    uint16_t flags = FlagsOf(start);
    uint32_t inputSize = static_cast<uint32_t>(recording.input.size() + tail.size());
    FieldWriter writer(out);
    writer.Field(version);
    writer.Field(flags);
    HeaderFields(writer, start, result, inputSize);
    out->insert(out->end(), recording.input.begin(), recording.input.end());
    out->insert(out->end(), tail.begin(), tail.end());
    uint32_t checksum = RecordingChecksum(*out);
    writer.Field(checksum);
}

bool ParseRecording(std::span<const uint8_t> bytes, Recording* recording, std::string* reason) {
    // The magic first, then the version: a file of another kind or another version is
    // named as such, whatever else it holds.
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        *reason = kNotARecording;
        return false;
    }
    if (bytes.size() < kVersionAt + 2) {
        *reason = kCutShort;
        return false;
    }
    const uint16_t version = Read16(bytes, kVersionAt);
    if (version < kOldestRecordingVersion || version > kRecordingVersion) {
        *reason = "This recording was made by another version of Tazzlewick (recording format " +
                  std::to_string(version) + "; this game plays formats " +
                  std::to_string(kOldestRecordingVersion) + " to " +
                  std::to_string(kRecordingVersion) + ").";
        return false;
    }
    if (bytes.size() > kMaxRecordingFileSize) {
        *reason = kTooLarge;
        return false;
    }
    if (bytes.size() < kRecordingHeaderSize + kChecksumSize) {
        *reason = kCutShort;
        return false;
    }
    const size_t body = bytes.size() - kChecksumSize;
    uint32_t stored = 0;
    std::memcpy(&stored, bytes.data() + body, sizeof stored);
    if (RecordingChecksum(bytes.first(body)) != stored) {
        *reason = kBadChecksum;
        return false;
    }

    Recording rec;
    rec.format = version;
    const uint16_t flags = Read16(bytes, kVersionAt + 2);
    rec.start.gamepad = (flags & kFlagGamepad) != 0;
    rec.start.latch.downAtLastPoll = (flags & kFlagButtonHeld) != 0;
    rec.start.latch.heldPressIgnored = (flags & kFlagPressIgnored) != 0;
    rec.start.kept = (flags & kFlagKept) != 0;
    uint32_t inputSize = 0;
    FieldReader reader(bytes, kVersionAt + 4);
    HeaderFields(reader, rec.start, rec.result, inputSize);
    const uint16_t known =
        version < kFirstFormatWithKeptGames ? kFlagsBeforeKeptGames : kKnownFlags;
    if (!reader.Ok() || (flags & ~known) != 0 || inputSize != body - kRecordingHeaderSize) {
        *reason = kInconsistent;
        return false;
    }
    rec.input = bytes.subspan(kRecordingHeaderSize, inputSize);
    if (!HoldsTogether(rec)) {
        *reason = kInconsistent;
        return false;
    }
    *recording = rec;
    return true;
}
