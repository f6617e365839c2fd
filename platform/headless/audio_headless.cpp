// The headless sound device: the shared mixer with nothing pulling it but the tests.
#include <atomic>

#include "platform/audio.h"
#include "platform/common/mixer.h"
#include "platform/headless/headless_audio.h"

namespace plat {
namespace {

std::atomic<bool> deviceAvailable{true};
std::atomic<int> openAttempts{0};

}  // namespace

bool OpenAudioDevice() {
    // Counted before the availability test, so that refused attempts show in the count too.
    openAttempts.fetch_add(1);
    if (!deviceAvailable.load()) return false;
    mixer::SetDeviceOpen(true);
    return true;
}

void CloseAudioDevice() {
    mixer::SetDeviceOpen(false);
}

bool IsAudioDeviceOpen() {
    // The mixer alone holds the open state, so this also follows a close made by ResetAudio.
    return mixer::DeviceOpen();
}

namespace headless {

void SetAudioDeviceAvailable(bool available) {
    // Affects later opens only; a device already open stays open.
    deviceAvailable.store(available);
}

int AudioOpenAttempts() {
    return openAttempts.load();
}

void ResetAudio() {
    // The close goes straight to the mixer and leaves the count of attempts to the store below.
    mixer::SetDeviceOpen(false);
    mixer::SetRecording(false);
    deviceAvailable.store(true);
    openAttempts.store(0);
}

void MixAudio(int16_t* out, size_t frames) {
    mixer::Mix(out, frames);
}

void RecordAudio(bool on) {
    // Switched off first even when it is to be on, so that a recording already running starts
    // afresh instead of carrying on.
    mixer::SetRecording(false);
    if (on) mixer::SetRecording(true);
}

std::vector<AudioStart> TakeAudioStarts() {
    return mixer::TakeStarts();
}

std::vector<AudioWrite> TakeAudioWrites() {
    return mixer::TakeWrites();
}

uint64_t AudioNotificationCount() {
    return mixer::NotificationCount();
}

bool InspectSoundBuffer(SoundBuffer buffer, SoundBufferState* state) {
    return mixer::Inspect(buffer, state);
}

bool SoundBufferContents(SoundBuffer buffer, std::vector<uint8_t>* bytes) {
    return mixer::Contents(buffer, bytes);
}

}  // namespace headless
}  // namespace plat
