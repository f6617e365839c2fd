// KSample's shared half: the device it joins, its voice buffers, volumes, Play and Stop.
#include "engine/audio/ksample.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/autoevent.h"
#include "engine/audio/volumetable.h"
#include "platform/audio.h"

namespace {

// Process-wide sound state. The volumes are read by the music thread too.
int32_t liveCount = 0;  // objects counted on the open device
int32_t objectCount = 0;
std::atomic<int32_t> effectsVolume{100};
std::atomic<int32_t> musicVolume{100};
// The voice chosen by the last Play of any object.
int32_t nextVoice = 0;

}  // namespace

KSample::KSample() : format_(std::make_unique<plat::PcmFormat>()) {
    // The first object opens the device. When that fails, the objects made while any
    // object still exists stay silent without trying again: probing a machine that has no
    // sound takes tens of milliseconds, and the game makes dozens of objects at start-up.
    // Once every object is gone, the next one tries afresh.
    ++objectCount;
    if (liveCount == 0) {
        if (objectCount > 1 || !plat::OpenAudioDevice()) return;
    }
    ++liveCount;
    countedOnDevice_ = true;
}

KSample::~KSample() {
    StopStreamThread();
    ReleaseAll();
    // Only objects that were counted leave the device, so an object made while there was
    // no device cannot close it under the others.
    if (countedOnDevice_) {
        liveCount = std::max(liveCount - 1, 0);
        if (liveCount == 0) plat::CloseAudioDevice();
    }
    --objectCount;
}

uint32_t KSample::GetVoiceBuffer(int index) const {
    if (index < 0 || index >= kMaxVoices) return 0;
    return voices_[index];
}

int32_t KSample::GetMusicVolume() {
    return musicVolume.load(std::memory_order_relaxed);
}

int32_t KSample::GetEffectsVolume() {
    return effectsVolume.load(std::memory_order_relaxed);
}

void KSample::SetGlobalVolumes(int32_t music, int32_t effects) {
    if (music >= 0) musicVolume.store(music, std::memory_order_relaxed);
    if (effects >= 0) effectsVolume.store(effects, std::memory_order_relaxed);
}

bool KSample::CreateVoice(int index, uint32_t size) {
    if (!plat::IsAudioDeviceOpen() || !hasFormat_) return false;
    if (voices_[index] != 0) {
        plat::StopSoundBuffer(voices_[index]);
        plat::ReleaseSoundBuffer(voices_[index]);
        voices_[index] = 0;
    }
    voices_[index] = plat::CreateSoundBuffer(*format_, size);
    if (voices_[index] == 0) return false;
    return ClearVoice(index, size);
}

bool KSample::ClearVoice(int index, uint32_t size) {
    uint8_t* bytes = plat::LockSoundBuffer(voices_[index], 0, size);
    if (bytes == nullptr) return false;
    std::memset(bytes, 0, size);
    plat::UnlockSoundBuffer(voices_[index]);
    return true;
}

void KSample::ClearNotifications() {
    if (!notificationsSet_) return;
    plat::SetSoundBufferNotifications(voices_[0], nullptr, 0, nullptr, nullptr);
    notificationsSet_ = false;
}

void KSample::ReleaseAll() {
    ClearNotifications();
    for (auto& voice : voices_) {
        if (voice != 0) {
            plat::StopSoundBuffer(voice);
            plat::ReleaseSoundBuffer(voice);
            voice = 0;
        }
    }
    if (decoderOpen_) {
        ov_clear(decoder_);
        decoderOpen_ = false;
    }
    delete decoder_;
    decoder_ = nullptr;
    dataBlock_.reset();
    pcmData_ = nullptr;
    pcmSize_ = 0;
    stream_ = MemoryStream{};
    hasFormat_ = false;
}

void KSample::Play() {
    if (voices_[0] == 0) return;
    if (++nextVoice >= voiceCount_) nextVoice = 0;
    const plat::SoundBuffer voice = voices_[nextVoice];
    if (voice == 0) return;
    plat::SetSoundBufferPosition(voice, 0);
    SetVolume(volume_.load(std::memory_order_relaxed));
    // Mixer buffers are never lost, so there is nothing to restore after a start.
    plat::PlaySoundBuffer(voice, loop_);
}

void KSample::Stop() {
    if (voices_[0] == 0) return;
    for (int i = 0; i < voiceCount_; ++i) plat::StopSoundBuffer(voices_[i]);
}

void KSample::SetVolume(int32_t volume) {
    volume_.store(volume, std::memory_order_relaxed);
    const int32_t global =
        isMusic_.load(std::memory_order_relaxed) ? GetMusicVolume() : GetEffectsVolume();
    const int32_t attenuation = -VolumeTable[VolumeIndex(global, volume)];
    for (int i = 0; i < voiceCount_; ++i) {
        if (voices_[i] == 0) break;
        plat::SetSoundBufferVolume(voices_[i], attenuation);
    }
}
