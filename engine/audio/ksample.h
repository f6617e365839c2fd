// KSample: the engine's sound object, either an effect (a WAV or Ogg Vorbis file decoded
// whole into 1 to 9 voice buffers) or a music track (an Ogg Vorbis file streamed from
// memory into one looping buffer by a thread of its own). All objects share one audio
// device, opened by the first object and closed by the last.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "engine/audio/memorystream.h"
struct OggVorbis_File;
struct vorbis_info;
namespace plat {
struct PcmFormat;
}
class AutoResetEvent;

class KSample {
  public:
    static constexpr int kMaxVoices = 9;
    // The music buffer and its halves, refilled alternately while the other half plays.
    static constexpr uint32_t kStreamBufferSize = 32768;
    static constexpr uint32_t kStreamHalfSize = 16384;

    KSample();
    ~KSample();
    KSample(const KSample&) = delete;
    KSample& operator=(const KSample&) = delete;

    // Makes this an effect: the file (Ogg Vorbis when the path contains ".ogg", else WAV)
    // in voices buffers (limited to 1..9). False leaves a silent object.
    bool LoadSample(const char* path, int32_t volume, bool loop, int16_t voices);
    // Starts the next voice (the one value shared by all objects) from its beginning.
    void Play();
    // Stops every voice where it is.
    void Stop();
    // Stores the object volume (nominally 0..100) and applies it to the voices at once.
    void SetVolume(int32_t volume);
    // Stores each value that is not negative; the voices pick it up later.
    static void SetGlobalVolumes(int32_t music, int32_t effects);

    // Makes this a music track, the whole file held in memory; does not start sound.
    bool OpenMusic(const char* path);
    // True once OpenMusic read the track and its decoder took it, even when no sound
    // device could play it; false after a track that is missing or cannot be decoded.
    bool IsMusicDecoded() const { return decoderOpen_ && hasFormat_; }
    // (Re)starts the track from its beginning; at its end it restarts when loop is set.
    void PlayMusic(bool loop);

    // For tests and tools: the current state.
    int16_t GetVoiceCount() const { return voiceCount_; }
    int32_t GetVolume() const { return volume_.load(std::memory_order_relaxed); }
    // A voice's sound buffer handle of the platform layer; 0 when there is none.
    uint32_t GetVoiceBuffer(int index) const;
    static int32_t GetMusicVolume();
    static int32_t GetEffectsVolume();

  private:
    bool CreateVoice(int index, uint32_t size);
    // Fills the format from a decoder's stream info; false for a header that makes none.
    bool TakeVorbisFormat(const vorbis_info* info);
    // Removes the music buffer's position notifications, if set.
    void ClearNotifications();
    bool ClearVoice(int index, uint32_t size);
    void ReleaseAll();
    bool LoadWav(const char* path);
    bool LoadOgg(const char* path);
    bool StartStreamThread();
    void StopStreamThread();
    void StreamThread();
    void RefillHalf(int half);
    void EndOfTrack();
    static void OnNotification(void* context, int index);

    int16_t voiceCount_ = 1;
    // Written by the main thread and by the stream thread when the music volume changes.
    std::atomic<int32_t> volume_{80};
    bool loop_ = false;
    // Set by the main thread before it stops a running stream thread, which reads it.
    std::atomic<bool> isMusic_{false};
    // Whether this object holds a place in the device's live count.
    bool countedOnDevice_ = false;
    // Held apart so that the game, which includes this header, never sees the platform.
    std::unique_ptr<plat::PcmFormat> format_;
    bool hasFormat_ = false;
    const uint8_t* pcmData_ = nullptr;
    int32_t pcmSize_ = 0;
    OggVorbis_File* decoder_ = nullptr;
    bool decoderOpen_ = false;
    uint32_t voices_[kMaxVoices] = {};  // platform sound buffer handles
    bool notificationsSet_ = false;
    std::unique_ptr<AutoResetEvent> event1_;
    std::unique_ptr<AutoResetEvent> event2_;
    std::thread thread_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> threadReady_{false};
    std::atomic<bool> endReached_{false};
    MemoryStream stream_;
    // The whole WAV file, the decoded Ogg PCM or the compressed music file.
    std::unique_ptr<uint8_t[]> dataBlock_;
};
