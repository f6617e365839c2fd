// Test control of the headless sound device: no sound card, the mixer pulled by hand.
// Part of the headless control API (see headless.h); namespace plat::headless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio.h"
#include "platform/common/mixer.h"

namespace plat::headless {

using AudioStart = plat::mixer::StartRecord;
using AudioWrite = plat::mixer::WriteRecord;
using SoundBufferState = plat::mixer::BufferState;

// Whether OpenAudioDevice succeeds (true at start); false stands for a machine without sound.
void SetAudioDeviceAvailable(bool available);
// Calls of OpenAudioDevice since the start or the last ResetAudio, failed ones included.
int AudioOpenAttempts();
// Closes the device if open, forgets every buffer and record, makes the device available
// and the count of open attempts 0.
// Call it only while no KSample exists (their count of the device would go stale).
void ResetAudio();
// Mixes frames stereo frames at 44100 Hz into out (2 * frames samples), as a sound card
// would pull them; position notifications fire from inside this call.
void MixAudio(int16_t* out, size_t frames);
// Starts (and clears) the records of buffer starts and writes that the Take calls return.
void RecordAudio(bool on);
// Buffers started since the last call, in order.
std::vector<AudioStart> TakeAudioStarts();
// Byte ranges committed to buffers since the last call, in order.
std::vector<AudioWrite> TakeAudioWrites();
// Position notifications fired since the program started.
uint64_t AudioNotificationCount();
// The state of a buffer; false when it does not exist.
bool InspectSoundBuffer(SoundBuffer buffer, SoundBufferState* state);
// A copy of a buffer's bytes; false when it does not exist.
bool SoundBufferContents(SoundBuffer buffer, std::vector<uint8_t>* bytes);

}  // namespace plat::headless
