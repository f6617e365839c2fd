// The generated sound effects and music: every file is there, decodes as the game
// decodes it, sits in the expected format, stays below full scale, is heard, and
// the music loops without a jump.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/sound/effectfiles.h"
#include "tools/common/loudness.h"

namespace {

namespace fs = std::filesystem;

// Where the generated tree is: the build folder when the build makes the data,
// else TAZZLE_DATA_DIR; empty when neither has it.
std::string DataRoot() {
    if (fs::exists(fs::path(TAZZLE_BINARY_DIR) / "data.stamp")) return TAZZLE_BINARY_DIR;
    if (const char* dir = std::getenv("TAZZLE_DATA_DIR")) return dir;
    return {};
}

// Decoded sound: channels interleaved, scaled to [-1, 1) from 16-bit samples.
struct Sound {
    bool ok = false;
    std::string error;
    int channels = 0;
    long rate = 0;
    int bits = 0;
    std::vector<float> samples;

    size_t Frames() const { return channels ? samples.size() / size_t(channels) : 0; }
    double Seconds() const { return rate ? double(Frames()) / double(rate) : 0.0; }
    float At(size_t frame, int channel) const {
        return samples[frame * size_t(channels) + size_t(channel)];
    }
};

uint32_t Le32(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<unsigned char>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

// The game's WAV loader finds the first "fmt " and "data" tags anywhere in the file,
// so only the plain 44-byte layout with nothing before the samples is safe.
Sound ReadWav(const std::string& path) {
    Sound s;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    if (b.size() < 44) {
        s.error = "shorter than a WAV header";
        return s;
    }
    auto tag = [&](size_t at, const char* t) { return std::equal(t, t + 4, b.begin() + long(at)); };
    if (!tag(0, "RIFF") || !tag(8, "WAVE") || !tag(12, "fmt ") || Le32(b, 16) != 16 ||
        !tag(36, "data")) {
        s.error = "not the canonical 44-byte RIFF WAVE header";
        return s;
    }
    if (Le32(b, 4) != b.size() - 8) {
        s.error = "RIFF size does not match the file";
        return s;
    }
    const uint32_t dataBytes = Le32(b, 40);
    s.channels = Le16(b, 22);
    s.rate = Le32(b, 24);
    s.bits = Le16(b, 34);
    if (Le16(b, 20) != 1 || s.bits != 16 || s.channels < 1 || Le16(b, 32) != s.channels * 2 ||
        Le32(b, 28) != uint32_t(s.rate * s.channels * 2)) {
        s.error = "not consistent 16-bit PCM";
        return s;
    }
    if (dataBytes == 0 || dataBytes != b.size() - 44 || dataBytes % Le16(b, 32) != 0) {
        s.error = "data chunk size wrong";
        return s;
    }
    for (size_t at = 44; at + 1 < b.size(); at += 2) {
        s.samples.push_back(float(int16_t(Le16(b, at))) / 32768.0f);
    }
    s.ok = true;
    return s;
}

// Decoded with vorbisfile to 16-bit little-endian PCM, as the game plays it.
Sound ReadOgg(const std::string& path) {
    Sound s;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        s.error = "not Ogg Vorbis";
        return s;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    s.channels = info->channels;
    s.rate = info->rate;
    s.bits = 16;
    char buffer[16384];
    int section = 0;
    long got;
    while ((got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section)) > 0) {
        for (long i = 0; i + 1 < got; i += 2) {
            const auto lo = static_cast<unsigned char>(buffer[i]);
            const auto hi = static_cast<unsigned char>(buffer[i + 1]);
            s.samples.push_back(float(int16_t(uint16_t(lo | hi << 8))) / 32768.0f);
        }
    }
    ov_clear(&vf);
    if (got < 0) {
        s.error = "decoding failed";
    } else if (s.samples.empty()) {
        s.error = "decodes to nothing";
    } else {
        s.ok = true;
    }
    return s;
}

Sound Read(const std::string& path) {
    if (!fs::exists(path)) {
        Sound s;
        s.error = "missing";
        return s;
    }
    return path.ends_with(".wav") ? ReadWav(path) : ReadOgg(path);
}

// Each file is decoded once for the whole run.
const Sound& Decoded(const std::string& name) {
    static std::map<std::string, Sound> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, Read(DataRoot() + "/data/audio/" + name)).first;
    return it->second;
}

double Db(double v) {
    return 20.0 * std::log10(std::max(v, 1e-9));
}

float Peak(const Sound& s) {
    float p = 0.0f;
    for (float v : s.samples) p = std::max(p, std::fabs(v));
    return p;
}

// Energy of each 10 ms block, over all channels.
std::vector<double> BlockEnergy(const Sound& s) {
    const size_t block = size_t(s.rate / 100);
    std::vector<double> out;
    for (size_t f = 0; f + block <= s.Frames(); f += block) {
        double sum = 0.0;
        for (size_t i = f * size_t(s.channels); i < (f + block) * size_t(s.channels); ++i) {
            sum += double(s.samples[i]) * s.samples[i];
        }
        out.push_back(sum / double(block * size_t(s.channels)));
    }
    return out;
}

// How loud a sound is heard, in LUFS. The game plays a mono effect from both
// speakers, so a mono sound is measured as heard from both.
double Lufs(const Sound& s) {
    std::vector<std::vector<float>> channels(size_t(std::max(s.channels, 2)));
    for (size_t f = 0; f < s.Frames(); ++f) {
        for (size_t c = 0; c < channels.size(); ++c) {
            channels[c].push_back(s.At(f, std::min(int(c), s.channels - 1)));
        }
    }
    return loudness::Gated(channels, double(s.rate));
}

double RmsDb(const Sound& s, size_t fromFrame, size_t frames) {
    double sum = 0.0;
    for (size_t f = fromFrame; f < fromFrame + frames; ++f) {
        for (int c = 0; c < s.channels; ++c) sum += double(s.At(f, c)) * s.At(f, c);
    }
    return 10.0 * std::log10(std::max(sum / double(frames * size_t(s.channels)), 1e-18));
}

// Under full scale by at least 1 dB, as a 16-bit player sees it.
constexpr double kMaxPeakDb = -1.0;

// The files the game loads, as it names them.
const auto& kEffects = kEffectFiles;

const char* const kTracks[] = {
    "monkey2.ogg", "monkey5.ogg", "gov.ogg",    "monkey4.ogg", "level1.ogg",
    "level2.ogg",  "level3.ogg",  "level4.ogg", "level5.ogg",
};

std::string Printable(const testing::TestParamInfo<const char*>& info) {
    std::string s = info.param;
    for (char& c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return s;
}

class AudioData : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        if (DataRoot().empty())
            GTEST_SKIP() << "no generated data tree (build with data or set TAZZLE_DATA_DIR)";
    }
};

using EffectFile = AudioData;
using MusicTrack = AudioData;

TEST_P(EffectFile, DecodesShortAndClearOfFullScale) {
    const Sound& s = Decoded(GetParam());
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(s.channels, 1);
    EXPECT_TRUE(s.rate == 22050 || s.rate == 44100) << s.rate;
    // Every cue restarts its one voice, so an effect must be over quickly.
    EXPECT_GE(s.Seconds(), 0.1);
    EXPECT_LE(s.Seconds(), 1.5);
    EXPECT_LE(Db(Peak(s)), kMaxPeakDb);
    EXPECT_GT(Lufs(s), -40.0) << "silent";
}

// A cue must be heard the moment it plays: the sound is up to speed within 20 ms.
TEST_P(EffectFile, StartsAtOnce) {
    const Sound& s = Decoded(GetParam());
    ASSERT_TRUE(s.ok) << s.error;
    const std::vector<double> e = BlockEnergy(s);
    ASSERT_FALSE(e.empty());
    const double top = *std::max_element(e.begin(), e.end());
    size_t first = 0;
    while (first < e.size() && e[first] < top * 0.01) ++first;  // within 20 dB of the loudest
    EXPECT_LE(first, 2u) << "first loud block at " << first * 10 << " ms";
}

INSTANTIATE_TEST_SUITE_P(All, EffectFile, testing::ValuesIn(kEffects), Printable);

// The effects come out at one loudness, so none of them drowns the others. Levelled
// by their loudest 10 ms instead, a breaking crate, a short crack before a tail of
// splinters, was heard at -25 LUFS and the held item tones at -12 (-29 and -15 dB
// RMS); levelled by loudness they all sit at -20 LUFS within a dB, the sharpest
// knocks, which reach it only with more limiting than they are given, a little under.
TEST(AudioDataSet, EffectsShareOneLoudness) {
    if (DataRoot().empty()) GTEST_SKIP() << "no generated data tree";
    std::vector<std::pair<double, std::string>> levels;
    for (const char* name : kEffects) {
        const Sound& s = Decoded(name);
        ASSERT_TRUE(s.ok) << name << ": " << s.error;
        levels.push_back({Lufs(s), name});
    }
    double mean = 0.0;
    for (const auto& l : levels) mean += l.first / double(levels.size());
    EXPECT_NEAR(mean, -20.0, 1.0);
    for (const auto& [lufs, name] : levels) {
        EXPECT_NEAR(lufs, mean, 1.0) << name;
    }
}

// The meter itself, on tones made by another tool: a 1 kHz sine at -20 dBFS peak
// from one speaker reads -23 LUFS, from both -20. A second of silence after it is
// gated out but for the three blocks that straddle the tone's end (17 whole blocks
// and 3/4, 1/2, 1/4 of one: -0.34 dB); a second 6 dB quieter after it gives the mean
// of 8.5 loud and 8.5 quiet blocks' energy (-2.04 dB).
TEST(AudioDataSet, LoudnessMeterReadsKnownTones) {
    const fs::path dir = fs::temp_directory_path() /
                         ("tazzle-loudness-" + std::to_string(reinterpret_cast<uintptr_t>(&dir)));
    fs::create_directories(dir);
    struct Case {
        const char* sox;
        int channels;
        double lufs;
    };
    const Case cases[] = {
        {"synth 2 sine 1000 vol -20dB", 1, -23.0},
        {"synth 2 sine 1000 vol -20dB", 2, -20.0},
        {"synth 2 sine 1000 vol -20dB pad 0 1", 1, -23.34},
        {"synth 1 sine 1000 vol -20dB : synth 1 sine 1000 vol -26dB", 1, -25.04},
    };
    for (const Case& c : cases) {
        const fs::path wav = dir / "tone.wav";
        const std::string command = "sox -n -r 44100 -b 16 -c " + std::to_string(c.channels) +
                                    " '" + wav.string() + "' " + c.sox + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const Sound s = ReadWav(wav.string());
        ASSERT_TRUE(s.ok) << s.error;
        // Measured as the file holds it: a two-channel file is not doubled again.
        std::vector<std::vector<float>> channels(size_t(s.channels));
        for (size_t f = 0; f < s.Frames(); ++f) {
            for (int ch = 0; ch < s.channels; ++ch) channels[size_t(ch)].push_back(s.At(f, ch));
        }
        EXPECT_NEAR(loudness::Gated(channels, double(s.rate)), c.lufs, 0.05) << c.sox;
    }
    fs::remove_all(dir);
}

TEST_P(MusicTrack, IsALoudEnoughStereoLoopOfOneToTwoMinutes) {
    const Sound& s = Decoded(GetParam());
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(s.channels, 2);
    EXPECT_EQ(s.rate, 44100);
    EXPECT_GE(s.Seconds(), 60.0);
    EXPECT_LE(s.Seconds(), 120.0);
    EXPECT_LE(Db(Peak(s)), kMaxPeakDb);
    EXPECT_NEAR(Lufs(s), -26.0, 1.0);
}

// The music sits under the effects: at the game's default levels (music 8, effects 5)
// the music plays 5 dB louder, and it still leaves the knocks on top.
TEST_P(MusicTrack, IsQuieterThanTheEffects) {
    const Sound& s = Decoded(GetParam());
    ASSERT_TRUE(s.ok) << s.error;
    double effects = 0.0;
    for (const char* name : kEffects) {
        const Sound& e = Decoded(name);
        ASSERT_TRUE(e.ok) << name;
        effects += Lufs(e) / double(std::size(kEffects));
    }
    EXPECT_LT(Lufs(s), effects - 5.0);
}

// The track repeats without a jump. Played round, the 50 ms after the start follow
// the 50 ms before the end at the same level (cut at the first downbeat, the end's
// quiet last beat met the first attack 5 to 12 dB louder), and the step from the
// last sample to the first is an ordinary one for the music around it.
TEST_P(MusicTrack, JoinsItsEndToItsStart) {
    const Sound& s = Decoded(GetParam());
    ASSERT_TRUE(s.ok) << s.error;
    const size_t span = size_t(s.rate / 20);
    ASSERT_GT(s.Frames(), 4 * span);
    const double endDb = RmsDb(s, s.Frames() - span, span);
    const double startDb = RmsDb(s, 0, span);
    EXPECT_GT(endDb, -50.0) << "the piece dies away before its end";
    EXPECT_GT(startDb, -50.0) << "the piece starts from silence";
    EXPECT_NEAR(startDb, endDb, 1.5);

    // A sample step is ordinary when no more than one step in a hundred around the
    // seam is larger; cutting into ringing sound, or a start without the end's
    // tail laid over it, gives a step among the largest.
    const long frames = long(s.Frames());
    for (int c = 0; c < s.channels; ++c) {
        auto at = [&](long f) { return s.At(size_t((f + frames) % frames), c); };
        std::vector<float> steps;
        for (long f = -long(span); f < long(span); ++f) {
            if (f != -1) steps.push_back(std::fabs(at(f + 1) - at(f)));
        }
        std::sort(steps.begin(), steps.end());
        const float ordinary = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::fabs(at(0) - at(-1)), ordinary) << "channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(All, MusicTrack, testing::ValuesIn(kTracks), Printable);

// Nine different pieces, not one tune under nine names.
TEST(AudioDataSet, TracksAreDistinct) {
    if (DataRoot().empty()) GTEST_SKIP() << "no generated data tree";
    for (size_t i = 0; i < std::size(kTracks); ++i) {
        for (size_t j = i + 1; j < std::size(kTracks); ++j) {
            const Sound& a = Decoded(kTracks[i]);
            const Sound& b = Decoded(kTracks[j]);
            ASSERT_TRUE(a.ok && b.ok) << kTracks[i] << " " << kTracks[j];
            EXPECT_NE(a.samples, b.samples) << kTracks[i] << " and " << kTracks[j];
        }
    }
}

}  // namespace
