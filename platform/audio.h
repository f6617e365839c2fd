// Sound output: one device fed by a software mixer, and PCM sound buffers played on it.
// The device runs at 44100 Hz, 16-bit stereo; every buffer is resampled to that rate.
// All functions are safe to call from any thread; the mixer itself runs on the
// backend's audio thread (sdl) or inside plat::headless::MixAudio (headless).
#pragma once

#include <cstdint>

namespace plat {

// The layout of the PCM bytes a sound buffer holds (the fields of a WAV "fmt " body).
struct PcmFormat {
    uint16_t formatTag = 1;  // 1 = PCM; nothing else is accepted
    uint16_t channels = 0;   // 1 or 2
    uint32_t samplesPerSecond = 0;
    uint32_t averageBytesPerSecond = 0;
    uint16_t blockAlign = 0;     // channels * bitsPerSample / 8
    uint16_t bitsPerSample = 0;  // 8 (unsigned) or 16 (signed little-endian)
};

// A sound buffer handle; 0 is never a valid buffer.
using SoundBuffer = uint32_t;

// Called on the mixer's thread, with the mixer locked, when playback reaches the
// notification offset number index; it must not call any function of this header.
using SoundNotifyFn = void (*)(void* context, int index);

// Opens the output device; false when there is no sound device (loads then fail).
bool OpenAudioDevice();
// Closes the output device and releases every buffer still on it.
void CloseAudioDevice();
// True between a successful OpenAudioDevice and CloseAudioDevice.
bool IsAudioDeviceOpen();

// A silent, stopped buffer of size bytes in the given format; 0 when there is no device
// or the format or size is not one the mixer plays.
SoundBuffer CreateSoundBuffer(const PcmFormat& format, uint32_t size);
// Stops and frees the buffer; harmless for 0 or a released buffer.
void ReleaseSoundBuffer(SoundBuffer buffer);
// The bytes offset..offset+size-1 of the buffer for writing, or null for a bad range or
// a buffer already locked; they reach the buffer at UnlockSoundBuffer.
uint8_t* LockSoundBuffer(SoundBuffer buffer, uint32_t offset, uint32_t size);
// Commits the locked range to the buffer.
void UnlockSoundBuffer(SoundBuffer buffer);
// Starts the buffer from its play position, once to its end or looping; false when invalid.
bool PlaySoundBuffer(SoundBuffer buffer, bool looping);
// Stops the buffer where it is.
void StopSoundBuffer(SoundBuffer buffer);
// True while the buffer plays.
bool IsSoundBufferPlaying(SoundBuffer buffer);
// The play position in bytes from the buffer's start (0 for an invalid buffer).
uint32_t GetSoundBufferPosition(SoundBuffer buffer);
// Moves the play position to a byte offset (rounded down to a whole frame).
void SetSoundBufferPosition(SoundBuffer buffer, uint32_t offset);
// Attenuation in hundredths of a decibel: 0 full, -10000 silent (clamped to that range).
void SetSoundBufferVolume(SoundBuffer buffer, int32_t hundredthsDb);
// Calls notify(context, i) each time playback reaches byte offsets[i]; count 0 removes
// them. Once this returns, the previous callback is never called again. False when invalid.
bool SetSoundBufferNotifications(SoundBuffer buffer, const uint32_t* offsets, int count,
                                 SoundNotifyFn notify, void* context);

}  // namespace plat
