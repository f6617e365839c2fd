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

// A BMP of 2 KB whose header claims 16384 x 1024 pixels (top-down when the height is
// negative) of the given header size, bits per pixel and compression; the rest zeros.
inline std::string BmpClaimingManyRows(uint32_t headerSize, uint16_t bits, uint32_t compression,
                                       int32_t height = 1024) {
    std::string bmp(2048, '\0');
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bmp[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&bmp[at], &v, 2); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<uint32_t>(bmp.size()));
    const uint32_t palette = bits <= 8 ? 4u << bits : compression == 3 ? 12 : 0;
    put32(10, 14 + headerSize + palette);
    put32(14, headerSize);
    if (headerSize == 12) {  // the OS/2 core header: 16-bit sizes
        put16(18, 16384);
        put16(20, static_cast<uint16_t>(height));
        put16(22, 1);
        put16(24, bits);
    } else {
        put32(18, 16384);
        put32(22, static_cast<uint32_t>(height));
        put16(26, 1);
        put16(28, bits);
        put32(30, compression);
        if (compression == 3) {  // 5-6-5 masks, after a 40-byte header
            put32(14 + headerSize, 0xF800);
            put32(18 + headerSize, 0x07E0);
            put32(22 + headerSize, 0x001F);
        }
    }
    return bmp;
}

}  // namespace hostile_files
