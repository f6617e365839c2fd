// Sample buffers and the small signal tools the sound effects and the music share:
// a seeded noise source, filters, envelopes and loudness measures.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace audio {

constexpr double kPi = 3.14159265358979323846;

using Mono = std::vector<float>;

// Left and right channels of equal length.
struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
};

// The generator's own noise source: the same seed gives the same sounds on every run.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    // Uniform in [0, 1).
    double Unit();
    // Uniform in [-1, 1).
    double Signed() { return Unit() * 2.0 - 1.0; }
    double Range(double low, double high) { return low + (high - low) * Unit(); }

  private:
    uint64_t state_;
};

// A two-pole filter in the common biquad form.
class Biquad {
  public:
    static Biquad BandPass(double rate, double freq, double q);
    static Biquad LowPass(double rate, double freq, double q);
    static Biquad HighPass(double rate, double freq, double q);
    float Step(float x);

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Exponential decay that falls by 60 dB over seconds t60.
inline double DecayPerSample(double rate, double t60) {
    return t60 <= 0 ? 0.0 : std::exp(-6.907755 / (t60 * rate));
}

// Mixes src into dst starting at sample offset, scaled by gain; dst grows if needed.
void MixInto(Mono& dst, const Mono& src, size_t offset, float gain = 1.0f);

// Peak absolute sample value.
float Peak(const Mono& s);
float Peak(const Stereo& s);

// How loud a sound is heard, in LUFS (tools/common/loudness.h). An effect is mono
// and the game plays it from both speakers, so it is measured as heard from both.
double Loudness(const Mono& s, int rate);
double Loudness(const Stereo& s, int rate);

// Passes x unchanged up to 60 % of the ceiling and bends larger values smoothly
// towards the ceiling, which they never reach.
float SoftLimit(double x, double ceiling);

// Scales to the target loudness while keeping the peak at or below the ceiling,
// rounding off the peaks above it with a soft knee, but by no more than maxSquash
// (a gain): a hit too sharp to reach the target within that stays a little quieter.
void NormaliseEffect(Mono& s, int rate, double targetLufs, double ceiling, double maxSquash);

// Short linear fades at both ends so that no sound starts or stops with a click.
void FadeEdges(Mono& s, int rate, double inSeconds, double outSeconds);

inline double DbToGain(double db) {
    return std::pow(10.0, db / 20.0);
}

}  // namespace audio
