// What the mixer costs on the audio thread: one device period (512 frames, about 12 ms)
// with a number of effects playing, at the device rate and resampled; and one refill of a
// music half (16384 bytes decoded from memory).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/ksample.h"
#include "platform/audio.h"
#include "platform/headless/headless_audio.h"

namespace {

plat::PcmFormat Pcm(uint16_t channels, uint32_t rate) {
    const auto align = static_cast<uint16_t>(channels * 2);
    return plat::PcmFormat{1, channels, rate, rate * align, align, 16};
}

void MixPeriod(benchmark::State& state, uint32_t rate) {
    plat::headless::ResetAudio();
    plat::OpenAudioDevice();
    const auto voices = static_cast<int>(state.range(0));
    std::vector<plat::SoundBuffer> buffers;
    for (int v = 0; v < voices; ++v) {
        const uint32_t size = rate * 4;  // one second of stereo
        plat::SoundBuffer b = plat::CreateSoundBuffer(Pcm(2, rate), size);
        uint8_t* bytes = plat::LockSoundBuffer(b, 0, size);
        for (uint32_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + v);
        plat::UnlockSoundBuffer(b);
        plat::SetSoundBufferVolume(b, -600);
        plat::PlaySoundBuffer(b, true);
        buffers.push_back(b);
    }
    std::vector<int16_t> out(512 * 2);
    for (auto _ : state) {
        plat::headless::MixAudio(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["periods/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    plat::headless::ResetAudio();
}

void BM_MixPeriodAtDeviceRate(benchmark::State& state) {
    MixPeriod(state, 44100);
}
void BM_MixPeriodResampled(benchmark::State& state) {
    MixPeriod(state, 22050);
}

BENCHMARK(BM_MixPeriodAtDeviceRate)->Arg(1)->Arg(8)->Arg(34);
BENCHMARK(BM_MixPeriodResampled)->Arg(1)->Arg(8)->Arg(34);

// A looping track pulled as fast as its stream thread answers: the time per half streamed,
// wake-up included.
void BM_StreamHalf(benchmark::State& state) {
    plat::headless::ResetAudio();
    const std::string base = "/tmp/tazzle-audio-bench";
    if (std::system(("sox -r 44100 -n -c 2 -b 16 " + base +
                     ".wav synth 10 pinknoise vol 0.3 && "
                     "oggenc -Q -o " +
                     base + ".ogg " + base + ".wav")
                        .c_str()) != 0) {
        state.SkipWithError("sox or oggenc failed");
        return;
    }
    KSample track;
    if (!track.OpenMusic((base + ".ogg").c_str())) {
        state.SkipWithError("the track did not open");
        return;
    }
    track.PlayMusic(true);
    plat::headless::RecordAudio(true);
    std::vector<int16_t> out(4096 * 2);
    // Every 4096 frames pass one notification; the refill that answers it is one write.
    for (auto _ : state) {
        plat::headless::MixAudio(out.data(), 4096);
        while (plat::headless::TakeAudioWrites().empty()) std::this_thread::yield();
    }
    plat::headless::ResetAudio();
}
BENCHMARK(BM_StreamHalf)->Unit(benchmark::kMillisecond);

}  // namespace
