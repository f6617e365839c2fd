// The software mixer behind platform/audio.h, shared by both backends. A backend marks
// the device open or closed and pulls mixed frames; the headless backend also reads the
// mixer's records for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio.h"

namespace plat::mixer {

// The device format every buffer is mixed into: interleaved 16-bit stereo.
constexpr uint32_t kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;

// One start of a buffer, as PlaySoundBuffer saw it.
struct StartRecord {
    SoundBuffer buffer = 0;
    bool looping = false;
    int32_t volume = 0;     // hundredths of a decibel at the start
    uint32_t position = 0;  // byte offset the buffer started from
    uint32_t size = 0;      // the buffer's size in bytes
};

// One committed write (UnlockSoundBuffer) of a byte range.
struct WriteRecord {
    SoundBuffer buffer = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// What a buffer looks like now.
struct BufferState {
    bool playing = false;
    bool looping = false;
    int32_t volume = 0;
    uint32_t position = 0;
    uint32_t size = 0;
    PcmFormat format;
};

// Marks the device open (buffers can be made) or closed (every buffer is released).
void SetDeviceOpen(bool open);
// True while the device is marked open.
bool DeviceOpen();
// Mixes frames stereo frames of every playing buffer into out (2 * frames samples).
void Mix(int16_t* out, size_t frames);

// Starts or stops keeping start and write records (off by default, so a long session
// does not grow them).
void SetRecording(bool on);
// The start records kept since the last call, oldest first.
std::vector<StartRecord> TakeStarts();
// The write records kept since the last call, oldest first.
std::vector<WriteRecord> TakeWrites();
// Notification callbacks made since the program started.
uint64_t NotificationCount();
// The state of a buffer; false when it does not exist.
bool Inspect(SoundBuffer buffer, BufferState* state);
// A copy of the buffer's bytes; false when it does not exist.
bool Contents(SoundBuffer buffer, std::vector<uint8_t>* bytes);

}  // namespace plat::mixer
