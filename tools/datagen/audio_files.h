// Writing the sounds out: canonical 16-bit PCM WAV files and Ogg Vorbis files.
#pragma once

#include <cstdint>
#include <string>

#include "tools/datagen/audio_signal.h"

namespace audio {

// RIFF WAVE with the plain 44-byte header, 16-bit mono PCM; samples beyond
// full scale are clamped. Creates the parent folder.
bool WriteWav(const std::string& path, const Mono& samples, int rate);

// Ogg Vorbis at the given VBR quality with a fixed stream serial, so the file is
// the same bytes on every run. The encoder may overshoot the input's peaks; the
// stream is decoded again and, if its peak lies above maxPeak, the sound is
// encoded once more a little quieter. Creates the parent folder.
bool WriteOggVorbis(const std::string& path, const Mono& samples, int rate, float quality,
                    int serial, float maxPeak);
bool WriteOggVorbis(const std::string& path, const Stereo& samples, int rate, float quality,
                    int serial, float maxPeak);

}  // namespace audio
