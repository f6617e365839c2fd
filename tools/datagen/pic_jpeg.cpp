// A small baseline JPEG writer (sequential DCT, Huffman, 4:4:4) for the end
// picture: the generator needs one JPEG and no other image library.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "tools/datagen/pic_canvas.h"

namespace pic {
namespace {

// Example tables of the JPEG standard: quantisation and Huffman code lengths
// with their symbols in order of increasing code length.
constexpr uint8_t kLumaQuant[64] = {16,  11,  10,  16,  24, 40, 51,  61,  12,  12,  14,  19,  26,
                                    58,  60,  55,  14,  13, 16, 24,  40,  57,  69,  56,  14,  17,
                                    22,  29,  51,  87,  80, 62, 18,  22,  37,  56,  68,  109, 103,
                                    77,  24,  35,  55,  64, 81, 104, 113, 92,  49,  64,  78,  87,
                                    103, 121, 120, 101, 72, 92, 95,  98,  112, 100, 103, 99};
// Row-major like the luma table and used for both colour components. WriteJpeg reorders the tables
// only when it writes them out.
constexpr uint8_t kChromaQuant[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// Entry i counts the codes that are i + 1 bits long. The counts must add up to the size of the
// symbol table: 12 here and 162 for AC.
constexpr uint8_t kDcBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t kDcVals[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr uint8_t kAcBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr uint8_t kAcVals[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61,
    0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52,
    0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25,
    0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45,
    0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
    0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
    0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6,
    0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3,
    0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8,
    0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

// A length of 0 marks a symbol without a code, for which BitWriter::Put would write nothing.
struct Code {
    uint16_t bits = 0;
    uint8_t length = 0;
};

// Canonical codes from the length counts.
std::array<Code, 256> BuildCodes(const uint8_t* counts, const uint8_t* vals) {
    std::array<Code, 256> table{};
    uint16_t code = 0;
    int k = 0;
    for (int len = 1; len <= 16; ++len) {
        // Codes of one length count upwards, and the shift below moves on to the next length. For
        // DC, symbol 0 gets 00, symbols 1 to 5 get 010 to 110, and symbol 6 gets 1110.
        for (int i = 0; i < counts[len - 1]; ++i) {
            table[vals[k++]] = {code, static_cast<uint8_t>(len)};
            ++code;
        }
        code = static_cast<uint16_t>(code << 1);
    }
    return table;
}

// The zigzag order: entry i is the natural (row-major) index of the i-th coefficient.
std::array<int, 64> ZigZag() {
    std::array<int, 64> order{};
    int i = 0;
    for (int s = 0; s < 15; ++s) {
        for (int j = 0; j <= s; ++j) {
            // s is row plus column. Even diagonals run upwards and odd ones downwards, giving 0,
            // 1, 8, 16, 9, 2 and so on. Past s 7 the test below drops cells outside the block.
            int r = (s % 2 == 0) ? s - j : j;
            int c = s - r;
            if (r < 8 && c < 8) order[i++] = r * 8 + c;
        }
    }
    return order;
}

// Packs bits into bytes, highest bit first, and appends them to a vector it doesn't own. A partial
// byte stays in acc_ until Flush.
class BitWriter {
  public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(uint32_t bits, int length) {
        for (int i = length - 1; i >= 0; --i) {
            acc_ = static_cast<uint8_t>((acc_ << 1) | ((bits >> i) & 1));
            if (++count_ == 8) Emit();
        }
    }
    void Flush() {
        while (count_ != 0) {
            acc_ = static_cast<uint8_t>((acc_ << 1) | 1);  // pad with ones
            if (++count_ == 8) Emit();
        }
    }

  private:
    void Emit() {
        out_.push_back(acc_);
        // A bare 0xFF in the scan data would be read as the start of a marker. Real markers go
        // straight into the vector and so skip this.
        if (acc_ == 0xFF) out_.push_back(0x00);  // byte stuffing
        acc_ = 0;
        count_ = 0;
    }
    std::vector<uint8_t>& out_;
    uint8_t acc_ = 0;
    int count_ = 0;
};

// The number of bits in the magnitude: 0 gives 0, 1 gives 1, 5 gives 3.
int Category(int v) {
    v = std::abs(v);
    int n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

void PutValue(BitWriter& bw, int v, int cat) {
    if (cat == 0) return;
    // Negative values are shifted so that their top bit is 0, which tells the decoder the sign. In
    // category 3, 5 is written as 101 and -5 as 010.
    uint32_t bits = v >= 0 ? static_cast<uint32_t>(v) : static_cast<uint32_t>(v + (1 << cat) - 1);
    bw.Put(bits, cat);
}

void Marker(std::vector<uint8_t>& b, uint8_t m) {
    b.push_back(0xFF);
    b.push_back(m);
}
// JPEG stores 16-bit numbers high byte first. Higher bits are dropped, so image sides must fit in
// 16 bits.
void Word(std::vector<uint8_t>& b, int v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

}  // namespace

// Builds the whole file in memory and touches the disk only at the end. Returns false if the
// folder can't be made or the file can't be opened or written.
bool WriteJpeg(const std::string& path, const Image& img, int quality) {
    quality = std::clamp(quality, 1, 100);
    // A percentage applied to the tables: quality 50 leaves them as they are, 75 gives 50, which
    // turns 16 into 8, and 100 gives 0, where the clamp raises each entry to 1.
    const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
    const std::array<int, 64> zz = ZigZag();
    uint8_t quant[2][64];
    for (int i = 0; i < 64; ++i) {
        quant[0][i] = static_cast<uint8_t>(std::clamp((kLumaQuant[i] * scale + 50) / 100, 1, 255));
        quant[1][i] =
            static_cast<uint8_t>(std::clamp((kChromaQuant[i] * scale + 50) / 100, 1, 255));
    }
    const std::array<Code, 256> dc = BuildCodes(kDcBits, kDcVals);
    const std::array<Code, 256> ac = BuildCodes(kAcBits, kAcVals);

    std::vector<uint8_t> b;
    Marker(b, 0xD8);
    // JFIF header, 1:1 pixel aspect.
    Marker(b, 0xE0);
    // Segment lengths count their own two bytes but not the marker: 2 + 5 + 9 here.
    Word(b, 16);
    for (char c : {'J', 'F', 'I', 'F', '\0'}) b.push_back(static_cast<uint8_t>(c));
    for (int v : {1, 1, 0, 0, 1, 0, 1, 0, 0}) b.push_back(static_cast<uint8_t>(v));
    // Quantisation tables, in zigzag order.
    Marker(b, 0xDB);
    Word(b, 2 + 2 * 65);
    for (int t = 0; t < 2; ++t) {
        b.push_back(static_cast<uint8_t>(t));
        for (int i = 0; i < 64; ++i) b.push_back(quant[t][zz[i]]);
    }
    // Baseline frame: three components, no subsampling.
    Marker(b, 0xC0);
    Word(b, 17);
    b.push_back(8);
    // The format wants the height before the width.
    Word(b, img.height);
    Word(b, img.width);
    b.push_back(3);
    for (int c = 1; c <= 3; ++c) {
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(0x11);
        // Luma uses table 0 and the others table 1. The division in the transform below must make
        // the same choice.
        b.push_back(c == 1 ? 0 : 1);
    }
    // One DC and one AC table, shared by all components.
    Marker(b, 0xC4);
    Word(b, 2 + (1 + 16 + 12) + (1 + 16 + 162));
    b.push_back(0x00);
    b.insert(b.end(), kDcBits, kDcBits + 16);
    b.insert(b.end(), kDcVals, kDcVals + 12);
    b.push_back(0x10);
    b.insert(b.end(), kAcBits, kAcBits + 16);
    b.insert(b.end(), kAcVals, kAcVals + 162);
    Marker(b, 0xDA);
    Word(b, 12);
    b.push_back(3);
    for (int c = 1; c <= 3; ++c) {
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(0x00);
    }
    b.push_back(0);
    b.push_back(63);
    b.push_back(0);

    double cosTable[8][8];
    for (int x = 0; x < 8; ++x)
        for (int u = 0; u < 8; ++u) cosTable[x][u] = std::cos((2 * x + 1) * u * M_PI / 16);

    // Shares b with the headers, so all of them must be in place before the first Put.
    BitWriter bw(b);
    int prevDc[3] = {0, 0, 0};
    for (int by = 0; by < img.height; by += 8) {
        for (int bx = 0; bx < img.width; bx += 8) {
            double block[3][64];
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // Edge blocks repeat the last row and column.
                    const uint8_t* px =
                        img.At(std::min(bx + x, img.width - 1), std::min(by + y, img.height - 1));
                    double r = px[0], g = px[1], bl = px[2];
                    // Subtracting 128 centres luma on zero. The two colour sums are centred
                    // already, since their weights add up to 0.
                    block[0][y * 8 + x] = 0.299 * r + 0.587 * g + 0.114 * bl - 128;
                    block[1][y * 8 + x] = -0.168736 * r - 0.331264 * g + 0.5 * bl;
                    block[2][y * 8 + x] = 0.5 * r - 0.418688 * g - 0.081312 * bl;
                }
            }
            // Without subsampling each unit of the scan is one block of each component, in this
            // order.
            for (int c = 0; c < 3; ++c) {
                int coeff[64];
                for (int v = 0; v < 8; ++v) {
                    for (int u = 0; u < 8; ++u) {
                        double s = 0;
                        for (int y = 0; y < 8; ++y)
                            for (int x = 0; x < 8; ++x)
                                s += block[c][y * 8 + x] * cosTable[x][u] * cosTable[y][v];
                        // The usual DCT scaling. A flat block of 100 sums to 6400, becomes 800
                        // here, and a divisor of 16 stores it as 50.
                        double cu = u == 0 ? M_SQRT1_2 : 1.0, cv = v == 0 ? M_SQRT1_2 : 1.0;
                        s *= 0.25 * cu * cv;
                        coeff[v * 8 + u] =
                            static_cast<int>(std::lround(s / quant[c == 0 ? 0 : 1][v * 8 + u]));
                    }
                }
                // DC values are coded as the change from the previous block of the same component:
                // 50 followed by 47 stores -3.
                int diff = coeff[0] - prevDc[c];
                prevDc[c] = coeff[0];
                int cat = Category(diff);
                bw.Put(dc[cat].bits, dc[cat].length);
                PutValue(bw, diff, cat);
                int run = 0;
                for (int i = 1; i < 64; ++i) {
                    int v = coeff[zz[i]];
                    if (v == 0) {
                        ++run;
                        continue;
                    }
                    // A symbol holds a run of at most 15, so longer ones first emit 0xF0 for 16
                    // zeros. A run of 20 before the value 3 gives 0xF0, then 0x42.
                    while (run > 15) {
                        bw.Put(ac[0xF0].bits, ac[0xF0].length);
                        run -= 16;
                    }
                    // The AC table has no symbols for sizes above 10.
                    int vc = std::min(Category(v), 10);
                    int sym = (run << 4) | vc;
                    bw.Put(ac[sym].bits, ac[sym].length);
                    PutValue(bw, v, vc);
                    run = 0;
                }
                // The end-of-block code stands for all trailing zeros. A block whose last
                // coefficient is nonzero needs none.
                if (run > 0) bw.Put(ac[0x00].bits, ac[0x00].length);
            }
        }
    }
    // The end marker must start on a whole byte, so the last bits go out first.
    bw.Flush();
    Marker(b, 0xD9);

    if (!MakeParent(path)) return false;
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return static_cast<bool>(f);
}

}  // namespace pic
