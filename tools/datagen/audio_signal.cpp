/*
 * Produces repeatable noise, filters it, mixes it and brings it to a set loudness, on plain float
 * buffers. A filter is built by one of the three factories and then fed sample by sample through
 * Step, which carries its history along, so a separate sound needs a separate filter.
 * NormaliseEffect ties the level tools together: it measures with Loudness and Peak, shapes with
 * SoftLimit and measures again until the result fits.
 */
#include "tools/datagen/audio_signal.h"

#include <algorithm>

#include "tools/common/loudness.h"

namespace audio {

double Noise::Unit() {
    // 64-bit linear congruential step; the top 53 bits make the fraction.
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    // The shift by 11 leaves 53 bits and the factor is 1 / 2^53, so the largest result is 1 -
    // 2^-53 and 1.0 is never returned.
    return static_cast<double>(state_ >> 11) * (1.0 / 9007199254740992.0);
}

Biquad Biquad::BandPass(double rate, double freq, double q) {
    const double w = 2.0 * kPi * freq / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    // Unity gain at the centre, so a filter bank's modes mix at their own weights.
    Biquad f;
    const double a0 = 1.0 + alpha;
    f.b0_ = alpha / a0;
    f.b1_ = 0.0;
    f.b2_ = -alpha / a0;
    f.a1_ = -2.0 * std::cos(w) / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

Biquad Biquad::LowPass(double rate, double freq, double q) {
    // The cap, 19845 Hz at a rate of 44100, keeps w below pi, where sin(w) and so alpha stay
    // positive and the filter stable.
    const double w = 2.0 * kPi * std::min(freq, rate * 0.45) / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    Biquad f;
    const double a0 = 1.0 + alpha;
    f.b0_ = (1.0 - c) / 2.0 / a0;
    f.b1_ = (1.0 - c) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * c / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

Biquad Biquad::HighPass(double rate, double freq, double q) {
    const double w = 2.0 * kPi * std::min(freq, rate * 0.45) / rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    Biquad f;
    const double a0 = 1.0 + alpha;
    // The three b terms add up to zero, so a constant offset in the input dies away.
    f.b0_ = (1.0 + c) / 2.0 / a0;
    f.b1_ = -(1.0 + c) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2.0 * c / a0;
    f.a2_ = (1.0 - alpha) / a0;
    return f;
}

float Biquad::Step(float x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value must move first; the other way round both slots would hold x.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
}

void MixInto(Mono& dst, const Mono& src, size_t offset, float gain) {
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

float Peak(const Mono& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

float Peak(const Stereo& s) {
    return std::max(Peak(s.left), Peak(s.right));
}

double Loudness(const Mono& s, int rate) {
    return loudness::Gated({s, s}, rate);
}

double Loudness(const Stereo& s, int rate) {
    return loudness::Gated({s.left, s.right}, rate);
}

float SoftLimit(double x, double ceiling) {
    const double knee = ceiling * 0.6;
    const double over = ceiling - knee;
    const double a = std::fabs(x);
    // With a ceiling of 1 the knee is 0.6, and x = 1 gives 0.6 + 0.4 * tanh(1), about 0.905. The
    // curve leaves the knee with slope 1, so there is no corner.
    if (a > knee) x = std::copysign(knee + over * std::tanh((a - knee) / over), x);
    return static_cast<float>(x);
}

void NormaliseEffect(Mono& s, int rate, double targetLufs, double ceiling, double maxSquash) {
    const Mono original = s;
    const double level = Loudness(original, rate);
    const double peak = Peak(original);
    if (level < -150.0 || peak <= 0.0) return;
    const double most = ceiling * maxSquash / peak;
    // Limiting lowers the level a little, so raise the gain until the limited
    // sound meets the target.
    double gain = std::min(most, DbToGain(targetLufs - level));
    for (int pass = 0; pass < 12; ++pass) {
        // Each pass starts from the untouched copy, so the limiting does not pile up from pass to
        // pass.
        for (size_t i = 0; i < s.size(); ++i) s[i] = SoftLimit(original[i] * gain, ceiling);
        const double missing = targetLufs - Loudness(s, rate);
        if (std::fabs(missing) < 0.05 || (missing > 0.0 && gain >= most)) break;
        gain = std::min(most, gain * DbToGain(missing));
    }
}

void FadeEdges(Mono& s, int rate, double inSeconds, double outSeconds) {
    const size_t in = std::min(s.size(), static_cast<size_t>(inSeconds * rate));
    // With in = 4 the factors are 0, 0.25, 0.5 and 0.75; with in = 0 the loop is skipped and
    // nothing is divided by zero.
    for (size_t i = 0; i < in; ++i) s[i] *= float(i) / float(in);
    const size_t out = std::min(s.size(), static_cast<size_t>(outSeconds * rate));
    for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= float(i) / float(out);
}

}  // namespace audio
