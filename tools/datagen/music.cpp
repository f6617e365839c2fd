// The music tracks of data/audio/: each tune is arranged into notes, rendered
// through the General MIDI soundfont, levelled and encoded as a seamless loop.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "tools/datagen/audio_files.h"
#include "tools/datagen/audio_fluid.h"
#include "tools/datagen/audio_tunes.h"
#include "tools/datagen/modules.h"

namespace {

constexpr int kMusicRate = 44100;
constexpr float kMusicQuality = 0.35f;
constexpr int kMusicSerialBase = 0x7A5B0000;
// Quieter than the effects (-20 LUFS), so the knocks stay on top: the game's
// default levels (music 8, effects 5) play the music about 5 dB louder than the
// effects.
constexpr double kMusicLufs = -26.0;
const double kMusicCeiling = audio::DbToGain(-2.0);
const double kMusicMaxSquash = audio::DbToGain(4.0);
const float kMusicMaxPeak = static_cast<float>(audio::DbToGain(-1.3));
// Each worker loads the soundfont once; the tunes are dealt out by number, so the
// same synthesiser renders the same tunes in the same order on every run.
constexpr size_t kWorkers = 3;

// The file's two ends meet when the track loops, and where the circle of the loop is
// cut is free. Cutting at the first downbeat puts the quiet end of the last beat
// against the attack of the first, a step of 5 to 12 dB in 50 ms; so the cut goes a
// little before the downbeat, where the 50 ms before and after it are equally loud.
// Returns the frame the file starts at.
size_t SteadySeam(const audio::Stereo& s, int rate) {
    const size_t n = s.left.size();
    const size_t span = static_cast<size_t>(rate / 20);
    const size_t nearest = static_cast<size_t>(rate * 0.055);
    const size_t farthest = static_cast<size_t>(rate * 0.5);
    if (n < farthest + span) return 0;
    std::vector<double> sum(n + 1, 0.0);  // energy of the frames before each frame
    for (size_t i = 0; i < n; ++i) {
        sum[i + 1] = sum[i] + double(s.left[i]) * s.left[i] + double(s.right[i]) * s.right[i];
    }
    size_t best = n - nearest;
    double bestStep = 1e9;
    for (size_t at = n - nearest; at >= n - farthest; --at) {
        const double before = sum[at] - sum[at - span];
        const double after = sum[at + span] - sum[at];
        const double step = std::fabs(10.0 * std::log10((after + 1e-12) / (before + 1e-12)));
        if (step < bestStep) {
            bestStep = step;
            best = at;
        }
        if (step <= 0.5) break;  // the nearest steady point will do
    }
    return best;
}

bool MakeTrack(audio::FluidRenderer& synth, const audio::Tune& tune, int serial,
               const std::string& outDir) {
    audio::Score score;
    std::string error;
    if (!audio::ArrangeTune(tune, score, error)) {
        std::fprintf(stderr, "datagen: %s\n", error.c_str());
        return false;
    }
    audio::Stereo sound;
    if (!synth.Render(score, sound)) return false;
    const double level = audio::Loudness(sound, kMusicRate);
    const double peak = audio::Peak(sound);
    if (level < -150.0 || peak <= 0.0) {
        std::fprintf(stderr, "datagen: %s rendered silent\n", tune.file.c_str());
        return false;
    }
    // Every track at one level; the few drum and steel-pan strokes that would then
    // stand above the ceiling are rounded off, but never by more than 4 dB.
    const double gain =
        std::min(audio::DbToGain(kMusicLufs - level), kMusicCeiling * kMusicMaxSquash / peak);
    for (float& v : sound.left) v = audio::SoftLimit(v * gain, kMusicCeiling);
    for (float& v : sound.right) v = audio::SoftLimit(v * gain, kMusicCeiling);
    const auto seam = static_cast<std::ptrdiff_t>(SteadySeam(sound, kMusicRate));
    std::rotate(sound.left.begin(), sound.left.begin() + seam, sound.left.end());
    std::rotate(sound.right.begin(), sound.right.begin() + seam, sound.right.end());
    return audio::WriteOggVorbis(outDir + "/data/audio/" + tune.file, sound, kMusicRate,
                                 kMusicQuality, serial, kMusicMaxPeak);
}

}  // namespace

bool GenerateMusic(const std::string& outDir) {
    const std::vector<audio::Tune> tunes = audio::GameTunes();
    std::vector<char> done(tunes.size(), 0);
    std::vector<std::thread> workers;
    for (size_t w = 0; w < kWorkers && w < tunes.size(); ++w) {
        workers.emplace_back([&, w] {
            audio::FluidRenderer synth;
            if (!synth.Open(audio::kGeneralMidiSoundfont, kMusicRate)) return;
            for (size_t i = w; i < tunes.size(); i += kWorkers) {
                done[i] =
                    MakeTrack(synth, tunes[i], kMusicSerialBase + static_cast<int>(i), outDir);
            }
        });
    }
    for (std::thread& t : workers) t.join();
    bool ok = true;
    for (size_t i = 0; i < tunes.size(); ++i) {
        if (!done[i]) {
            std::fprintf(stderr, "datagen: music track %s failed\n", tunes[i].file.c_str());
            ok = false;
        }
    }
    return ok;
}
