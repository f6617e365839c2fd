// Sound files made at test time by sox and oggenc in a temporary folder, and the
// reference PCM that sox and oggdec decode from them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace soundtest {

// A folder under the system's temporary directory, removed with the object.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tazzle-sound-XXXXXX");
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) != nullptr) path_ = name.data();
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline bool Run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A WAV of frames frames: a 440 Hz sine (a second one at 660 Hz on the right channel).
inline bool MakeWav(const std::string& path, int rate, int channels, int bits, int frames,
                    double amplitude = 0.5) {
    std::string command = "sox -r " + std::to_string(rate) + " -n -c " + std::to_string(channels) +
                          " -b " + std::to_string(bits);
    if (bits == 8) command += " -e unsigned-integer";
    command += " '" + path + "' synth " + std::to_string(frames) + "s sine 440";
    if (channels == 2) command += " sine 660";
    command += " vol " + std::to_string(amplitude);
    return Run(command);
}

// An Ogg Vorbis file made by oggenc from a 16-bit WAV of the same shape.
inline bool MakeOgg(const std::string& path, int rate, int channels, int frames,
                    double amplitude = 0.5) {
    const std::string wav = path + ".src.wav";
    return MakeWav(wav, rate, channels, 16, frames, amplitude) &&
           Run("oggenc -Q -o '" + path + "' '" + wav + "'");
}

// The PCM bytes sox decodes from a WAV, in the file's own encoding.
inline std::vector<uint8_t> SoxRaw(const std::string& wav) {
    const std::string raw = wav + ".ref.raw";
    if (!Run("sox '" + wav + "' -t raw '" + raw + "'")) return {};
    return ReadBytes(raw);
}

// The 16-bit little-endian PCM oggdec decodes from an Ogg Vorbis file.
inline std::vector<uint8_t> OggdecRaw(const std::string& ogg) {
    const std::string raw = ogg + ".ref.raw";
    if (!Run("oggdec -Q -R -o '" + raw + "' '" + ogg + "'")) return {};
    return ReadBytes(raw);
}

inline std::vector<int16_t> AsSamples16(const std::vector<uint8_t>& bytes) {
    std::vector<int16_t> out(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return out;
}

inline double Rms(const int16_t* samples, size_t count) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return count == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(count));
}

}  // namespace soundtest
