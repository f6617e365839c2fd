// Loading a KSample effect: a WAV file by its tags, or an Ogg Vorbis file decoded whole.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/audio/ksample.h"
#include "engine/audio/wholefile.h"
#include "platform/audio.h"

namespace {

// Serves both as the size of the measuring scratch buffer and as the most that one ov_read call is
// asked for.
constexpr long kDecodeChunk = 16384;

// Built byte by byte, so p needs no alignment and the host's byte order does not matter: 44 AC 00
// 00 in hex gives 44100. Each byte is widened before its shift, which keeps the top one out of a
// sign bit.
uint32_t ReadLe32(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

uint16_t ReadLe16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Opens a decoder on the file; the decoder owns the file once this succeeds.
bool OpenOggFile(const char* path, OggVorbis_File* vf) {
    int32_t size = 0;
    FILE* f = OpenBoundedFile(path, kMaxEffectFileSize, &size);
    if (f == nullptr) return false;
    if (ov_open(f, vf, nullptr, 0) != 0) {
        std::fclose(f);
        return false;
    }
    return true;
}

}  // namespace

bool KSample::LoadSample(const char* path, int32_t volume, bool loop, int16_t voices) {
    isMusic_.store(false, std::memory_order_relaxed);
    // The stream thread uses the voices and the decoder, so it has to end before ReleaseAll frees
    // them. ReleaseAll also clears hasFormat_, which LoadWav relies on to accept a format.
    StopStreamThread();
    ReleaseAll();
    loop_ = loop;
    // Only stored, since no voice exists yet; Play applies it through SetVolume.
    volume_.store(volume, std::memory_order_relaxed);
    voiceCount_ = std::clamp<int16_t>(voices, 1, kMaxVoices);
    if (path == nullptr) return false;
    // The name decides the decoder: ".ogg" anywhere in the path, as written.
    if (std::strstr(path, ".ogg") != nullptr) return LoadOgg(path);
    return LoadWav(path);
}

bool KSample::LoadWav(const char* path) {
    int32_t size = 0;
    if (!ReadWholeFile(path, kMaxEffectFileSize, &dataBlock_, &size)) return false;
    const uint8_t* image = dataBlock_.get();

    // The tags are found anywhere in the file, not only at chunk boundaries; the first
    // "data" ends the search, so a format after it is never seen.
    int64_t pcmSize = 0;
    const uint8_t* pcm = nullptr;
    constexpr int32_t kFormatBody = 16;
    for (int32_t offset = 0; offset + 5 < size; ++offset) {
        const uint8_t* p = image + offset;
        if (std::memcmp(p, "fmt ", 4) == 0 && !hasFormat_ && offset + 8 + kFormatBody <= size) {
            const uint8_t* body = p + 8;
            format_->formatTag = ReadLe16(body);
            format_->channels = ReadLe16(body + 2);
            format_->samplesPerSecond = ReadLe32(body + 4);
            format_->averageBytesPerSecond = ReadLe32(body + 8);
            format_->blockAlign = ReadLe16(body + 12);
            format_->bitsPerSample = ReadLe16(body + 14);
            hasFormat_ = true;
        }
        if (std::memcmp(p, "data", 4) == 0) {
            pcm = p + 8;
            // A size beyond the file is cut to the bytes that are there.
            const int64_t present = int64_t{size} - offset - 8;
            pcmSize = present <= 0 ? 0 : std::min<int64_t>(ReadLe32(p + 4), present);
            break;
        }
    }
    if (pcmSize == 0) {
        ReleaseAll();
        return false;
    }
    pcmData_ = pcm;
    pcmSize_ = static_cast<int32_t>(pcmSize);

    for (int i = 0; i < voiceCount_; ++i) {
        if (!CreateVoice(i, static_cast<uint32_t>(pcmSize_))) {
            ReleaseAll();
            return false;
        }
        uint8_t* bytes = plat::LockSoundBuffer(voices_[i], 0, static_cast<uint32_t>(pcmSize_));
        if (bytes == nullptr) {
            ReleaseAll();
            return false;
        }
        std::memcpy(bytes, pcmData_, static_cast<size_t>(pcmSize_));
        plat::UnlockSoundBuffer(voices_[i]);
    }
    return true;
}

bool KSample::LoadOgg(const char* path) {
    // Measuring pass: how many PCM bytes the file decodes to.
    int64_t total = 0;
    {
        OggVorbis_File vf;
        if (!OpenOggFile(path, &vf)) return false;
        std::unique_ptr<char[]> scratch(new (std::nothrow) char[kDecodeChunk]);
        if (scratch) {
            int bitstream = 0;
            for (;;) {
                const long n = ov_read(&vf, scratch.get(), kDecodeChunk, 0, 2, 1, &bitstream);
                if (n <= 0) break;
                total += n;
                // An effect is held whole, once per voice: a stream that decodes to
                // more than any effect could is refused without decoding the rest.
                if (total > kMaxEffectPcmSize) break;
            }
        }
        ov_clear(&vf);
    }
    if (total <= 0 || total > kMaxEffectPcmSize) return false;
    const auto totalBytes = static_cast<uint32_t>(total);

    // One decode per voice, each into a fresh block that becomes the kept PCM.
    for (int i = 0; i < voiceCount_; ++i) {
        OggVorbis_File vf;
        if (!OpenOggFile(path, &vf)) {
            ReleaseAll();
            return false;
        }
        if (!TakeVorbisFormat(ov_info(&vf, -1))) {
            ov_clear(&vf);
            ReleaseAll();
            return false;
        }
        uint8_t* bytes = nullptr;
        if (CreateVoice(i, totalBytes)) {
            bytes = plat::LockSoundBuffer(voices_[i], 0, totalBytes);
        }
        std::unique_ptr<uint8_t[]> block;
        if (bytes != nullptr) block.reset(new (std::nothrow) uint8_t[totalBytes]());
        if (!block) {
            if (bytes != nullptr) plat::UnlockSoundBuffer(voices_[i]);
            ov_clear(&vf);
            ReleaseAll();
            return false;
        }
        uint32_t filled = 0;
        int bitstream = 0;
        while (filled < totalBytes) {
            const long room = std::min<long>(kDecodeChunk, static_cast<long>(totalBytes - filled));
            const long n = ov_read(&vf, reinterpret_cast<char*>(block.get() + filled),
                                   static_cast<int>(room), 0, 2, 1, &bitstream);
            if (n <= 0) break;
            filled += static_cast<uint32_t>(n);
        }
        ov_clear(&vf);
        dataBlock_ = std::move(block);
        pcmData_ = dataBlock_.get();
        pcmSize_ = static_cast<int32_t>(totalBytes);
        std::memcpy(bytes, pcmData_, totalBytes);
        plat::UnlockSoundBuffer(voices_[i]);
        if (filled == 0) {
            ReleaseAll();
            return false;
        }
    }
    return true;
}

bool KSample::TakeVorbisFormat(const vorbis_info* info) {
    // The upper limit on channels keeps the 16-bit cast below from losing bits.
    if (info == nullptr || info->channels <= 0 || info->channels > 0xFFFF || info->rate <= 0) {
        return false;
    }
    // Samples are 2 bytes each, so stereo at 44100 gives 176400 bytes per second and 4 bytes per
    // sample frame.
    const auto channels = static_cast<uint16_t>(info->channels);
    const auto rate = static_cast<uint32_t>(info->rate);
    *format_ = plat::PcmFormat{1,
                               channels,
                               rate,
                               static_cast<uint32_t>(channels) * rate * 2,
                               static_cast<uint16_t>(channels * 2),
                               16};
    hasFormat_ = true;
    return true;
}
