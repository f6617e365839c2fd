// What the end-to-end tests share: a session of tazzlewick-runner on a copy of the
// generated data tree, its messages, frames and time, and the frames it saved read as
// the game's 5-6-5 pixels.
#pragma once

#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/data_tree.h"

namespace runner_session {

namespace fs = std::filesystem;

constexpr uint16_t kColourKey = 0x001F;

// A picture as the game's 5-6-5 pixels, read through ImageMagick.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
    uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline bool ReadPicture(const fs::path& file, Picture* picture) {
    const std::string command = "convert '" + file.string() + "' -depth 8 ppm:-";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return false;
    char magic[3] = {};
    int w = 0;
    int h = 0;
    int maxValue = 0;
    const bool header = std::fscanf(pipe, "%2s %d %d %d", magic, &w, &h, &maxValue) == 4 &&
                        std::strcmp(magic, "P6") == 0 && maxValue == 255;
    std::fgetc(pipe);  // the one white-space byte after the header
    std::vector<unsigned char> rgb(header ? static_cast<size_t>(w) * h * 3 : 0);
    const bool body = header && std::fread(rgb.data(), 1, rgb.size(), pipe) == rgb.size();
    pclose(pipe);
    if (!body) return false;
    picture->width = w;
    picture->height = h;
    picture->pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < picture->pixels.size(); ++i) {
        // The engine keeps the top bits of each channel; the runner widens them back.
        picture->pixels[i] = static_cast<uint16_t>(
            ((rgb[i * 3] >> 3) << 11) | ((rgb[i * 3 + 1] >> 2) << 5) | (rgb[i * 3 + 2] >> 3));
    }
    return true;
}

// Pixels of the frame in (x, y)-(x + w, y + h) that differ from the picture's keyed
// rectangle (sx, sy)-(sx + w, sy + h) drawn there; key pixels are not compared.
inline int KeyedDifferences(const Picture& frame, int x, int y, const Picture& source, int sx,
                            int sy, int w, int h) {
    int differences = 0;
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) {
            const uint16_t want = source.At(sx + i, sy + j);
            if (want != kColourKey && frame.At(x + i, y + j) != want) ++differences;
        }
    }
    return differences;
}

// Pixels that differ between two frames of one size outside (x, y)-(x + w, y + h), a
// place left out of the comparison (a sign, an animated cursor).
inline int DifferencesOutside(const Picture& a, const Picture& b, int x, int y, int w, int h) {
    int differences = 0;
    for (int j = 0; j < a.height; ++j) {
        for (int i = 0; i < a.width; ++i) {
            const bool inside = i >= x && i < x + w && j >= y && j < y + h;
            if (!inside && a.At(i, j) != b.At(i, j)) ++differences;
        }
    }
    return differences;
}

using test_files::ReadText;

// The generated data tree (the build folder, or TAZZLE_DATA_DIR); empty without one.
inline fs::path DataDir() {
    return test_files::GeneratedDataTree();
}

// A fresh program directory: the data tree's settings, data and resources.
inline void CopyDataTree(const fs::path& data, const fs::path& program) {
    fs::create_directories(program);
    for (const char* entry : {"tazzle.ini", "data", "resources"}) {
        if (fs::exists(data / entry)) {
            fs::copy(data / entry, program / entry, fs::copy_options::recursive);
        }
    }
}

struct RunResult {
    int exitCode = -1;
    std::vector<std::string> messages;
    std::vector<std::string> games;  // "game: ..." and "replay: ..." lines, as printed
    long frames = -1;
    long time = -1;
    long framesChangedOutsideTheirMarks = 0;
    std::string errors;
};

// Runs the script in the program directory, its files in folder (script.txt, the
// output and shots/); options go after the runner's own (as "--edit x.lvl"), and
// environment is a prefix of NAME=value words for the runner alone.
inline RunResult RunRunner(const fs::path& program, const fs::path& folder,
                           const std::string& script, uint32_t until,
                           const std::string& options = "", const std::string& environment = "") {
    const fs::path scriptFile = folder / "script.txt";
    std::ofstream(scriptFile) << script;
    const fs::path out = folder / "stdout.txt";
    const fs::path err = folder / "stderr.txt";
    std::string command = environment + " '" TAZZLE_BINARY_DIR "/tazzlewick-runner' '" +
                          program.string() + "' '" + scriptFile.string() + "' --out '" +
                          (folder / "shots").string() + "'";
    if (until != 0) command += " --until " + std::to_string(until);
    command += " " + options + " >'" + out.string() + "' 2>'" + err.string() + "'";
    RunResult result;
    const int status = std::system(command.c_str());
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(ReadText(out));
    std::string line;
    bool inMessage = false;
    while (std::getline(lines, line)) {
        if (line.rfind("message: ", 0) == 0) {
            result.messages.push_back(line.substr(9));
            inMessage = true;
        } else if (line.rfind("frames: ", 0) == 0) {
            result.frames = std::stol(line.substr(8));
            inMessage = false;
        } else if (line.rfind("frames changed outside their marked tiles: ", 0) == 0) {
            result.framesChangedOutsideTheirMarks = std::stol(line.substr(43));
            inMessage = false;
        } else if (line.rfind("time: ", 0) == 0) {
            result.time = std::stol(line.substr(6));
            inMessage = false;
        } else if (line.rfind("game: ", 0) == 0 || line.rfind("replay: ", 0) == 0) {
            result.games.push_back(line);  // a game's result, recorded or replayed
            inMessage = false;
        } else if (inMessage) {
            result.messages.back() += "\n" + line;  // a message of several lines
        }
    }
    result.errors = ReadText(err);
    return result;
}

}  // namespace runner_session
