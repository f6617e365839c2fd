// Screen colours: the game draws into a 16-bit 5-6-5 frame and cuts every picture to
// it by dropping the low bits, so a smooth sky would show in bands 8 levels apart (4
// for green). Each picture is dithered instead into colours that 5-6-5 holds
// exactly, the share of the upper neighbour level following the colour between them.
#include <array>
#include <cstdint>

#include "tools/datagen/pic_canvas.h"

namespace pic {

namespace {

// The 8 x 8 ordered pattern: thresholds 0 to 63 spread so that every share of them
// is spread evenly over the square.
constexpr std::array<std::array<uint8_t, 8>, 8> kPattern = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// For each 8-bit value: the screen level at or below it (as 8 bits, the low bits
// filled from the high ones as the display widens them), the level above, and how
// far the value lies between them, in 64ths.
struct Step {
    uint8_t below, above, share;
};

std::array<Step, 256> Steps(int bits) {
    std::array<Step, 256> steps{};
    const int top = (1 << bits) - 1;
    auto widen = [&](int k) { return (k << (8 - bits)) | (k >> (2 * bits - 8)); };
    for (int v = 0; v < 256; ++v) {
        int k = v >> (8 - bits);
        if (widen(k) > v) --k;  // widening can land above v only at the level's low end
        const int below = widen(k), above = widen(k < top ? k + 1 : k);
        const int share = above == below ? 0 : (v - below) * 64 / (above - below);
        steps[v] = {static_cast<uint8_t>(below), static_cast<uint8_t>(above),
                    static_cast<uint8_t>(share)};
    }
    return steps;
}

const std::array<Step, 256> kFive = Steps(5);
const std::array<Step, 256> kSix = Steps(6);

uint8_t Pick(const Step& s, int threshold) {
    return s.share > threshold ? s.above : s.below;
}

}  // namespace

void ToScreenColour(uint8_t* px, int x, int y) {
    const int threshold = kPattern[y & 7][x & 7];
    px[0] = Pick(kFive[px[0]], threshold);
    px[1] = Pick(kSix[px[1]], threshold);
    px[2] = Pick(kFive[px[2]], threshold);
}

void ToLevelMiddles(Image& img) {
    for (size_t i = 0; i < img.rgb.size(); ++i) {
        uint8_t& v = img.rgb[i];
        v = i % 3 == 1 ? static_cast<uint8_t>((v & 0xFC) | 2)
                       : static_cast<uint8_t>((v & 0xF8) | 4);
    }
}

void AvoidKey(uint8_t* px) {
    if (px[0] <= 7 && px[1] <= 7 && px[2] >= 248) {
        // The nearest screen colour that neither 5-6-5 nor 5-5-5 takes for the key.
        px[0] = 8;
        px[1] = 8;
        px[2] = 247;
    }
}

}  // namespace pic
