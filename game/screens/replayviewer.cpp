/*
 * Checks recordings against the levels in play and runs them through the ordinary game loop. The
 * replay is set up before the loop starts, and its outcome is collected afterwards even when the
 * game could not start.
 */
#include "game/screens/replayviewer.h"

#include "engine/kgraphic.h"
#include "game/level/levelhash.h"
#include "game/level/levelprogress.h"
#include "game/screens/gameloop.h"
#include "game/screens/recordingstore.h"
#include "game/sound/music.h"
#include "game/toolkit/pictures.h"

namespace {

constexpr const char* kSignPicture = "data/sprites/replay.bmp";

}  // namespace

bool CheckRecording(std::span<const uint8_t> bytes, Recording* recording, std::string* reason) {
    if (!ParseRecording(bytes, recording, reason)) return false;
    // Count and fingerprint must both match, because the same input on other maps would lead to
    // another game.
    if (recording->start.levelCount != levelCount ||
        recording->start.levelSet != LevelSetFingerprint()) {
        *reason = "This recording was played on other levels.";
        return false;
    }
    return true;
}

bool OpenRecording(const std::string& path, std::vector<uint8_t>* bytes, Recording* recording,
                   std::string* reason) {
    return ReadRecordingFile(path, bytes, reason) && CheckRecording(*bytes, recording, reason);
}

bool WatchRecording(const Recording& recording, ReplayOutcome* outcome) {
    // Taken before the game runs, which may change the music; when empty, nothing is started
    // again.
    const std::string music = CurrentMusicFile();
    KGraphic* sign = LoadGamePicture(kSignPicture);
    SetUpReplay(recording, sign);
    const bool ran = RunGame(false);
    *outcome = FinishReplay();
    DeletePicture(sign);
    if (!music.empty()) PlayMusicFile(music.c_str());
    return ran;
}
