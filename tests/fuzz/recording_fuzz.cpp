// A recording of any bytes, read three ways: as a file (refused with a reason, or read
// whole: its frames add up to its count and it encodes back to the very bytes), as the
// same file sealed with a right checksum and the fingerprint of the pictures here (so
// that the fields behind it are reached, and a recording read whole is played back for
// some frames on a level of the game, as a replay plays it), and as a bare stream of
// input frames.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "engine/kcontrols.h"
#include "game/level/levelmap.h"
#include "game/play/carryover.h"
#include "game/play/frame.h"
#include "game/play/gamestate.h"
#include "game/screens/gameloop.h"
#include "game/screens/gamerecording.h"
#include "game/screens/recordedinput.h"
#include "game/screens/recordingfile.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/inputframes.h"
#include "game/toolkit/mouselatch.h"
#include "tests/fuzz/playfield.h"

namespace {

constexpr int kFrames = 300;
constexpr size_t kPicturesAt = 16;

// The level the replays play: a map the level compiler made.
const LevelRecord& Level() {
    static const LevelRecord level = [] {
        LevelRecord record;
        std::ifstream in(TAZZLE_FUZZ_LEVEL, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (bytes.size() != kMapFileSize) std::abort();
        DecodeLevelRecord(bytes.data(), bytes.size(), &record);
        return record;
    }();
    return level;
}

// The recording's game, started as a replay starts it and played as the game loop plays
// a frame, for at most kFrames frames; the state it started from goes back after.
void Play(const Recording& recording) {
    fuzz::FreshGameState(false);
    StartNewGame();
    SetUpReplay(recording, nullptr);
    if (StartGameInput() != nullptr) std::abort();  // the pictures' fingerprint was set
    fuzz::PlayLevelMap(Level());
    for (int frame = 0; frame < kFrames; ++frame) {
        const bool held = PollMouseButton();
        if (KControls::IsKeyDown(K_ESCAPE) || IsLevelComplete()) break;
        if (AreAllBallsLost()) {
            if (--gameState.lives <= 0) break;
            ResetPlayfield(false);
        }
        StepFrameOfPlay(held);
        NextInputFrameAfterFlip();
        if (QuitRequested()) break;
    }
    EndGameInput();
    FinishReplay();
}

void ReadAsFile(std::span<const uint8_t> bytes, bool play) {
    Recording recording;
    std::string reason;
    if (!ParseRecording(bytes, &recording, &reason)) {
        if (reason.empty()) std::abort();
        return;
    }
    RecordedInputReader reader(recording.input);
    RecordedInput input;
    uint32_t frames = 0;
    while (frames <= recording.result.inputFrames && reader.Next(&input)) ++frames;
    if (reader.Damaged() || !reader.AtEnd() || frames != recording.result.inputFrames) {
        std::abort();
    }
    const std::vector<uint8_t> again = EncodeRecording(recording);
    if (again.size() != bytes.size() ||
        std::memcmp(again.data(), bytes.data(), bytes.size()) != 0) {
        std::abort();
    }
    if (play) Play(recording);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (fuzz::InstallPlayPictures(), true);
    (void)installed;
    const std::span<const uint8_t> bytes(data, size);
    ReadAsFile(bytes, false);
    if (size >= kPicturesAt + sizeof(uint64_t) + 4) {
        std::vector<uint8_t> sealed(data, data + size);
        const uint64_t pictures = PlayPictureFingerprint();
        std::memcpy(sealed.data() + kPicturesAt, &pictures, sizeof pictures);
        const uint32_t checksum = RecordingChecksum(std::span(sealed).first(size - 4));
        std::memcpy(sealed.data() + size - 4, &checksum, 4);
        ReadAsFile(sealed, true);
    }
    uint32_t frames = 0;
    if (CountRecordedFrames(bytes, kMaxRecordedFrames, &frames)) {
        RecordedInputReader reader(bytes);
        RecordedInput input;
        uint32_t read = 0;
        while (read <= frames && reader.Next(&input)) ++read;
        if (read != frames || reader.Damaged()) std::abort();
    }
    return 0;
}
