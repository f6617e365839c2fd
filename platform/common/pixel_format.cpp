/*
 * Turns 5-6-5 pixels into a target layout through tables built once from the channel masks. The
 * constructor of Rgb565Converter fills a ChannelTables for the format, draws two 256-entry tables
 * from it (one for each byte of a source pixel), and settles which row loop fits the layout.
 * Convert then walks the rectangle row by row and takes the quickest loop allowed: a plain copy,
 * whole-byte channels, or table lookups.
 */
#include "platform/common/pixel_format.h"

#include <cstring>

namespace plat::common {

namespace {

// The value of an 8-bit level in a channel of the given mask: its top bits when the
// channel is narrower, its bits repeated when wider.
uint32_t Place(uint32_t mask, unsigned level) {
    // A channel that does not exist adds nothing; without this test the search for the lowest set
    // bit would never find one.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    int width = 0;
    while (shift + width < 32 && ((mask >> (shift + width)) & 1) != 0) ++width;
    uint64_t value = 0;
    int bits = 0;
    // Whole copies of the level are stacked until they cover the channel, then the surplus low
    // bits are dropped. Level 0x80 in a 10-bit channel gives 0x8080 >> 6 = 0x202; level 0xFF in
    // mask 0xF800 gives 0x1F, placed at bit 11.
    while (bits < width) {
        value = (value << 8) | level;
        bits += 8;
    }
    value >>= bits - width;
    return static_cast<uint32_t>(value << shift) & mask;
}

// The shift of a mask that is one whole byte (0xFF at a multiple of 8 bits); -1 otherwise.
int ByteShift(uint32_t mask) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (mask == (uint32_t{0xFF} << shift)) return shift;
    }
    return -1;
}

}  // namespace

ChannelTables::ChannelTables(const TargetFormat& format) {
    for (unsigned level = 0; level < 256; ++level) {
        red_[level] = Place(format.rMask, level);
        green_[level] = Place(format.gMask, level);
        blue_[level] = Place(format.bMask, level);
    }
    alpha_ = format.aMask;
    bytes_ = format.bytesPerPixel;
}

Rgb565Converter::Rgb565Converter(const TargetFormat& format) {
    const ChannelTables tables(format);
    // Alpha goes with the low byte only, so that the OR of the two entries has it once.
    for (unsigned byte = 0; byte < 256; ++byte) {
        const auto low = static_cast<uint16_t>(byte);
        const auto high = static_cast<uint16_t>(byte << 8);
        // Green straddles the two bytes, so each entry holds only part of it. For pixel 0x07E0 the
        // low byte gives green 0x1C and the high byte 0xE3, which OR to 0xFF.
        low_[byte] = tables.Pack(Red8(low), Green8(low), Blue8(low));
        high_[byte] = tables.Pack(Red8(high), Green8(high), Blue8(high)) & ~format.aMask;
    }
    bytes_ = format.bytesPerPixel;
    same565_ = format.bytesPerPixel == 2 && format.rMask == 0xF800 && format.gMask == 0x07E0 &&
               format.bMask == 0x001F;
    const int r = ByteShift(format.rMask);
    const int g = ByteShift(format.gMask);
    const int b = ByteShift(format.bMask);
    // The shifts may be -1 here; they are used only when this flag is set.
    byteChannels_ = format.bytesPerPixel == 4 && r >= 0 && g >= 0 && b >= 0;
    redShift_ = r;
    greenShift_ = g;
    blueShift_ = b;
    alpha_ = format.aMask;
}

void Rgb565Converter::ConvertBytesRow(const uint16_t* in, uint32_t* out, int n) const {
    int i = 0;
#if defined(__GNUC__)
    using Pixels16 = uint16_t __attribute__((vector_size(16)));
    using Pixels32 = uint32_t __attribute__((vector_size(32)));
    for (; i + 8 <= n; i += 8) {
        Pixels16 p;
        std::memcpy(&p, in + i, sizeof p);
        const Pixels32 q = __builtin_convertvector(p, Pixels32);
        const Pixels32 r = q >> 11;
        const Pixels32 g = (q >> 5) & 63;
        const Pixels32 b = q & 31;
        const Pixels32 v = (((r << 3) | (r >> 2)) << redShift_) |
                           (((g << 2) | (g >> 4)) << greenShift_) |
                           (((b << 3) | (b >> 2)) << blueShift_) | alpha_;
        std::memcpy(out + i, &v, sizeof v);
    }
#endif
    // Finishes what the blocks of eight left: of 19 pixels, the last 3. Without the vector code it
    // does the whole row.
    for (; i < n; ++i) out[i] = Map(in[i]);
}

void Rgb565Converter::Convert(const uint16_t* src, int srcPitch, uint8_t* dst, int dstPitch,
                              const PixelRect& r) const {
    for (int y = r.y; y < r.y + r.h; ++y) {
        // The source pitch counts pixels but the target pitch counts bytes. Nothing clips r, so it
        // must lie inside both pictures.
        const uint16_t* in = src + static_cast<std::ptrdiff_t>(y) * srcPitch + r.x;
        uint8_t* out = dst + static_cast<std::ptrdiff_t>(y) * dstPitch +
                       static_cast<std::ptrdiff_t>(r.x) * bytes_;
        if (same565_) {
            std::memcpy(out, in, static_cast<size_t>(r.w) * 2);
        } else if (byteChannels_) {
            ConvertBytesRow(in, reinterpret_cast<uint32_t*>(out), r.w);
        } else if (bytes_ == 4) {
            auto* words = reinterpret_cast<uint32_t*>(out);
            for (int i = 0; i < r.w; ++i) words[i] = Map(in[i]);
        } else {
            for (int i = 0; i < r.w; ++i) StorePixel(out + i * bytes_, bytes_, Map(in[i]));
        }
    }
}

}  // namespace plat::common
