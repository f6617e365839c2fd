// The one current music track, and the volume levels handed to the engine.
#include "game/sound/music.h"

#include "engine/audio/ksample.h"

namespace {

// Empty while no track exists. A track still here at shutdown lives until the process ends.
KSample* currentTrack = nullptr;

}  // namespace

void PlayMusicFile(const char* path) {
    if (path == nullptr) return;
    StopMusicFile();
    currentTrack = new KSample();
    // The track stays current even when it cannot be opened; it is then silent.
    currentTrack->OpenMusic(path);
    currentTrack->PlayMusic(true);
}

void StopMusicFile() {
    delete currentTrack;
    currentTrack = nullptr;
}

void SetGameVolumes(int music, int effects) {
    if (currentTrack == nullptr) return;
    KSample::SetGlobalVolumes(music, effects);
}
