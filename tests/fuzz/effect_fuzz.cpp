// KSample::LoadSample on an effect file of any bytes, played into the headless mixer.
// Built twice: as a WAV (effect.wav) and as an Ogg Vorbis effect (effect.ogg).
#include <cstdint>

#include "engine/audio/ksample.h"
#include "platform/headless/headless_audio.h"
#include "tests/fuzz/memoryfile.h"

#ifndef TAZZLE_EFFECT_NAME
#error "TAZZLE_EFFECT_NAME names the effect file, and with it the decoder"
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::MemoryFile file(fuzz::ScratchFolder(), TAZZLE_EFFECT_NAME);
    file.Fill(data, size);
    KSample sample;
    if (sample.LoadSample(file.Path(), 90, size % 2 == 1, 2)) {
        int16_t mixed[2 * 512];
        sample.Play();
        plat::headless::MixAudio(mixed, 512);
        sample.Play();
        plat::headless::MixAudio(mixed, 512);
        sample.Stop();
    }
    return 0;
}
