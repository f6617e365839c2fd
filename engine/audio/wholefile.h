// Whole-file reads for the sound loaders, which keep a file's bytes in one block.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

// The most a sound file may cost. No effect of the game is more than a few seconds: an
// effect file, and the PCM an Ogg effect decodes to, stop at 32 MiB (about three minutes
// of 44.1 kHz stereo). A music file is kept whole while it plays: 64 MiB, an hour of
// music at 128 kbit/s. Larger files are refused before they are read.
constexpr int32_t kMaxEffectFileSize = 32 * 1024 * 1024;
constexpr int32_t kMaxEffectPcmSize = 32 * 1024 * 1024;
constexpr int32_t kMaxMusicFileSize = 64 * 1024 * 1024;

// Reads a whole file of at most maxSize bytes into a new block; false for a missing,
// empty, larger or unreadable file, or one that is not a regular file.
bool ReadWholeFile(const char* path, int32_t maxSize, std::unique_ptr<uint8_t[]>* block,
                   int32_t* size);

// Opens the file for reading when it is a regular file of 1 to maxSize bytes, and gives
// its size; null otherwise.
std::FILE* OpenBoundedFile(const char* path, int32_t maxSize, int32_t* size);

// True when something is there under that name (a file that cannot be read too).
bool FileExists(const char* path);
