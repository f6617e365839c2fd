#include "game/screens/keptgame.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/openfile.h"
#include "game/level/gamesprites.h"
#include "game/level/levelhash.h"
#include "game/level/levelprogress.h"
#include "game/level/panel.h"
#include "game/play/carryover.h"
#include "game/play/gamepictures.h"
#include "game/toolkit/gamefiles.h"
#include "game/toolkit/rawfile.h"

namespace {

enum class Known { NotYet, Nothing, Waits };
Known known = Known::NotYet;
std::vector<uint8_t> keptBytes;
Recording kept;

// The sizes of the pictures play measures, from the game's own: loaded for the measure
// while no game has them. False when they cannot be loaded (a game could not start).
bool MeasurePictures(uint64_t* fingerprint) {
    if (ballPicture != nullptr) {
        *fingerprint = PlayPictureFingerprint();
        return true;
    }
    const bool loaded = LoadGameSprites() && LoadBatSprites();
    if (loaded) *fingerprint = PlayPictureFingerprint();
    FreeGameSprites();
    FreePanel();
    return loaded;
}

// What is wrong with a kept game's file here, as said on standard error; null when
// nothing is.
const char* Fault(std::span<const uint8_t> bytes, Recording* recording) {
    std::string reason;
    if (!ParseRecording(bytes, recording, &reason) || !recording->start.kept) return "is damaged";
    if (recording->start.levelCount != levelCount ||
        recording->start.levelSet != LevelSetFingerprint()) {
        return "holds a game played on other levels";
    }
    uint64_t pictures = 0;
    if (MeasurePictures(&pictures) && pictures != recording->start.pictures) {
        return "holds a game played with other game pictures";
    }
    return nullptr;
}

const Recording* Judge() {
    known = Known::Nothing;
    const std::string path = PlayerFilePath(kKeptGameFileName);
    struct stat info {};
    // No file (or a link to nothing) is no kept game, and nothing to say.
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return nullptr;
    int error = 0;
    if (!ReadFileUpTo(path.c_str(), kMaxRecordingFileSize, &keptBytes, &error)) {
        // Neither moved nor offered; the next game kept writes over it.
        static std::set<std::string> said;
        if (said.insert(path).second) {
            std::fprintf(stderr, "tazzlewick: cannot read %s: %s\n", path.c_str(),
                         FileErrorText(error));
        }
        return nullptr;
    }
    if (const char* fault = Fault(keptBytes, &kept)) {
        KeepDamagedPlayerFile(kKeptGameFileName, fault);
        return nullptr;
    }
    known = Known::Waits;
    return &kept;
}

}  // namespace

bool KeptGameWaits() {
    if (known == Known::NotYet) Judge();
    return known == Known::Waits;
}

const Recording* ReadKeptGame() {
    return Judge();
}

bool WriteKeptGame(std::span<const uint8_t> bytes) {
    const bool written = WritePlayerFile(kKeptGameFileName, bytes.data(), bytes.size());
    if (written) known = Known::Waits;
    return written;
}

void DropKeptGame() {
    known = Known::Nothing;
    const std::string path = PlayerFilePath(kKeptGameFileName);
    if (path.empty()) return;
    const PlayerFilesLock lock(PlayerFileFolder(kKeptGameFileName));
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(path.c_str());
}
