// What the audio threads cost. The mixer: one device period of 512 frames (the one the
// SDL backend asks for, about 11.6 ms at 44100 Hz) with a level's track and effects
// playing. The music stream: one refill, half the stream buffer (4096 frames, about
// 93 ms) decoded from a level track. Each also as a share of one core at the real rate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/figures.h"
#include "engine/audio/ksample.h"
#include "platform/audio.h"
#include "platform/headless/headless_audio.h"
#include "platform/platform.h"

namespace {

constexpr double kRate = 44100.0;
constexpr size_t kPeriodFrames = 512;
// A level plays its track and, in a busy moment, a few effects at once.
constexpr int kTypicalVoices = 4;

plat::PcmFormat Pcm(uint16_t channels, uint32_t rate) {
    const auto align = static_cast<uint16_t>(channels * 2);
    return plat::PcmFormat{1, channels, rate, rate * align, align, 16};
}

// A second of sound in a looping buffer, so that it plays through every period.
void StartVoice(const plat::PcmFormat& format, int seed) {
    const uint32_t size = format.averageBytesPerSecond;
    plat::SoundBuffer b = plat::CreateSoundBuffer(format, size);
    uint8_t* bytes = plat::LockSoundBuffer(b, 0, size);
    for (uint32_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed);
    plat::UnlockSoundBuffer(b);
    plat::SetSoundBufferVolume(b, -600);
    plat::PlaySoundBuffer(b, true);
}

// Voice 0 is the track (stereo, 44100 Hz), the others effects (mono, at effectRate).
void MixPeriod(benchmark::State& state, uint32_t effectRate) {
    plat::headless::ResetAudio();
    plat::OpenAudioDevice();
    const auto voices = static_cast<int>(state.range(0));
    for (int v = 0; v < voices; ++v) {
        StartVoice(v == 0 ? Pcm(2, 44100) : Pcm(1, effectRate), v);
    }
    std::vector<int16_t> out(kPeriodFrames * 2);
    for (auto _ : state) {
        plat::headless::MixAudio(out.data(), kPeriodFrames);
        benchmark::DoNotOptimize(out.data());
    }
    plat::headless::ResetAudio();
}

void BM_MixPeriod(benchmark::State& state) {
    MixPeriod(state, 44100);
}
// The game's three WAV effects are at 22050 Hz, so they are resampled.
void BM_MixPeriodResampled(benchmark::State& state) {
    MixPeriod(state, 22050);
}
BENCHMARK(BM_MixPeriod)->Arg(1)->Arg(kTypicalVoices)->Arg(10)->Arg(34);
BENCHMARK(BM_MixPeriodResampled)->Arg(kTypicalVoices);

// The game's first level track beside the program, or else ten seconds of a made one.
std::string LevelTrack() {
    const std::string game = plat::ExecutableDirectory() + "/data/audio/level1.ogg";
    if (std::filesystem::exists(game)) return game;
    const std::string base = "/tmp/tazzle-audio-bench";
    const std::string make = "sox -r 44100 -n -c 2 -b 16 " + base +
                             ".wav synth 10 pinknoise vol 0.3 && oggenc -Q -o " + base + ".ogg " +
                             base + ".wav";
    return std::system(make.c_str()) == 0 ? base + ".ogg" : "";
}

// A looping level track played through the headless device: each iteration mixes the
// 4096 frames that pass one notification (not timed) and waits, asleep, for the stream
// thread's refill, so that the process's processor time is the refill's.
void BM_MusicRefill(benchmark::State& state) {
    plat::headless::ResetAudio();
    const std::string track = LevelTrack();
    KSample music;
    if (track.empty() || !music.OpenMusic(track.c_str())) {
        state.SkipWithError("no level track to stream");
        return;
    }
    music.PlayMusic(true);
    plat::headless::RecordAudio(true);
    std::vector<int16_t> out(KSample::kStreamHalfSize / 4 * 2);
    for (auto _ : state) {
        state.PauseTiming();
        plat::headless::MixAudio(out.data(), KSample::kStreamHalfSize / 4);
        state.ResumeTiming();
        while (plat::headless::TakeAudioWrites().empty()) {
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    }
    state.SetLabel(std::filesystem::path(track).filename().string());
}
BENCHMARK(BM_MusicRefill)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void PrintShare(const std::string& name, double ns, double periodSeconds) {
    figures::Print(name, ns / 1000.0, "us");
    figures::Print(name + "_core_share", 100.0 * ns / (periodSeconds * 1e9), "%");
}

}  // namespace

int main(int argc, char** argv) {
    figures::Collector collector;
    if (!figures::Run(argc, argv, &collector)) return 1;
    const double period = kPeriodFrames / kRate;
    const std::string typical = "/" + std::to_string(kTypicalVoices);
    double ns = 0;
    if (collector.Nanoseconds("BM_MixPeriod" + typical, &ns)) PrintShare("mix_period", ns, period);
    if (collector.Nanoseconds("BM_MixPeriodResampled" + typical, &ns))
        PrintShare("mix_period_resampled", ns, period);
    if (collector.Nanoseconds("BM_MusicRefill/process_time", &ns, figures::Collector::kCpu))
        PrintShare("music_refill", ns, KSample::kStreamHalfSize / 4 / kRate);
    return 0;
}
