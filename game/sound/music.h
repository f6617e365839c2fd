// The one current music track and the volume levels.
#pragma once

#include <string>

// Replaces the current track by this file (a full path), looping. Null: nothing.
void PlayMusicFile(const char* path);
// Destroys the current track.
void StopMusicFile();
// The current track's file; empty while there is none.
const std::string& CurrentMusicFile();
// While held, a track asked for is only noted (the current file), not opened; let go,
// the track last asked for starts. A game brought back unseen plays only its own.
void HoldMusic(bool held);
// Music and effects 0..100 to the engine while a track exists; negative = unchanged.
void SetGameVolumes(int music, int effects);
