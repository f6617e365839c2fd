// The 34 sound effects of data/audio/, synthesised: wooden knocks for the ball and
// the bat, breaking and metal crates, fruit chimes, the gun, the bat growing and
// shrinking, the extra-life fanfare, the invaders jingle, wall pings and monkeys.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/sound/effectfiles.h"
#include "tools/datagen/audio_files.h"
#include "tools/datagen/audio_signal.h"
#include "tools/datagen/modules.h"

namespace {

using audio::Biquad;
using audio::DecayPerSample;
using audio::kPi;
using audio::Mono;
using audio::Noise;

constexpr int kOggRate = 44100;
constexpr int kWavRate = 22050;
// Every effect is heard at one loudness and keeps clear of full scale; the sharpest
// knocks would need more than 6 dB of limiting to get there and stay a little under.
constexpr double kEffectLufs = -20.0;
const double kEffectCeiling = audio::DbToGain(-2.5);
const double kEffectMaxSquash = audio::DbToGain(6.0);
const float kEffectMaxPeak = static_cast<float>(audio::DbToGain(-1.3));
constexpr float kEffectQuality = 0.4f;
constexpr int kEffectSerialBase = 0x7A5A0000;

size_t Samples(int rate, double seconds) {
    return static_cast<size_t>(seconds * rate);
}

// A decaying sine that starts at zero phase, so it begins without a click.
void AddMode(Mono& s, int rate, double start, double freq, double amp, double t60,
             double glide = 0.0) {
    const size_t from = Samples(rate, start);
    double a = amp;
    const double decay = DecayPerSample(rate, t60);
    double phase = 0.0;
    for (size_t i = from; i < s.size() && a > 1e-5; ++i) {
        const double t = double(i - from) / rate;
        const double f = freq * (1.0 + glide * std::exp(-t / 0.01));
        phase += 2.0 * kPi * f / rate;
        s[i] += static_cast<float>(a * std::sin(phase));
        a *= decay;
    }
}

// A burst of filtered noise that dies away over t60.
void AddNoiseBurst(Mono& s, int rate, double start, double length, double t60, Biquad filter,
                   double amp, Noise& noise) {
    const size_t from = Samples(rate, start);
    const size_t n = Samples(rate, length);
    double a = amp;
    const double decay = DecayPerSample(rate, t60);
    for (size_t i = from; i < s.size() && i < from + n; ++i) {
        s[i] += filter.Step(static_cast<float>(noise.Signed() * a));
        a *= decay;
    }
}

// A wooden knock: a few inharmonic modes of a block struck once, a short click of
// noise on top and, for the heavy ones, the thud of the body behind it.
Mono Knock(double freq, double t60, double body, uint32_t seed) {
    const int r = kOggRate;
    Mono s(Samples(r, std::max(0.25, t60 * 2.5)), 0.0f);
    Noise noise(seed);
    const double ratios[] = {1.0, 2.57, 4.21, 6.3};
    const double amps[] = {1.0, 0.5, 0.28, 0.12};
    for (int k = 0; k < 4; ++k) {
        const double f = freq * ratios[k] * (1.0 + noise.Range(-0.01, 0.01));
        if (f > r * 0.45) continue;
        AddMode(s, r, 0.0, f, amps[k], t60 / (1.0 + k * 0.8));
    }
    AddNoiseBurst(s, r, 0.0, 0.012, 0.006, Biquad::BandPass(r, freq * 3.2, 1.2), 1.6, noise);
    if (body > 0.0) AddMode(s, r, 0.0, 95.0 + freq * 0.08, body, t60 * 1.3, 0.6);
    return s;
}

// A crate giving way: the first crack, then splinters that thin out, and the
// crunch of the wood underneath.
Mono BreakingCrate(double freq, uint32_t seed) {
    const int r = kOggRate;
    Mono s(Samples(r, 0.6), 0.0f);
    Noise noise(seed);
    Mono crack = Knock(freq, 0.09, 0.7, seed + 1);
    audio::MixInto(s, crack, 0, 1.0f);
    AddNoiseBurst(s, r, 0.0, 0.25, 0.16, Biquad::LowPass(r, 700.0, 0.8), 1.2, noise);
    double t = 0.015;
    for (int k = 0; k < 16 && t < 0.45; ++k) {
        const double f = noise.Range(900.0, 4200.0);
        const double amp = 0.9 * std::exp(-t / 0.15) * noise.Range(0.5, 1.0);
        AddNoiseBurst(s, r, t, 0.02, noise.Range(0.004, 0.015), Biquad::BandPass(r, f, 3.0),
                      amp * 2.5, noise);
        AddMode(s, r, t, noise.Range(500.0, 1600.0), amp * 0.35, 0.03);
        t += noise.Range(0.008, 0.04) * (1.0 + k * 0.15);
    }
    return s;
}

// A wooden crate struck whole: one deep knock and a rattle of its planks.
Mono WoodenCrate(double freq, uint32_t seed) {
    Mono s = Knock(freq, 0.14, 0.9, seed);
    s.resize(Samples(kOggRate, 0.45), 0.0f);
    Noise noise(seed + 7);
    for (int k = 0; k < 4; ++k) {
        AddMode(s, kOggRate, 0.03 + k * 0.035 + noise.Range(0.0, 0.01),
                freq * noise.Range(1.6, 2.4), 0.25 / (k + 1), 0.05);
    }
    return s;
}

// A metal crate: the partials of a struck steel plate, a little detuned in pairs
// so that they beat, over a bright click.
Mono MetalCrate(double freq, uint32_t seed) {
    const int r = kOggRate;
    Mono s(Samples(r, 0.95), 0.0f);
    Noise noise(seed);
    const double ratios[] = {1.0, 2.76, 5.40, 8.93, 13.34};
    const double amps[] = {0.8, 1.0, 0.6, 0.35, 0.2};
    for (int k = 0; k < 5; ++k) {
        const double f = freq * ratios[k];
        if (f > r * 0.45) continue;
        const double t60 = 0.9 / (1.0 + k * 0.45);
        AddMode(s, r, 0.0, f, amps[k], t60);
        AddMode(s, r, 0.0, f * (1.0 + noise.Range(0.002, 0.006)), amps[k] * 0.6, t60);
    }
    AddNoiseBurst(s, r, 0.0, 0.01, 0.004, Biquad::HighPass(r, 3000.0, 0.7), 1.5, noise);
    return s;
}

// A marimba-like bar: the fundamental with its tuned fourth partial, quick to fade.
void AddBar(Mono& s, int rate, double start, double freq, double amp) {
    AddMode(s, rate, start, freq, amp, 0.45);
    AddMode(s, rate, start, freq * 3.93, amp * 0.35, 0.09);
    AddMode(s, rate, start, freq * 9.2, amp * 0.1, 0.03);
}

double Midi(double key) {
    return 440.0 * std::pow(2.0, (key - 69.0) / 12.0);
}

// A fruit caught: a soft pop and a rising chime of two or three bars.
Mono FruitChime(const std::vector<int>& keys, uint32_t seed) {
    const int r = kOggRate;
    Mono s(Samples(r, 0.55), 0.0f);
    Noise noise(seed);
    AddMode(s, r, 0.0, 420.0, 0.7, 0.05, 1.2);
    for (size_t k = 0; k < keys.size(); ++k) AddBar(s, r, 0.01 + k * 0.07, Midi(keys[k]), 1.0);
    return s;
}

// The gun: a sharp crack, a falling zap and a small recoil thump.
Mono Shot() {
    const int r = kOggRate;
    Mono s(Samples(r, 0.32), 0.0f);
    Noise noise(91);
    AddNoiseBurst(s, r, 0.0, 0.06, 0.03, Biquad::HighPass(r, 1200.0, 0.7), 2.0, noise);
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / r;
        const double f = 400.0 + 2000.0 * std::exp(-t / 0.04);
        phase += 2.0 * kPi * f / r;
        const double env = std::exp(-t / 0.06);
        s[i] += static_cast<float>(0.8 * env * (std::sin(phase) + 0.3 * std::sin(2.0 * phase)));
    }
    AddMode(s, r, 0.0, 75.0, 0.8, 0.12, 0.8);
    return s;
}

// The bat growing or shrinking: a buzzy tone with vibrato gliding up or down.
Mono Sweep(double from, double to, double seconds) {
    const int r = kOggRate;
    Mono s(Samples(r, seconds), 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / r;
        const double x = t / seconds;
        const double f =
            from * std::pow(to / from, x) * (1.0 + 0.03 * std::sin(2.0 * kPi * 14.0 * t));
        phase += 2.0 * kPi * f / r;
        double v = 0.0;
        for (int k = 1; k <= 9; k += 2) {
            if (f * k < r * 0.45) v += std::sin(k * phase) / k;
        }
        const double env = std::min(1.0, t / 0.004) * std::min(1.0, (seconds - t) / 0.12);
        s[i] = static_cast<float>(v * env);
    }
    return s;
}

// A brassy note: harmonics that open up as the note swells, with a slow vibrato.
void AddBrass(Mono& s, int rate, double start, double length, double freq, double amp) {
    const size_t from = Samples(rate, start);
    const size_t n = Samples(rate, length);
    double phase = 0.0;
    for (size_t i = 0; i < n && from + i < s.size(); ++i) {
        const double t = double(i) / rate;
        const double vib = 1.0 + (t > 0.15 ? 0.006 * std::sin(2.0 * kPi * 5.5 * t) : 0.0);
        phase += 2.0 * kPi * freq * vib / rate;
        const double open = std::min(1.0, 0.35 + t / 0.05);
        double v = 0.0;
        for (int k = 1; k <= 10; ++k) {
            if (freq * k > rate * 0.45) break;
            v += std::sin(k * phase) * std::pow(open, k * 0.5) / k;
        }
        const double env = std::min(1.0, t / 0.006) * std::min(1.0, (length - t) / 0.05);
        s[from + i] += static_cast<float>(amp * v * env);
    }
}

// Extra life: a quick rising call and a held major chord.
Mono Fanfare() {
    const int r = kOggRate;
    Mono s(Samples(r, 1.1), 0.0f);
    const int call[] = {67, 72, 76};
    for (int k = 0; k < 3; ++k) AddBrass(s, r, k * 0.09, 0.1, Midi(call[k]), 0.8);
    AddBrass(s, r, 0.27, 0.8, Midi(79), 0.8);
    AddBrass(s, r, 0.27, 0.8, Midi(76), 0.45);
    AddBrass(s, r, 0.27, 0.8, Midi(72), 0.45);
    return s;
}

// A square-wave note that fades like an old arcade beeper.
void AddSquare(Mono& s, int rate, double start, double length, double freq, double amp) {
    const size_t from = Samples(rate, start);
    const size_t n = Samples(rate, length);
    double phase = 0.0;
    for (size_t i = 0; i < n && from + i < s.size(); ++i) {
        const double t = double(i) / rate;
        phase += 2.0 * kPi * freq / rate;
        double v = 0.0;
        for (int k = 1; k <= 15; k += 2) {
            if (freq * k > rate * 0.45) break;
            v += std::sin(k * phase) / k;
        }
        const double env =
            std::min(1.0, t / 0.003) * std::exp(-t / 0.12) * std::min(1.0, (length - t) / 0.01);
        s[from + i] += static_cast<float>(amp * v * env);
    }
}

// The invaders coming down: a four-step march, then lower again, then a fall.
Mono Invaders() {
    const int r = kOggRate;
    Mono s(Samples(r, 1.35), 0.0f);
    const int march[] = {55, 53, 52, 50, 48, 46, 45, 43};
    for (int k = 0; k < 8; ++k) AddSquare(s, r, k * 0.125, 0.11, Midi(march[k]), 0.9);
    double phase = 0.0;
    const size_t from = Samples(r, 1.0);
    for (size_t i = from; i < s.size(); ++i) {
        const double t = double(i - from) / r;
        const double f = Midi(43) * std::pow(0.25, t / 0.35);
        phase += 2.0 * kPi * f / r;
        s[i] += static_cast<float>(0.7 * (std::sin(phase) + 0.33 * std::sin(3 * phase)) *
                                   std::min(1.0, (0.35 - t) / 0.05));
    }
    return s;
}

// A wall ping: two-operator FM whose brightness dies quickly.
Mono Ping(double carrier, double ratio) {
    const int r = kOggRate;
    Mono s(Samples(r, 0.3), 0.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / r;
        const double index = 2.5 * std::exp(-t / 0.025);
        const double m = std::sin(2.0 * kPi * carrier * ratio * t);
        const double env = std::min(1.0, t / 0.0008) * std::exp(-t / 0.07);
        s[i] = static_cast<float>(env * std::sin(2.0 * kPi * carrier * t + index * m));
    }
    return s;
}

// The magnet holding the ball: a clunk and a humming buzz.
Mono MagnetHum() {
    const int r = kOggRate;
    Mono s(Samples(r, 0.5), 0.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / r;
        double v = 0.0;
        for (int k = 1; k <= 12; ++k) v += std::sin(2.0 * kPi * 120.0 * k * t) / k;
        const double env = std::min(1.0, t / 0.005) * (0.7 + 0.3 * std::sin(2.0 * kPi * 9.0 * t)) *
                           std::min(1.0, (0.5 - t) / 0.1);
        s[i] = static_cast<float>(0.5 * v * env);
    }
    Mono clunk = Knock(420.0, 0.05, 0.5, 17);
    audio::MixInto(s, clunk, 0, 1.0f);
    return s;
}

struct Vowel {
    double f1, f2, f3;
};

// A monkey's voice: one hoot, a glottal buzz gliding between pitches, shaped by a
// vowel that opens from the first to the second.
void AddHoot(Mono& s, int rate, double start, double length, double pitchFrom, double pitchPeak,
             Vowel a, Vowel b, Noise& noise) {
    const size_t from = Samples(rate, start);
    const size_t n = Samples(rate, length);
    double phase = 0.0;
    const double wobble = noise.Range(0.0, 6.28);
    // A little breath, where the voice is loudest rather than across the whole band.
    Biquad breath = Biquad::BandPass(rate, (a.f2 + b.f2) * 0.5, 2.0);
    for (size_t i = 0; i < n && from + i < s.size(); ++i) {
        const double t = double(i) / rate;
        const double x = t / length;
        // The pitch rises to its peak two thirds in, then drops a little.
        const double shape = x < 0.66 ? x / 0.66 : 1.0 - (x - 0.66) / 0.34 * 0.35;
        const double f0 = (pitchFrom + (pitchPeak - pitchFrom) * shape) *
                          (1.0 + 0.025 * std::sin(2.0 * kPi * 7.0 * t + wobble));
        phase += 2.0 * kPi * f0 / rate;
        const double mix = std::min(1.0, x * 1.6);
        const double f1 = a.f1 + (b.f1 - a.f1) * mix;
        const double f2 = a.f2 + (b.f2 - a.f2) * mix;
        const double f3 = a.f3 + (b.f3 - a.f3) * mix;
        double v = 0.0;
        for (int k = 1; k * f0 < std::min(6000.0, rate * 0.45); ++k) {
            const double h = k * f0;
            auto resonance = [h](double f, double width) {
                const double d = (h - f) / width;
                return 1.0 / (1.0 + d * d);
            };
            const double gain =
                resonance(f1, 120.0) + 0.7 * resonance(f2, 160.0) + 0.3 * resonance(f3, 250.0);
            v += gain * std::sin(k * phase) / std::sqrt(double(k));
        }
        v += breath.Step(static_cast<float>(0.08 * noise.Signed()));
        const double env = std::min(1.0, t / 0.008) * std::min(1.0, (length - t) / 0.04);
        s[from + i] += static_cast<float>(v * env);
    }
}

// Monkeys are small, so their vowels sit higher than a person's.
const Vowel kOo = {520, 1100, 2900};
const Vowel kAh = {1150, 1750, 3200};
const Vowel kEe = {600, 3000, 3900};

Mono MonkeyHoots() {  // ooh-ooh-ooh, each higher
    Mono s(Samples(kWavRate, 0.85), 0.0f);
    Noise noise(301);
    for (int k = 0; k < 3; ++k) {
        AddHoot(s, kWavRate, k * 0.24, 0.2, 480.0 + k * 60, 820.0 + k * 150, kOo, kAh, noise);
    }
    return s;
}

Mono MonkeyScreech() {  // two long aah calls
    Mono s(Samples(kWavRate, 0.95), 0.0f);
    Noise noise(302);
    AddHoot(s, kWavRate, 0.0, 0.38, 850.0, 1400.0, kAh, kAh, noise);
    AddHoot(s, kWavRate, 0.45, 0.45, 900.0, 1550.0, kOo, kAh, noise);
    return s;
}

Mono MonkeyChatter() {  // quick ee-ee-ee chatter
    Mono s(Samples(kWavRate, 0.75), 0.0f);
    Noise noise(303);
    for (int k = 0; k < 7; ++k) {
        const double pitch = 1000.0 + noise.Range(-80.0, 160.0);
        AddHoot(s, kWavRate, k * 0.1, 0.075, pitch, pitch * 1.25, kEe, kEe, noise);
    }
    return s;
}

struct Effect {
    const char* file;
    std::function<Mono()> make;
};

std::vector<Effect> Effects() {
    return {
        {"monkeya.wav", MonkeyHoots},
        {"monkeyd.wav", MonkeyScreech},
        {"monkeyb.wav", MonkeyChatter},
        // The ball-bat list: plain, light, medium and heavy knocks.
        {"ballbat1.ogg", [] { return Knock(640.0, 0.07, 0.0, 11); }},
        {"ballbat2.ogg", [] { return Knock(700.0, 0.06, 0.0, 12); }},
        {"ballbat3.ogg", [] { return Knock(590.0, 0.07, 0.0, 13); }},
        {"ballbatlow_2.ogg", [] { return Knock(1050.0, 0.05, 0.0, 14); }},
        {"ballbatlow_3.ogg", [] { return Knock(1160.0, 0.05, 0.0, 15); }},
        {"ballbatlow1.ogg", [] { return Knock(960.0, 0.05, 0.0, 16); }},
        {"ballbatmedium1.ogg", [] { return Knock(470.0, 0.09, 0.25, 17); }},
        {"ballbatmedium2.ogg", [] { return Knock(510.0, 0.085, 0.25, 18); }},
        {"ballbatmedium3.ogg", [] { return Knock(440.0, 0.09, 0.25, 19); }},
        {"ballbatheavy1.ogg", [] { return Knock(310.0, 0.13, 0.7, 20); }},
        {"ballbatheavy2.ogg", [] { return Knock(340.0, 0.12, 0.7, 21); }},
        {"ballbatheavy3.ogg", [] { return Knock(280.0, 0.14, 0.7, 22); }},
        {"fruit_1.ogg",
         [] {
             return FruitChime({79, 84}, 31);
         }},
        {"fruit_2.ogg",
         [] {
             return FruitChime({81, 86}, 32);
         }},
        {"fruit_3.ogg",
         [] {
             return FruitChime({84, 88, 91}, 33);
         }},
        {"cassecaisse1.ogg", [] { return BreakingCrate(360.0, 41); }},
        {"cassecaisse2.ogg", [] { return BreakingCrate(300.0, 42); }},
        {"ballinaimant.ogg", MagnetHum},
        {"shoot.ogg", Shot},
        {"larger.ogg", [] { return Sweep(220.0, 880.0, 0.55); }},
        {"lower.ogg", [] { return Sweep(880.0, 220.0, 0.55); }},
        {"extralife.ogg", Fanfare},
        {"cassecaissemetal1.ogg", [] { return MetalCrate(520.0, 51); }},
        {"cassecaissemetal2.ogg", [] { return MetalCrate(610.0, 52); }},
        {"cassecaissemetal3.ogg", [] { return MetalCrate(455.0, 53); }},
        {"caissewood1.ogg", [] { return WoodenCrate(240.0, 61); }},
        {"caissewood2.ogg", [] { return WoodenCrate(265.0, 62); }},
        {"caissewood3.ogg", [] { return WoodenCrate(215.0, 63); }},
        {"spaceinv.ogg", Invaders},
        {"wall.ogg", [] { return Ping(1320.0, 1.41); }},
        {"wall2.ogg", [] { return Ping(1760.0, 1.41); }},
    };
}

}  // namespace

bool GenerateSoundEffects(const std::string& outDir) {
    const std::vector<Effect> effects = Effects();
    // The game loads the effects by this list; a name written differently here would
    // leave a silent slot.
    if (effects.size() != static_cast<size_t>(kEffectFileCount)) return false;
    for (int i = 0; i < kEffectFileCount; ++i) {
        if (std::strcmp(effects[i].file, kEffectFiles[i]) != 0) {
            std::fprintf(stderr, "datagen: effect %d is %s, the game loads %s\n", i,
                         effects[i].file, kEffectFiles[i]);
            return false;
        }
    }
    bool ok = true;
    for (size_t i = 0; i < effects.size(); ++i) {
        const std::string file = effects[i].file;
        const bool wav = file.size() > 4 && file.compare(file.size() - 4, 4, ".wav") == 0;
        const int rate = wav ? kWavRate : kOggRate;
        Mono s = effects[i].make();
        audio::FadeEdges(s, rate, 0.0003, 0.02);
        audio::NormaliseEffect(s, rate, kEffectLufs, kEffectCeiling, kEffectMaxSquash);
        const std::string path = outDir + "/data/audio/" + file;
        if (wav) {
            ok = audio::WriteWav(path, s, rate) && ok;
        } else {
            ok = audio::WriteOggVorbis(path, s, rate, kEffectQuality,
                                       kEffectSerialBase + static_cast<int>(i), kEffectMaxPeak) &&
                 ok;
        }
    }
    return ok;
}
