// A strict reader for the BMP files the game loads: BITMAPINFOHEADER, BI_RGB,
// 24 bits, or 8 bits with a palette; bottom-up or top-down rows.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testbmp {

// Turns a picture file into a packed top-down RGB array, or into an error text. ReadBmp builds the
// header fields with Le, refuses what it can't decode before touching pixels, and sets ok last.
// Callers must therefore test ok before using At or IsKey. To565 and To555 take the pointer At
// returns and show which colours merge at 16 bits.
struct Bitmap {
    bool ok = false;
    std::string error;
    int width = 0;
    int height = 0;
    int bits = 0;
    int paletteSize = 0;
    std::vector<uint8_t> rgb;  // rows top to bottom, R G B

    // No bounds check: x and y must lie inside the picture. With width 10, pixel (2, 1) starts at
    // byte (10 + 2) * 3 = 36.
    const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
    bool IsKey(int x, int y) const {
        const uint8_t* p = At(x, y);
        return p[0] == 0 && p[1] == 0 && p[2] == 255;
    }
};

// Starts at the highest byte, so 28 00 in hex gives 0x28. The caller must ensure that at + n stays
// within b.
inline uint32_t Le(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

inline Bitmap ReadBmp(const std::string& path) {
    Bitmap bmp;
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        bmp.error = "cannot open";
        return bmp;
    }
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // 54 bytes are the 14-byte file header plus the 40-byte info header, so the fixed-offset reads
    // below stay in range.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        bmp.error = "no BM header";
        return bmp;
    }
    const uint32_t offset = Le(b, 10, 4);
    const uint32_t infoSize = Le(b, 14, 4);
    // Signed, because a negative height marks rows stored top-down.
    const int32_t w = static_cast<int32_t>(Le(b, 18, 4));
    const int32_t h = static_cast<int32_t>(Le(b, 22, 4));
    const uint32_t planes = Le(b, 26, 2), bits = Le(b, 28, 2), compression = Le(b, 30, 4);
    if (infoSize != 40 || planes != 1 || compression != 0 || w <= 0 || h == 0) {
        bmp.error = "not a BITMAPINFOHEADER BI_RGB picture";
        return bmp;
    }
    if (bits != 24 && bits != 8) {
        bmp.error = "unexpected depth " + std::to_string(bits);
        return bmp;
    }
    if (Le(b, 2, 4) != b.size()) {
        bmp.error = "file size field does not match the file";
        return bmp;
    }
    const bool bottomUp = h > 0;
    const int height = bottomUp ? h : -h;
    // Stored rows are padded to four bytes: 21 pixels at 24 bits take 63 bytes, rounded up to 64.
    const size_t rowBytes = (static_cast<size_t>(w) * bits / 8 + 3) & ~size_t{3};
    if (offset + rowBytes * height > b.size()) {
        bmp.error = "pixel data runs past the end of the file";
        return bmp;
    }
    std::vector<uint32_t> palette;
    if (bits == 8) {
        uint32_t used = Le(b, 46, 4);
        // A zero count means the full 256 entries, which puts the pixels at 54 + 1024 = 1078 or
        // later.
        bmp.paletteSize = used == 0 ? 256 : static_cast<int>(used);
        if (54 + 4u * bmp.paletteSize > offset) {
            bmp.error = "palette overlaps the pixels";
            return bmp;
        }
        // Entries are stored B, G, R, reserved, so the little-endian value has red at bits 16 to
        // 23.
        for (int i = 0; i < bmp.paletteSize; ++i) palette.push_back(Le(b, 54 + 4 * i, 4));
    }
    bmp.width = w;
    bmp.height = height;
    bmp.bits = static_cast<int>(bits);
    bmp.rgb.resize(static_cast<size_t>(w) * height * 3);
    for (int y = 0; y < height; ++y) {
        // In a bottom-up file of height 3, output row 0 comes from stored row 2.
        const size_t row = offset + rowBytes * (bottomUp ? height - 1 - y : y);
        for (int x = 0; x < w; ++x) {
            uint8_t* px = &bmp.rgb[(static_cast<size_t>(y) * w + x) * 3];
            if (bits == 24) {
                px[0] = b[row + 3 * x + 2];
                px[1] = b[row + 3 * x + 1];
                px[2] = b[row + 3 * x];
            } else {
                uint8_t i = b[row + x];
                // A palette may hold fewer than 256 entries; the size is already set here, but ok
                // stays false.
                if (i >= palette.size()) {
                    bmp.error = "palette index out of range";
                    return bmp;
                }
                px[0] = static_cast<uint8_t>(palette[i] >> 16);
                px[1] = static_cast<uint8_t>(palette[i] >> 8);
                px[2] = static_cast<uint8_t>(palette[i]);
            }
        }
    }
    bmp.ok = true;
    return bmp;
}

// The 16-bit values a display would store for a pixel.
inline uint16_t To565(const uint8_t* p) {
    return static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
}
inline uint16_t To555(const uint8_t* p) {
    // Green loses one more bit than in To565: (0, 4, 248) gives 0x001F here but 0x003F there.
    return static_cast<uint16_t>(((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3));
}

}  // namespace testbmp
