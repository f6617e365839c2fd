#include "platform/common/pixel_format.h"

#include <cstring>

namespace plat::common {

namespace {

// The value of an 8-bit level in a channel of the given mask: its top bits when the
// channel is narrower, its bits repeated when wider.
uint32_t Place(uint32_t mask, unsigned level) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    int width = 0;
    while (shift + width < 32 && ((mask >> (shift + width)) & 1) != 0) ++width;
    uint64_t value = 0;
    int bits = 0;
    while (bits < width) {
        value = (value << 8) | level;
        bits += 8;
    }
    value >>= bits - width;
    return static_cast<uint32_t>(value << shift) & mask;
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
        low_[byte] = tables.Pack(Red8(low), Green8(low), Blue8(low));
        high_[byte] = tables.Pack(Red8(high), Green8(high), Blue8(high)) & ~format.aMask;
    }
    bytes_ = format.bytesPerPixel;
    same565_ = format.bytesPerPixel == 2 && format.rMask == 0xF800 && format.gMask == 0x07E0 &&
               format.bMask == 0x001F;
}

void Rgb565Converter::Convert(const uint16_t* src, int srcPitch, uint8_t* dst, int dstPitch,
                              const PixelRect& r) const {
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint16_t* in = src + static_cast<std::ptrdiff_t>(y) * srcPitch + r.x;
        uint8_t* out = dst + static_cast<std::ptrdiff_t>(y) * dstPitch +
                       static_cast<std::ptrdiff_t>(r.x) * bytes_;
        if (same565_) {
            std::memcpy(out, in, static_cast<size_t>(r.w) * 2);
        } else if (bytes_ == 4) {
            auto* words = reinterpret_cast<uint32_t*>(out);
            for (int i = 0; i < r.w; ++i) words[i] = Map(in[i]);
        } else {
            for (int i = 0; i < r.w; ++i) StorePixel(out + i * bytes_, bytes_, Map(in[i]));
        }
    }
}

}  // namespace plat::common
