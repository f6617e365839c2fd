// KSample::LoadSample on an effect file of any bytes, played into the headless mixer.
// Built twice: as a WAV (effect.wav) and as an Ogg Vorbis effect (effect.ogg), the Ogg one
// with its pages sealed again after each change, so that the changes reach the decoder.
#include <cstdint>

#include "engine/audio/ksample.h"
#include "platform/headless/headless_audio.h"
#include "tests/fuzz/memoryfile.h"
#include "tests/fuzz/oggpages.h"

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

#ifdef TAZZLE_FUZZ_OGG_PAGES
extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// One change in eight keeps its broken checksums, so that the refusal of a damaged page
// stays covered too.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    size = LLVMFuzzerMutate(data, size, maxSize);
    if (seed % 8 != 0) fuzz::SealOggPages(data, size);
    return size;
}
#endif
