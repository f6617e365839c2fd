// How loud a sound is heard, as one number: the gated loudness of the broadcast
// loudness meters (K-weighting, 400 ms blocks every 100 ms, an absolute gate at
// -70 and a relative gate 10 below the mean), in LUFS. The sound generator levels
// the effects by it and the audio data checks measure the files by it.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace loudness {

// One channel through the K-weighting curve: a shelf of about +4 dB above 1.5 kHz,
// the ear's greater sensitivity there, and a gentle cut below 40 Hz.
inline std::vector<double> KWeighted(const std::vector<float>& samples, double rate) {
    constexpr double kPi = 3.14159265358979323846;
    struct Stage {
        double b0, b1, b2, a1, a2;
    };
    const double shelfK = std::tan(kPi * 1681.974450955533 / rate);
    const double shelfQ = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double shelfA0 = 1.0 + shelfK / shelfQ + shelfK * shelfK;
    const double passK = std::tan(kPi * 38.13547087602444 / rate);
    const double passQ = 0.5003270373238773;
    const double passA0 = 1.0 + passK / passQ + passK * passK;
    const Stage stages[2] = {
        {(vh + vb * shelfK / shelfQ + shelfK * shelfK) / shelfA0,
         2.0 * (shelfK * shelfK - vh) / shelfA0,
         (vh - vb * shelfK / shelfQ + shelfK * shelfK) / shelfA0,
         2.0 * (shelfK * shelfK - 1.0) / shelfA0,
         (1.0 - shelfK / shelfQ + shelfK * shelfK) / shelfA0},
        {1.0, -2.0, 1.0, 2.0 * (passK * passK - 1.0) / passA0,
         (1.0 - passK / passQ + passK * passK) / passA0},
    };
    std::vector<double> out(samples.begin(), samples.end());
    for (const Stage& s : stages) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : out) {
            const double y = s.b0 * v + s.b1 * x1 + s.b2 * x2 - s.a1 * y1 - s.a2 * y2;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
    return out;
}

// Gated loudness in LUFS of the channels given (each a full-length channel of one
// sound); -200 for silence. A sound shorter than a block, or ending in a part
// block, counts as followed by silence, so a short hit is measured over 400 ms as
// the ear takes it in.
inline double Gated(const std::vector<std::vector<float>>& channels, double rate) {
    if (channels.empty() || rate <= 0) return -200.0;
    const size_t step = static_cast<size_t>(rate / 10);
    const size_t block = 4 * step;
    const size_t frames = channels[0].size();
    const size_t steps = std::max<size_t>(4, (frames + step - 1) / step);
    // Energy of each 100 ms step, summed over the channels.
    std::vector<double> stepEnergy(steps, 0.0);
    for (const std::vector<float>& c : channels) {
        const std::vector<double> k = KWeighted(c, rate);
        for (size_t i = 0; i < k.size(); ++i) stepEnergy[i / step] += k[i] * k[i];
    }
    std::vector<double> blocks;
    for (size_t s = 0; s + 4 <= steps; ++s) {
        const double e = stepEnergy[s] + stepEnergy[s + 1] + stepEnergy[s + 2] + stepEnergy[s + 3];
        blocks.push_back(e / double(block));
    }
    auto lufs = [](double meanSquare) { return -0.691 + 10.0 * std::log10(meanSquare); };
    auto gatedMean = [&](double threshold) {
        double sum = 0.0;
        int n = 0;
        for (double b : blocks) {
            if (b > 0.0 && lufs(b) > threshold) {
                sum += b;
                ++n;
            }
        }
        return n ? sum / n : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0) return -200.0;
    const double relative = gatedMean(lufs(absolute) - 10.0);
    return relative > 0.0 ? lufs(relative) : -200.0;
}

// One channel.
inline double Gated(const std::vector<float>& mono, double rate) {
    return Gated(std::vector<std::vector<float>>{mono}, rate);
}

}  // namespace loudness
