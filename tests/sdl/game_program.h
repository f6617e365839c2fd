// What the tests of the whole program on a real desktop share, whichever the desktop (an
// X server, a Wayland compositor): fresh copies of the built program, the scripted
// runner's frames to compare the window with, and a frame as a window of another size
// shows it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/frame_scaler.h"
#include "platform/common/letterbox.h"
#include "tests/sdl/x_desktop.h"

namespace game_program {

namespace fs = std::filesystem;

// Places of the game's frames that the tests point at and read.
namespace places {
// Where the pointer rests in the menu: off every button, so that nothing is lit.
constexpr int kRestX = 700;
constexpr int kRestY = 100;
// The middle of the menu's Play button.
constexpr int kPlayX = 400;
constexpr int kPlayY = 225;
// The top of the playfield (the title board and the bricks) stands still during play;
// lower down the bonus counts and the boat sails.
constexpr int kStillTop = 120;
// The rows of the bat between the ball that hops on it and the scrolling strips below.
constexpr int kBatTop = 470;
constexpr int kBatBottom = 537;
// The bat's track, from its left end to its right end.
constexpr int kTrackLeft = 162;
constexpr int kTrackRight = 786;
}  // namespace places

inline const fs::path& Built() {
    static const fs::path built = TAZZLE_BINARY_DIR;
    return built;
}

// A copy of the program directory (its ini, data and resources, and the named
// executables): the game finds its data beside its own executable (/proc/self/exe, with
// links resolved), so a copy that runs gets the executables too.
inline bool CopyProgram(const fs::path& to, const std::vector<const char*>& executables) {
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const char* entry : {"tazzle.ini", "data", "resources"}) {
        if (fs::exists(Built() / entry)) {
            fs::copy(Built() / entry, to / entry, fs::copy_options::recursive, ec);
            if (ec) return false;
        }
    }
    for (const char* program : executables) {
        fs::copy_file(Built() / program, to / program, ec);
        if (ec) return false;
    }
    return true;
}

// The runner on its own fresh copy of the data (in root/runner): the frames that the
// script's "shot" lines name.
inline std::map<std::string, x_desktop::Picture565> RunnerShots(const fs::path& root,
                                                                const std::string& script,
                                                                uint32_t until) {
    std::map<std::string, x_desktop::Picture565> shots;
    const fs::path copy = root / "runner";
    fs::remove_all(copy);
    if (!CopyProgram(copy, {})) {
        ADD_FAILURE() << "cannot copy the data tree";
        return shots;
    }
    const fs::path file = root / "runner.txt";
    std::ofstream(file) << script;
    int status = -1;
    const std::string output =
        x_desktop::Capture("'" + (Built() / "tazzlewick-runner").string() + "' '" + copy.string() +
                               "' '" + file.string() + "' --out '" + root.string() + "' --until " +
                               std::to_string(until) + " 2>&1",
                           &status);
    EXPECT_EQ(status, 0) << output;
    for (size_t at = script.find(" shot "); at != std::string::npos;
         at = script.find(" shot ", at + 1)) {
        const size_t begin = at + 6;
        const std::string name = script.substr(begin, script.find('\n', begin) - begin);
        shots[name] = x_desktop::ReadPictureFile((root / (name + ".png")).string());
        EXPECT_EQ(shots[name].width, 800) << name;
    }
    return shots;
}

// The desktop position of the game pixel (gx, gy) in a window at g, through the letterbox
// of the window's size.
inline void DesktopPoint(const x_desktop::Geometry& g, int gx, int gy, int* x, int* y) {
    const plat::common::Letterbox fit = plat::common::FitGameArea(g.width, g.height, 800, 600);
    int wx = 0;
    int wy = 0;
    plat::common::GameToWindow(fit, gx, gy, &wx, &wy);
    *x = g.x + wx;
    *y = g.y + wy;
}

// A frame (800 x 600 5-6-5 pixels) as a window of w x h shows it: as it is at its own
// size, else scaled with its aspect kept, between black bars.
inline x_desktop::Picture565 Scaled(const uint16_t* frame, int w, int h) {
    x_desktop::Picture565 out;
    out.width = w;
    out.height = h;
    if (w == 800 && h == 600) {
        out.pixels.assign(frame, frame + 800 * 600);
        return out;
    }
    plat::common::FrameScaler scaler(800, 600, w, h, plat::common::TargetFormat{});
    std::vector<uint32_t> window(static_cast<size_t>(w) * h);
    auto* bytes = reinterpret_cast<uint8_t*>(window.data());
    scaler.FillBars(bytes, w * 4);
    scaler.Scale(frame, bytes, w * 4, scaler.GameArea());
    out.pixels.resize(window.size());
    for (size_t i = 0; i < window.size(); ++i) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(window[i] >> 16),
                                      static_cast<unsigned char>(window[i] >> 8),
                                      static_cast<unsigned char>(window[i])};
        out.pixels[i] = x_desktop::To565(rgb);
    }
    return out;
}

inline x_desktop::Picture565 Scaled(const x_desktop::Picture565& frame, int w, int h) {
    return frame.width == 800 && frame.height == 600 ? Scaled(frame.pixels.data(), w, h) : frame;
}

// Reads the window (read() gives what it shows, into *shown) while running() says so,
// until the bat stands at that end of its track ("left" or "right"): the rest of the
// track shows the playfield as the runner's frame of that end (want) does. The
// differences of the last read, -1 when the window was never read.
template <typename Read, typename Running>
long WaitForBatAt(const std::string& end, const x_desktop::Picture565& want, Read read,
                  Running running, x_desktop::Picture565* shown) {
    using namespace places;
    const int left = end == "right" ? kTrackLeft : 300;
    const int right = end == "right" ? 560 : kTrackRight;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    long differences = -1;
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        *shown = read();
        if (shown->width != want.width) continue;
        differences =
            x_desktop::Differences(*shown, want, left, kBatTop, right - left, kBatBottom - kBatTop);
        if (differences == 0) return 0;
    } while (std::chrono::steady_clock::now() < limit && running());
    return differences;
}

// A picture kept as a PPM file, for a look after a failure.
inline void SavePicture(const fs::path& file, const x_desktop::Picture565& picture) {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    for (uint16_t p : picture.pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>((p >> 11) << 3),
                                      static_cast<unsigned char>(((p >> 5) & 63) << 2),
                                      static_cast<unsigned char>((p & 31) << 3)};
        out.write(reinterpret_cast<const char*>(rgb), 3);
    }
}

// True once the file holds want; false when it never does within a minute.
inline bool WaitForContents(const fs::path& file, const std::vector<unsigned char>& want) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        if (x_desktop::ReadBytes(file.string()) == want) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace game_program
