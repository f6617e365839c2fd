// The SDL sound device: one output stream at 44100 Hz, 16-bit stereo, fed by the mixer
// on SDL's audio thread.
#include <SDL.h>

#include <mutex>

#include "platform/audio.h"
#include "platform/common/mixer.h"

namespace plat {
namespace {

// 512 frames is about 12 ms at 44100 Hz, so a cue starts within about 25 ms.
constexpr Uint16 kDeviceFrames = 512;

std::mutex deviceLock;
SDL_AudioDeviceID device = 0;

void SDLCALL FillStream(void*, Uint8* stream, int len) {
    mixer::Mix(reinterpret_cast<int16_t*>(stream),
               static_cast<size_t>(len) / (sizeof(int16_t) * mixer::kDeviceChannels));
}

}  // namespace

bool OpenAudioDevice() {
    std::lock_guard<std::mutex> guard(deviceLock);
    if (device != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(mixer::kDeviceRate);
    want.format = AUDIO_S16SYS;
    want.channels = mixer::kDeviceChannels;
    want.samples = kDeviceFrames;
    want.callback = FillStream;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer::SetDeviceOpen(true);
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void CloseAudioDevice() {
    std::lock_guard<std::mutex> guard(deviceLock);
    if (device == 0) return;
    SDL_CloseAudioDevice(device);
    device = 0;
    mixer::SetDeviceOpen(false);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool IsAudioDeviceOpen() {
    return mixer::DeviceOpen();
}

}  // namespace plat
