// KSample as a music track: the compressed file in memory, decoded half a buffer at a time
// by the object's stream thread while the other half plays.
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>

#include "engine/audio/autoevent.h"
#include "engine/audio/ksample.h"
#include "engine/audio/wholefile.h"
#include "engine/ksystem.h"
#include "platform/audio.h"

namespace {

constexpr uint32_t kWaitMs = 50;

const ov_callbacks kMemoryStreamCallbacks = {
    MemoryStreamRead,
    MemoryStreamSeek,
    MemoryStreamClose,
    MemoryStreamTell,
};

}  // namespace

bool KSample::OpenMusic(const char* path) {
    isMusic_.store(true, std::memory_order_relaxed);
    StopStreamThread();
    ReleaseAll();
    if (path == nullptr) return false;

    // A missing file fails quietly; an empty, oversized or unreadable one (or a pipe, a
    // device or a folder in its place) leaves an empty image, which the decoder rejects
    // below with its message.
    int32_t size = 0;
    if (ReadWholeFile(path, kMaxMusicFileSize, &dataBlock_, &size)) {
        stream_.image = dataBlock_.get();
        stream_.size = static_cast<uint32_t>(size);
    } else if (!FileExists(path)) {
        return false;
    }
    stream_.position = 0;

    decoder_ = new (std::nothrow) OggVorbis_File;
    const vorbis_info* info = nullptr;
    if (decoder_ != nullptr &&
        ov_open_callbacks(&stream_, decoder_, nullptr, 0, kMemoryStreamCallbacks) == 0) {
        decoderOpen_ = true;
        info = ov_info(decoder_, -1);
    }
    if (!TakeVorbisFormat(info)) {
        ShowMessage("error", "error could not detect ogg file");
        return false;
    }
    stream_.position = 0;

    if (!CreateVoice(0, kStreamBufferSize)) return false;
    endReached_.store(false);
    ov_time_seek(decoder_, 0.0);
    return true;
}

void KSample::PlayMusic(bool loop) {
    StopStreamThread();
    if (voices_[0] == 0) return;
    if (decoderOpen_) ov_time_seek(decoder_, 0.0);
    plat::StopSoundBuffer(voices_[0]);
    plat::SetSoundBufferPosition(voices_[0], 0);
    loop_ = loop;
    endReached_.store(false);
    StartStreamThread();
    // Kept on purpose (docs/behaviour.md, "Half a buffer of silence"): the first half plays
    // while the thread fills the second.
    // The buffer always loops; the track's own end is handled by the refills.
    plat::PlaySoundBuffer(voices_[0], true);
    SetVolume(volume_.load(std::memory_order_relaxed));
}

bool KSample::StartStreamThread() {
    threadReady_.store(false);
    if (voices_[0] == 0) return false;
    plat::StopSoundBuffer(voices_[0]);
    // A thread that cannot be made is a failed start, not an exception out of PlayMusic.
    try {
        thread_ = std::thread(&KSample::StreamThread, this);
    } catch (const std::system_error&) {
        return false;
    }
    while (!threadReady_.load()) std::this_thread::yield();
    return true;
}

void KSample::StopStreamThread() {
    threadReady_.store(false);
    if (!thread_.joinable()) return;
    if (voices_[0] != 0) plat::StopSoundBuffer(voices_[0]);
    stopRequested_.store(true);
    thread_.join();
    // The events may only go once the mixer can no longer signal them.
    ClearNotifications();
    event1_.reset();
    event2_.reset();
}

void KSample::OnNotification(void* context, int index) {
    auto* self = static_cast<KSample*>(context);
    if (index == 0) {
        self->event1_->Signal();
    } else {
        self->event2_->Signal();
    }
}

void KSample::StreamThread() {
    event1_.reset(new (std::nothrow) AutoResetEvent);
    event2_.reset(new (std::nothrow) AutoResetEvent);
    const uint32_t offsets[2] = {0, kStreamHalfSize};
    if (!event1_ || !event2_ ||
        !plat::SetSoundBufferNotifications(voices_[0], offsets, 2, OnNotification, this)) {
        threadReady_.store(true);
        return;
    }
    notificationsSet_ = true;
    stopRequested_.store(false);
    threadReady_.store(true);

    int32_t appliedMusicVolume = -1;
    for (;;) {
        const int32_t global = GetMusicVolume();
        if (global != appliedMusicVolume) {
            SetVolume(volume_.load(std::memory_order_relaxed));
            appliedMusicVolume = global;
        }
        // The half that has just started playing is never written: passing byte 0
        // refills the second half, passing the middle refills the first.
        if (event1_->Wait(kWaitMs)) {
            RefillHalf(1);
            std::this_thread::yield();
        }
        if (event2_->Wait(kWaitMs)) {
            RefillHalf(0);
            std::this_thread::yield();
        }
        if (voices_[0] == 0 || stopRequested_.load()) break;
        std::this_thread::yield();
    }
}

void KSample::RefillHalf(int half) {
    if (voices_[0] == 0) return;
    uint8_t* bytes = plat::LockSoundBuffer(
        voices_[0], static_cast<uint32_t>(half) * kStreamHalfSize, kStreamHalfSize);
    if (bytes == nullptr) return;
    std::memset(bytes, 0, kStreamHalfSize);
    long last = 0;
    if (!endReached_.load()) {
        long request = kStreamHalfSize;
        char* fill = reinterpret_cast<char*>(bytes);
        int bitstream = 0;
        do {
            // Without a decoder (an effect played as music) every read is a decoding error.
            last = decoderOpen_
                       ? ov_read(decoder_, fill, static_cast<int>(request), 0, 2, 1, &bitstream)
                       : OV_EINVAL;
            if (last > 0) {
                fill += last;
            } else if (loop_) {
                // Kept on purpose (docs/behaviour.md, "Half a buffer of silence").
                // A loop point: the rest of this half stays silent, the track resumes
                // from its start at the next refill.
                if (decoderOpen_) ov_time_seek(decoder_, 0.0);
                endReached_.store(false);
            } else {
                endReached_.store(true);
            }
            request -= last;
        } while (request > 0 && last > 0);
    }
    // A decoding error drops what this refill decoded.
    if (last < 0) std::memset(bytes, 0, kStreamHalfSize);
    plat::UnlockSoundBuffer(voices_[0]);
    if (endReached_.load()) EndOfTrack();
}

void KSample::EndOfTrack() {
    if (voices_[0] == 0) return;
    plat::StopSoundBuffer(voices_[0]);
    ClearVoice(0, kStreamBufferSize);
    if (decoderOpen_) ov_time_seek(decoder_, 0.0);
}
