// The one current music track and the volume levels.
#pragma once

// Replaces the current track by this file (a full path), looping. Null: nothing.
void PlayMusicFile(const char* path);
// Destroys the current track.
void StopMusicFile();
// Music and effects 0..100 to the engine while a track exists; negative = unchanged.
void SetGameVolumes(int music, int effects);
