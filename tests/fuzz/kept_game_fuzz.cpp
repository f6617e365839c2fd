// A kept game of any bytes, read as a start of the game reads continue.tzr: refused with
// a reason, or read whole and a kept game; and, sealed with a right checksum and the
// fingerprint of the pictures here, continued as Continue goes on with one: its frames
// played again unseen as the game loop plays a frame, on a level of the game, then some
// frames more live. The level is played as the player's own, which keeps nothing, so
// that no file is written.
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
#include "game/level/levelset.h"
#include "game/play/carryover.h"
#include "game/play/frame.h"
#include "game/play/gamestate.h"
#include "game/screens/gameloop.h"
#include "game/screens/gamerecording.h"
#include "game/screens/recordingfile.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/inputframes.h"
#include "game/toolkit/mouselatch.h"
#include "tests/fuzz/playfield.h"

namespace {

constexpr int kLiveFrames = 300;
// Longer kept games are read, not played: a run of a few bytes may hold millions of frames.
constexpr uint32_t kMostFramesPlayed = 20000;
constexpr size_t kPicturesAt = 16;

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

void Continue(const Recording& kept) {
    fuzz::FreshGameState(false);
    BeginLevelSet({Level()});
    StartNewGame();
    SetUpKeptGame(kept);
    if (StartGameInput() != nullptr) std::abort();
    fuzz::PlayLevelMap(Level());
    for (uint32_t frame = 0; frame < kept.result.inputFrames + kLiveFrames; ++frame) {
        const bool held = PollMouseButton();
        if (KControls::IsKeyDown(K_ESCAPE) || IsLevelComplete()) break;
        if (AreAllBallsLost()) {
            if (--gameState.lives <= 0) break;
            ResetPlayfield(false);
        }
        StepFrameOfPlay(held);
        NoteEndOfFrameOfPlay();
        NextInputFrameAfterFlip();
        if (QuitRequested()) break;
    }
    EndGameInput(true);
    EndLevelSet();
}

void ReadAsKeptGame(std::span<const uint8_t> bytes, bool play) {
    Recording recording;
    std::string reason;
    if (!ParseRecording(bytes, &recording, &reason)) {
        if (reason.empty()) std::abort();
        return;
    }
    const std::vector<uint8_t> again = EncodeRecording(recording);
    if (again.size() != bytes.size() ||
        std::memcmp(again.data(), bytes.data(), bytes.size()) != 0) {
        std::abort();
    }
    if (play && recording.start.kept && recording.result.inputFrames <= kMostFramesPlayed) {
        Continue(recording);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (fuzz::InstallPlayPictures(), true);
    (void)installed;
    ReadAsKeptGame(std::span<const uint8_t>(data, size), false);
    if (size >= kPicturesAt + sizeof(uint64_t) + 4) {
        std::vector<uint8_t> sealed(data, data + size);
        const uint64_t pictures = PlayPictureFingerprint();
        std::memcpy(sealed.data() + kPicturesAt, &pictures, sizeof pictures);
        const uint32_t checksum = RecordingChecksum(std::span(sealed).first(size - 4));
        std::memcpy(sealed.data() + size - 4, &checksum, 4);
        ReadAsKeptGame(sealed, true);
    }
    return 0;
}
