// A throw-away program directory for tests on the headless backend: the engine resolves
// every file name under it, and it is removed again at the end of the test.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/kgraphic.h"
#include "engine/ksystem.h"
#include "platform/headless/headless.h"

class ProgramDir {
  public:
    ProgramDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tazzle-test-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()) != nullptr) root_ = buffer.data();
        std::filesystem::create_directories(root_ / "data");
        plat::headless::Reset();
        plat::headless::SetExecutableDirectory(root_.string());
        InitAppDirectory();
    }
    ~ProgramDir() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ProgramDir(const ProgramDir&) = delete;
    ProgramDir& operator=(const ProgramDir&) = delete;

    std::filesystem::path Path(const std::string& name) const { return root_ / name; }

    void Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
        std::filesystem::create_directories(Path(name).parent_path());
        std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    // The file's bytes; empty when it is missing.
    std::vector<unsigned char> Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

    // Runs ImageMagick's convert with the arguments, the output going to name (a
    // 24-bit uncompressed BMP). False when convert fails.
    bool Convert(const std::string& arguments, const std::string& name) const {
        std::filesystem::create_directories(Path(name).parent_path());
        const std::string command =
            "convert " + arguments + " -type TrueColor BMP3:'" + Path(name).string() + "'";
        return std::system(command.c_str()) == 0;
    }

  private:
    std::filesystem::path root_;
};

// Bytes of a little-endian int32 sequence, as the raw preference files hold them.
inline std::vector<unsigned char> Int32Bytes(std::initializer_list<int32_t> values) {
    std::vector<unsigned char> bytes;
    for (int32_t v : values) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(u >> (8 * i)));
    }
    return bytes;
}

// An 800 x 600 back buffer for drawing tests that need no window.
class BackBuffer {
  public:
    BackBuffer() {
        KGraphic::SetScreenSize(800, 600, 16);
        screen_ = new KGraphic();
        screen_->CreateSurface(800, 600, 16);
        KGraphic::SetBackBuffer(screen_);
    }
    ~BackBuffer() { delete screen_; }
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    void Fill(uint16_t value) {
        screen_->EditPixels([value](uint16_t* p) {
            for (int i = 0; i < 800 * 600; ++i) p[i] = value;
        });
    }
    uint16_t At(int x, int y) const { return screen_->GetSurfacePixels()[y * 800 + x]; }

  private:
    KGraphic* screen_ = nullptr;
};
