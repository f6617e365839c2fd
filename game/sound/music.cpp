// The one current music track, and the volume levels handed to the engine.
#include "game/sound/music.h"

#include <set>
#include <utility>

#include "engine/audio/ksample.h"

namespace {

// Empty while no track exists. A track still here at shutdown lives until the process ends.
KSample* currentTrack = nullptr;
std::string currentFile;
// The tracks that could not be opened: each is tried once a run, since every failed open
// of a damaged track costs the decoder memory it never gives back, and says so again.
std::set<std::string> failedFiles;
bool held = false;

void OpenCurrentFile() {
    currentTrack = new KSample();
    // The track stays current even when it cannot be opened; it is then silent.
    if (failedFiles.count(currentFile) == 0 && !currentTrack->OpenMusic(currentFile.c_str()) &&
        !currentTrack->IsMusicDecoded()) {
        failedFiles.insert(currentFile);
    }
    currentTrack->PlayMusic(true);
}

}  // namespace

void PlayMusicFile(const char* path) {
    if (path == nullptr) return;
    // Taken first: the path may be the current one's.
    std::string file = path;
    StopMusicFile();
    currentFile = std::move(file);
    if (!held) OpenCurrentFile();
}

void HoldMusic(bool hold) {
    held = hold;
    if (!held && currentTrack == nullptr && !currentFile.empty()) OpenCurrentFile();
}

void StopMusicFile() {
    delete currentTrack;
    currentTrack = nullptr;
    currentFile.clear();
}

const std::string& CurrentMusicFile() {
    return currentFile;
}

void SetGameVolumes(int music, int effects) {
    if (currentTrack == nullptr) return;
    KSample::SetGlobalVolumes(music, effects);
}
