// Damaged files that cost a careless reader far more than their size.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace hostile_files {

// A BMP of 1 KB whose run-length header claims 16384 x 1024 pixels.
inline std::string RleBomb() {
    std::string bmp(1024, '\0');
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bmp[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&bmp[at], &v, 2); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, 1024);
    put32(10, 62);  // two palette entries after the 40-byte header
    put32(14, 40);
    put32(18, 16384);
    put32(22, 1024);
    put16(26, 1);
    put16(28, 8);
    put32(30, 1);  // BI_RLE8
    put32(34, 1024 - 62);
    put32(46, 2);
    for (size_t at = 62; at + 2 < bmp.size(); at += 2) {
        bmp[at] = static_cast<char>(0xFF);  // runs of 255 pixels of colour 1
        bmp[at + 1] = 1;
    }
    bmp[1022] = 0;
    bmp[1023] = 1;  // end of bitmap
    return bmp;
}

}  // namespace hostile_files
