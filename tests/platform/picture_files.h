// Picture files made at test time with ImageMagick, and what ImageMagick reads back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace picture_files {

// The real ImageMagick: /usr/local/bin/convert may be a stand-in.
inline const char* Convert() {
    return "/usr/bin/convert";
}

// A fresh directory of its own for one test: ctest runs the cases side by side.
inline std::string UniqueDir() {
    std::string pattern = ::testing::TempDir() + "/tazzle_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) return ::testing::TempDir();
    return std::string(buffer.data());
}

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

inline bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Runs convert with the arguments; true on success.
inline bool RunConvert(const std::string& args) {
    std::string cmd = std::string(Convert()) + " " + args + " 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
}

// The picture as ImageMagick reads it: one 0x00RRGGBB per pixel, rows top-down.
inline std::vector<uint32_t> ReadWithConvert(const std::string& path, const std::string& dir) {
    std::string raw = dir + "/readback.rgb";
    std::remove(raw.c_str());
    if (!RunConvert("'" + path + "' -depth 8 rgb:'" + raw + "'")) return {};
    std::vector<unsigned char> bytes = ReadBytes(raw);
    std::vector<uint32_t> pixels(bytes.size() / 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] =
            (uint32_t{bytes[i * 3]} << 16) | (uint32_t{bytes[i * 3 + 1]} << 8) | bytes[i * 3 + 2];
    }
    return pixels;
}

inline uint32_t Le32(const std::vector<unsigned char>& b, size_t at) {
    return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) |
           (uint32_t{b[at + 3]} << 24);
}

inline void PutLe32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// An uncompressed bottom-up BMP turned into the same picture stored top-down.
inline std::vector<unsigned char> TopDown(const std::vector<unsigned char>& bmp) {
    std::vector<unsigned char> out = bmp;
    uint32_t offset = Le32(bmp, 10);
    int32_t width = static_cast<int32_t>(Le32(bmp, 18));
    int32_t height = static_cast<int32_t>(Le32(bmp, 22));
    uint32_t bits = uint32_t{bmp[28]} | (uint32_t{bmp[29]} << 8);
    size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    for (int32_t y = 0; y < height; ++y) {
        std::copy(bmp.begin() + offset + static_cast<size_t>(y) * stride,
                  bmp.begin() + offset + static_cast<size_t>(y + 1) * stride,
                  out.begin() + offset + static_cast<size_t>(height - 1 - y) * stride);
    }
    PutLe32(out, 22, static_cast<uint32_t>(-height));
    return out;
}

// An uncompressed 4-bit BMP re-encoded as RLE4, with an absolute run at the start of
// every row and encoded runs after it (ImageMagick writes no RLE4 of its own).
inline std::vector<unsigned char> ToRle4(const std::vector<unsigned char>& bmp) {
    uint32_t offset = Le32(bmp, 10);
    int32_t width = static_cast<int32_t>(Le32(bmp, 18));
    int32_t height = static_cast<int32_t>(Le32(bmp, 22));
    size_t stride = ((static_cast<size_t>(width) * 4 + 31) / 32) * 4;
    std::vector<unsigned char> data;
    for (int32_t y = 0; y < height; ++y) {
        const unsigned char* row = bmp.data() + offset + static_cast<size_t>(y) * stride;
        auto at = [row](int32_t x) {
            return static_cast<unsigned char>((row[x / 2] >> ((x % 2) != 0 ? 0 : 4)) & 0xF);
        };
        int32_t x = 0;
        int32_t absolute = width < 5 ? width : 5;
        if (absolute >= 3) {
            data.push_back(0);
            data.push_back(static_cast<unsigned char>(absolute));
            size_t bytes = 0;
            for (int32_t i = 0; i < absolute; i += 2) {
                unsigned char hi = at(i);
                unsigned char lo = i + 1 < absolute ? at(i + 1) : 0;
                data.push_back(static_cast<unsigned char>((hi << 4) | lo));
                ++bytes;
            }
            if ((bytes % 2) != 0) data.push_back(0);
            x = absolute;
        }
        while (x < width) {
            unsigned char c = at(x);
            int32_t n = 1;
            while (x + n < width && n < 255 && at(x + n) == c) ++n;
            data.push_back(static_cast<unsigned char>(n));
            data.push_back(static_cast<unsigned char>((c << 4) | c));
            x += n;
        }
        data.push_back(0);
        data.push_back(0);
    }
    data.push_back(0);
    data.push_back(1);
    std::vector<unsigned char> out(bmp.begin(), bmp.begin() + offset);
    out.insert(out.end(), data.begin(), data.end());
    PutLe32(out, 2, static_cast<uint32_t>(out.size()));
    PutLe32(out, 30, 2);  // BI_RLE4
    PutLe32(out, 34, static_cast<uint32_t>(data.size()));
    return out;
}

}  // namespace picture_files
