// The recording format: the stream of input frames and the file around it. What was
// written reads back the same; anything else (cut, damaged, of another kind or
// version, too large, random) is refused with its reason, without reading or taking
// more than the file holds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "game/screens/recordedinput.h"
#include "game/screens/recordingfile.h"
#include "game/screens/recordingstore.h"
#include "tests/common/test_files.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

RecordedInput At(int32_t x, int32_t y, uint32_t switches = 0, uint32_t buttons = 0) {
    return RecordedInput{x, y, switches, buttons};
}

std::vector<RecordedInput> Repeated(const RecordedInput& input, size_t count) {
    return std::vector<RecordedInput>(count, input);
}

std::vector<RecordedInput> Joined(std::initializer_list<std::vector<RecordedInput>> parts) {
    std::vector<RecordedInput> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A game's worth of input: the pointer wandering, the button and keys now and then, and
// long stretches of nothing.
std::vector<RecordedInput> SomeGame() {
    std::vector<RecordedInput> frames;
    std::mt19937 random(7);
    RecordedInput input = At(400, 300);
    for (int i = 0; i < 5000; ++i) {
        if (random() % 3 != 0) input.mouseX += static_cast<int32_t>(random() % 17) - 8;
        if (random() % 50 == 0) input.switches ^= static_cast<uint16_t>(1u << (random() % 11));
        frames.push_back(input);
    }
    return frames;
}

std::vector<uint8_t> Written(const std::vector<RecordedInput>& frames) {
    std::vector<uint8_t> buffer(frames.size() * kMaxRecordBytes + 16);
    RecordedInputWriter writer(buffer.data(), buffer.size());
    for (const RecordedInput& input : frames) EXPECT_TRUE(writer.Add(input));
    EXPECT_TRUE(writer.Finish());
    EXPECT_EQ(writer.Frames(), frames.size());
    buffer.resize(writer.Size());
    return buffer;
}

std::vector<RecordedInput> ReadAll(std::span<const uint8_t> bytes, bool* damaged) {
    RecordedInputReader reader(bytes);
    std::vector<RecordedInput> frames;
    RecordedInput input;
    while (reader.Next(&input)) frames.push_back(input);
    *damaged = reader.Damaged();
    return frames;
}

TEST(RecordedInput, FramesReadBackAsWritten) {
    const struct {
        const char* what;
        std::vector<RecordedInput> frames;
    } cases[] = {
        {"nothing", {}},
        {"a still start", Repeated(At(0, 0), 3)},
        {"runs around the short limit",
         Joined({Repeated(At(1, 1), 127), Repeated(At(2, 2), 128), Repeated(At(3, 3), 129)})},
        {"a long run", Joined({{At(5, 5)}, Repeated(At(6, 6), 70000)})},
        {"the pointer from end to end of its range",
         {At(kMin, kMax), At(kMax, kMin), At(kMin, kMin), At(0, 0), At(-1, 1)}},
        {"every switch and every button",
         {At(1, 1, kKnownSwitches, 0xFFFFFFFFu), At(1, 1, 0, 0), At(1, 1, kSwitchQuit, 1u << 31)}},
        {"a game", SomeGame()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = Written(c.frames);
        bool damaged = true;
        const std::vector<RecordedInput> back = ReadAll(bytes, &damaged);
        EXPECT_FALSE(damaged);
        EXPECT_EQ(back, c.frames);
        uint32_t counted = 0;
        EXPECT_TRUE(CountRecordedFrames(bytes, kMaxRecordedFrames, &counted));
        EXPECT_EQ(counted, c.frames.size());
    }
    // Compact: a still frame costs nothing, a small move two bytes.
    EXPECT_LE(Written(Joined({{At(5, 5)}, Repeated(At(6, 6), 70000)})).size(), 10u);
    EXPECT_LE(Written(SomeGame()).size(), 5000u * 2 + 500);
}

// What play reads of a frame goes into the recording and back: the keys of both
// formats, the pad's buttons only with the gamepad option, the window's state.
TEST(RecordedInput, AFrameRecordsWhatPlayReadsOfIt) {
    KInputFrame frame;
    frame.mouseX = -3;
    frame.mouseY = 700;
    frame.mouseButton = true;
    frame.rightButton = true;  // not read by play
    frame.keys[K_RETURN] = true;
    frame.keys[K_P] = true;
    frame.keys[K_A] = true;  // not read by play
    frame.joysticks[0] = KInputFrame::Joystick{true, false, 0x21, kPadA | kPadBack | kPadUp};
    frame.joysticks[1].buttons = 4;  // nor the second joystick
    FrameWindow window;
    window.background = true;
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad);
        const RecordedInput input = RecordInput(frame, window, pad);
        const KInputFrame back = ReplayInput(input);
        EXPECT_EQ(back.mouseX, -3);
        EXPECT_EQ(back.mouseY, 700);
        EXPECT_TRUE(back.mouseButton);
        EXPECT_FALSE(back.rightButton);
        EXPECT_TRUE(back.keys[K_RETURN]);
        EXPECT_TRUE(back.keys[K_P]);
        EXPECT_FALSE(back.keys[K_A]);
        EXPECT_EQ(back.joysticks[0].left, pad);
        EXPECT_EQ(back.joysticks[0].buttons, pad ? 0x21u : 0u);
        EXPECT_EQ(back.joysticks[0].pad, pad ? (kPadA | kPadBack) : 0u);
        EXPECT_EQ(back.joysticks[1].buttons, 0u);
        EXPECT_TRUE(ReplayWindow(input).background);
        EXPECT_FALSE(ReplayWindow(input).quit);
        EXPECT_LE(input.switches, kKnownSwitches);
    }
}

TEST(RecordedInput, AFullBufferKeepsTheFramesThatFit) {
    const std::vector<RecordedInput> frames = SomeGame();
    std::vector<uint8_t> buffer(200);
    RecordedInputWriter writer(buffer.data(), buffer.size());
    size_t kept = 0;
    while (kept < frames.size() && writer.Add(frames[kept])) ++kept;
    ASSERT_LT(kept, frames.size());
    EXPECT_TRUE(writer.Full());
    EXPECT_FALSE(writer.Add(frames[kept]));
    EXPECT_FALSE(writer.Finish());
    EXPECT_LE(writer.Size(), buffer.size());
    bool damaged = true;
    const std::vector<RecordedInput> back =
        ReadAll(std::span<const uint8_t>(buffer.data(), writer.Size()), &damaged);
    EXPECT_FALSE(damaged);
    // All that was written reads back, but for a run left open when the buffer filled.
    ASSERT_LE(back.size(), kept);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), frames.begin()));
}

// A game kept in mid-play is the bytes written so far and the record of the run still
// open: at any frame, they read back as the frames so far, and they are the very bytes
// the whole stream begins with had it ended there. Runs long enough for a counted run
// are in the game too.
TEST(RecordedInput, TheStreamSoFarIsTheBytesWrittenAndTheOpenRun) {
    const std::vector<RecordedInput> frames =
        Joined({SomeGame(), Repeated(At(3, 3), 300), {At(4, 4)}, Repeated(At(4, 4), 100000)});
    std::vector<uint8_t> buffer(frames.size() * kMaxRecordBytes + 16);
    RecordedInputWriter writer(buffer.data(), buffer.size());
    for (size_t n = 0; n < frames.size(); ++n) {
        ASSERT_TRUE(writer.Add(frames[n]));
        if (n % 97 != 0 && n != 5299 && n != frames.size() - 1) continue;
        uint8_t run[kMaxRunRecordBytes];
        std::vector<uint8_t> soFar(buffer.begin(), buffer.begin() + writer.Size());
        const size_t runBytes = writer.OpenRunRecord(run);
        soFar.insert(soFar.end(), run, run + runBytes);
        const std::vector<RecordedInput> upTo(frames.begin(), frames.begin() + n + 1);
        ASSERT_EQ(soFar, Written(upTo)) << n;
    }
}

TEST(RecordedInput, DamagedRecordsAreRefused) {
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a frame that changes nothing", {0x00}},
        {"a part that does not exist", {0x10}},
        {"a move without its difference", {0x01}},
        {"a difference cut short", {0x01, 0x80}},
        {"a difference of six bytes", {0x01, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
        {"a pointer beyond its range", {0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x1F}},
        {"a switch that does not exist", {0x04, 0x80, 0x80, 0x08}},
        {"buttons beyond 32 bits", {0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F}},
        {"a run without its length", {0x80}},
        {"a run of no frames", {0x80, 0x00}},
        {"a run beyond 32 bits", {0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F}},
        {"a good frame, then damage", {0x03, 0x02, 0x02, 0x85, 0x40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool damaged = false;
        ReadAll(c.bytes, &damaged);
        EXPECT_TRUE(damaged);
        uint32_t counted = 0;
        EXPECT_FALSE(CountRecordedFrames(c.bytes, kMaxRecordedFrames, &counted));
    }
    // The first format had no switch beyond P: Return there is damage.
    const std::vector<uint8_t> returnKey = {0x04, 0x80, 0x10};
    uint32_t counted = 0;
    EXPECT_TRUE(CountRecordedFrames(returnKey, kMaxRecordedFrames, &counted));
    EXPECT_FALSE(CountRecordedFrames(returnKey, kMaxRecordedFrames, &counted, 1));
    // Whole runs are counted without going frame by frame, and no further than asked.
    const std::vector<uint8_t> huge = {0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
    EXPECT_TRUE(CountRecordedFrames(huge, std::numeric_limits<uint32_t>::max(), &counted));
    EXPECT_EQ(counted, std::numeric_limits<uint32_t>::max());
    EXPECT_FALSE(CountRecordedFrames(huge, kMaxRecordedFrames, &counted));
}

// ---- the file ----

Recording SomeRecording(const std::vector<uint8_t>& input, uint32_t inputFrames) {
    Recording r;
    r.start.levelSet = 0x0123456789ABCDEFull;
    r.start.pictures = 0xFEDCBA9876543210ull;
    r.start.levelCount = 40;
    r.start.startLevel = 3;
    r.start.seed = 0xDEADBEEF;
    r.start.gamepad = true;
    r.start.latch = MouseLatchState{true, false};
    r.start.carry.batX = 512.5f;
    r.start.carry.cornerMonkeyFrame = 7.25f;
    r.start.carry.stripScroll = 43.0f;
    r.start.carry.gravity = 0.03f;
    r.start.carry.maxBallSpeed = 6;
    r.start.carry.ballSpeedStep = 0.4f;
    r.start.carry.panelMood = false;
    r.start.carry.gunStep = 12;
    r.start.carry.shotSlot = 7;
    r.start.carry.descentTimer = 3;
    r.start.carry.bonusFrameCounter = 70;
    r.start.carry.demolitionFrameCounter = 6;
    r.start.carry.batAnimFrameCounter = 4;
    r.start.carry.gunFrameCounter = 1;
    r.start.carry.panelMonkey = PanelMonkeyFrame{2, 5, 8};
    r.start.cues = CueRotation{1, 2, 11, 2, 7, 2, 1};
    r.start.cursor = CursorAnimation{150, 3, 42};
    r.result = RecordingResult{12345, 5, inputFrames - 3, inputFrames, 0x0F1E2D3C4B5A6978ull};
    r.input = input;
    return r;
}

// A whole file as the game writes it, from a game's worth of input.
struct SampleFile {
    std::vector<uint8_t> input = Written(SomeGame());
    std::vector<uint8_t> bytes = EncodeRecording(SomeRecording(input, 5000));
};

// Sets a field and seals the file again, as a maker of a hostile file would.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, const void* value,
                             size_t size) {
    std::memcpy(bytes.data() + at, value, size);
    const uint32_t checksum =
        RecordingChecksum(std::span<const uint8_t>(bytes.data(), bytes.size() - 4));
    std::memcpy(bytes.data() + bytes.size() - 4, &checksum, 4);
    return bytes;
}

template <typename T>
std::vector<uint8_t> Patched(const std::vector<uint8_t>& bytes, size_t at, T value) {
    return Patched(bytes, at, &value, sizeof value);
}

std::string Refusal(std::span<const uint8_t> bytes) {
    Recording recording;
    std::string reason;
    if (ParseRecording(bytes, &recording, &reason)) return "accepted";
    return reason;
}

const std::string kNotOne = "This is not a Tazzlewick recording.";
const std::string kCut = "This recording is damaged: it is cut short.";
const std::string kChecksum = "This recording is damaged: its checksum does not match.";
const std::string kDisagrees = "This recording is damaged: its contents do not agree.";
const std::string kTooLarge = "This file is too large to be a Tazzlewick recording.";

TEST(RecordingFile, ReadsBackAsWritten) {
    const SampleFile file;
    EXPECT_EQ(file.bytes.size(), kRecordingHeaderSize + file.input.size() + 4);
    Recording back;
    std::string reason;
    ASSERT_TRUE(ParseRecording(file.bytes, &back, &reason)) << reason;
    const Recording want = SomeRecording(file.input, 5000);
    EXPECT_EQ(EncodeRecording(back), file.bytes);
    EXPECT_EQ(back.start.seed, want.start.seed);
    EXPECT_EQ(back.start.carry.batX, want.start.carry.batX);
    EXPECT_EQ(back.start.carry.panelMonkey.row, 8);
    EXPECT_EQ(back.start.cues.ballKnock, 11);
    EXPECT_EQ(back.start.cursor.frameX, 42);
    EXPECT_TRUE(back.start.gamepad);
    EXPECT_TRUE(back.start.latch.downAtLastPoll);
    EXPECT_FALSE(back.start.latch.heldPressIgnored);
    EXPECT_EQ(back.result.score, 12345);
    EXPECT_EQ(back.result.inputFrames, 5000u);
    EXPECT_EQ(back.result.endState, 0x0F1E2D3C4B5A6978ull);
    EXPECT_TRUE(
        std::equal(back.input.begin(), back.input.end(), file.input.begin(), file.input.end()));
}

// Offsets of the header's fields (docs/replay-format.md).
constexpr size_t kVersionAt = 4;
constexpr size_t kFlagsAt = 6;
constexpr size_t kStartLevelAt = 28;
constexpr size_t kBatXAt = 36;
constexpr size_t kPanelMoodAt = 98;
constexpr size_t kPaddingAt = 99;
constexpr size_t kFramesAt = 140;
constexpr size_t kInputFramesAt = 144;
constexpr size_t kInputSizeAt = 156;
constexpr uint16_t kKeptFlag = 1u << 3;

// A file of the second format has the same layout, without kept games: it reads, and
// writes back as it was. A kept game stops after a flip, before the next frame is taken:
// as many frames shown as taken, or fewer after a pause; but at least one taken.
TEST(RecordingFile, ReadsTheSecondFormatAndKeptGames) {
    const SampleFile file;
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        uint16_t format;
        bool kept;
    } cases[] = {
        {"the second format", Patched(file.bytes, kVersionAt, uint16_t{2}), 2, false},
        {"a kept game", Patched(file.bytes, kFlagsAt, uint16_t{kKeptFlag}), 3, true},
        {"a kept game stopped after a flip",
         Patched(Patched(file.bytes, kFlagsAt, uint16_t{kKeptFlag}), kFramesAt, uint32_t{5000}), 3,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Recording back;
        std::string reason;
        ASSERT_TRUE(ParseRecording(c.bytes, &back, &reason)) << reason;
        EXPECT_EQ(back.format, c.format);
        EXPECT_EQ(back.start.kept, c.kept);
        EXPECT_EQ(EncodeRecording(back), c.bytes);
    }
    // A kept game of no frame at all is none.
    Recording none = SomeRecording({}, 0);
    none.start.kept = true;
    none.result.frames = 0;
    EXPECT_EQ(Refusal(EncodeRecording(none)), kDisagrees);
}

// A file of the first format is read as what it is: its stream with the switches of
// that format, and it encodes back to itself.
TEST(RecordingFile, AFirstFormatFileIsRead) {
    const std::vector<RecordedInput> frames = {At(1, 1, kKnownSwitchesFormat1), At(2, 2)};
    const std::vector<uint8_t> input = Written(frames);
    Recording old = SomeRecording(input, 2);
    old.format = 1;
    old.result.frames = 1;
    const std::vector<uint8_t> bytes = EncodeRecording(old);
    Recording back;
    std::string reason;
    ASSERT_TRUE(ParseRecording(bytes, &back, &reason)) << reason;
    EXPECT_EQ(back.format, 1);
    EXPECT_EQ(EncodeRecording(back), bytes);
    // A switch only the second format has is damage in the first.
    Recording newer = old;
    const std::vector<uint8_t> background = Written({At(1, 1, kSwitchBackground), At(2, 2)});
    newer.input = background;
    EXPECT_EQ(Refusal(EncodeRecording(newer)), kDisagrees);
    newer.format = kRecordingVersion;
    EXPECT_EQ(Refusal(EncodeRecording(newer)), "accepted");
}

TEST(RecordingFile, RefusesWhatItCannotReplayAndSaysWhy) {
    const SampleFile file;
    const std::vector<uint8_t>& good = file.bytes;
    std::vector<uint8_t> damagedStream = good;
    damagedStream[kRecordingHeaderSize] = 0x00;
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string reason;
    } cases[] = {
        {"nothing", {}, kNotOne},
        {"a magic cut short", {'T', 'Z', 'R'}, kNotOne},
        {"the magic alone", {'T', 'Z', 'R', 'C'}, kCut},
        {"another version", Patched(good, kVersionAt, uint16_t{4}),
         "This recording was made by another version of Tazzlewick (recording format 4; this "
         "game plays formats 1 to 3)."},
        {"the version before any", Patched(good, kVersionAt, uint16_t{0}),
         "This recording was made by another version of Tazzlewick (recording format 0; this "
         "game plays formats 1 to 3)."},
        {"a kept game in the second format, which had none",
         Patched(Patched(good, kVersionAt, uint16_t{2}), kFlagsAt, uint16_t{kKeptFlag}),
         kDisagrees},
        {"its header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 100), kCut},
        {"its stream cut short", std::vector<uint8_t>(good.begin(), good.end() - 10), kChecksum},
        {"a start before the first level", Patched(good, kStartLevelAt, int32_t{0}), kDisagrees},
        {"a bat that is not a number", Patched(good, kBatXAt, std::nanf("")), kDisagrees},
        {"a bat at infinity", Patched(good, kBatXAt, INFINITY), kDisagrees},
        {"a flag that does not exist", Patched(good, kFlagsAt, uint16_t{0x80}), kDisagrees},
        {"a mood that is not a yes or no", Patched(good, kPanelMoodAt, uint8_t{2}), kDisagrees},
        {"padding that is not zero", Patched(good, kPaddingAt, uint8_t{1}), kDisagrees},
        {"as many frames shown as taken", Patched(good, kFramesAt, uint32_t{5000}), kDisagrees},
        {"a kept game with more frames shown than taken",
         Patched(Patched(good, kFlagsAt, uint16_t{kKeptFlag}), kFramesAt, uint32_t{5001}),
         kDisagrees},
        {"frames the stream does not hold", Patched(good, kInputFramesAt, uint32_t{5001}),
         kDisagrees},
        {"a stream size that is not the stream's", Patched(good, kInputSizeAt, uint32_t{1}),
         kDisagrees},
        {"a damaged stream, sealed again", Patched(damagedStream, kRecordingHeaderSize, uint8_t{0}),
         kDisagrees},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Refusal(c.bytes), c.reason);
    }
}

TEST(RecordingFile, RefusesEveryCutAndEveryFlippedBit) {
    const SampleFile file;
    // A shorter file: every length is refused, as cut short or by its checksum.
    for (size_t size = 0; size < file.bytes.size(); size += (size < 400 ? 1 : 97)) {
        const std::string reason = Refusal(std::span<const uint8_t>(file.bytes.data(), size));
        ASSERT_NE(reason, "accepted") << size;
        EXPECT_TRUE(reason == kNotOne || reason == kCut || reason == kChecksum) << size;
    }
    // One bit changed anywhere: the version is named when the version changed, else the
    // checksum (or the magic) tells.
    for (size_t at = 0; at < file.bytes.size(); at += (at < 400 ? 1 : 31)) {
        for (int bit = 0; bit < 8; bit += 3) {
            std::vector<uint8_t> bytes = file.bytes;
            bytes[at] ^= static_cast<uint8_t>(1u << bit);
            ASSERT_NE(Refusal(bytes), "accepted") << at << " bit " << bit;
        }
    }
}

TEST(RecordingFile, RefusesOtherFilesAndNoise) {
    const fs::path data = test_files::GeneratedDataTree();
    std::vector<std::vector<uint8_t>> others;
    if (!data.empty()) {
        for (const char* name : {"tazzle.ini", "data/levels/maps/01_first_light.map",
                                 "data/audio/ballbat1.ogg", "data/sprites/replay.bmp"}) {
            const std::string text = test_files::ReadText(data / name);
            ASSERT_FALSE(text.empty()) << name;
            others.emplace_back(text.begin(), text.end());
        }
    }
    for (const auto& bytes : others) EXPECT_EQ(Refusal(bytes), kNotOne);

    // Noise, also behind the right magic and version.
    std::mt19937 random(2024);
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> bytes(random() % 2000);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        if (i % 2 == 0 && bytes.size() >= 6) {
            std::memcpy(bytes.data(), "TZRC\x01\x00", 6);
        }
        EXPECT_NE(Refusal(bytes), "accepted") << i;
    }
}

TEST(RecordingFile, AFileBeyondTheLimitIsReadNoFurther) {
    const fs::path folder = test_files::FreshFolderForTest("tazzle-recording-limit");
    const SampleFile file;
    const struct {
        const char* what;
        uint64_t size;  // sparse beyond the sample's bytes
        std::string reason;
    } cases[] = {
        {"at the limit", kMaxRecordingFileSize, kChecksum},
        {"a byte beyond", kMaxRecordingFileSize + 1, kTooLarge},
        {"three gigabytes", uint64_t{3} << 30, kTooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = folder / "big.tzr";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.bytes.data()),
                   static_cast<std::streamsize>(file.bytes.size()));
        fs::resize_file(path, c.size);
        std::vector<uint8_t> bytes;
        std::string reason;
        ASSERT_TRUE(ReadRecordingFile(path.string(), &bytes, &reason)) << reason;
        EXPECT_LE(bytes.size(), kMaxRecordingFileSize + 1);
        EXPECT_EQ(Refusal(bytes), c.reason);
    }
    std::vector<uint8_t> bytes;
    std::string reason;
    EXPECT_FALSE(ReadRecordingFile((folder / "none.tzr").string(), &bytes, &reason));
    EXPECT_EQ(reason, "This recording cannot be read.");
    fs::remove_all(folder);
}

}  // namespace
