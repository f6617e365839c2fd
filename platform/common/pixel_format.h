// The game's 16-bit 5-6-5 pixels turned into the pixels of a window's surface, whatever
// channel layout the display server chose, through small lookup tables.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat::common {

// An area of a picture in pixels; right and bottom edges are x + w and y + h.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// A packed pixel layout: 2, 3 or 4 bytes a pixel and where each channel lies in the
// pixel value (a 3-byte pixel is stored lowest byte first). Alpha, when there is one,
// is always opaque.
struct TargetFormat {
    int bytesPerPixel = 4;
    uint32_t rMask = 0x00FF0000;
    uint32_t gMask = 0x0000FF00;
    uint32_t bMask = 0x000000FF;
    uint32_t aMask = 0;
    bool operator==(const TargetFormat&) const = default;
};

// One target pixel value per 8-bit level of each channel; a colour is the OR of its
// three entries and the opaque alpha.
class ChannelTables {
  public:
    explicit ChannelTables(const TargetFormat& format);
    uint32_t Pack(unsigned r, unsigned g, unsigned b) const {
        return red_[r & 255] | green_[g & 255] | blue_[b & 255] | alpha_;
    }
    int BytesPerPixel() const { return bytes_; }

  private:
    uint32_t red_[256];
    uint32_t green_[256];
    uint32_t blue_[256];
    uint32_t alpha_ = 0;
    int bytes_ = 4;
};

// The 8-bit levels of a 5-6-5 pixel: each channel's bits repeated into the low bits, so
// that full intensity stays full (0x1F gives 0xFF).
inline unsigned Red8(uint16_t p) {
    const unsigned r = p >> 11;
    return (r << 3) | (r >> 2);
}
inline unsigned Green8(uint16_t p) {
    const unsigned g = (p >> 5) & 63;
    return (g << 2) | (g >> 4);
}
inline unsigned Blue8(uint16_t p) {
    const unsigned b = p & 31;
    return (b << 3) | (b >> 2);
}

// Stores a pixel value of 2, 3 or 4 bytes.
inline void StorePixel(uint8_t* at, int bytes, uint32_t value) {
    if (bytes == 4) {
        *reinterpret_cast<uint32_t*>(at) = value;
    } else if (bytes == 2) {
        *reinterpret_cast<uint16_t*>(at) = static_cast<uint16_t>(value);
    } else {
        at[0] = static_cast<uint8_t>(value);
        at[1] = static_cast<uint8_t>(value >> 8);
        at[2] = static_cast<uint8_t>(value >> 16);
    }
}

// Converts areas of a 5-6-5 frame into a target of the same size. Every channel of the
// target takes the top bits of the 8-bit level (or repeats them when it is wider), so
// each target bit copies one source bit: the value of a pixel is the OR of one table
// entry for its low byte and one for its high byte.
class Rgb565Converter {
  public:
    explicit Rgb565Converter(const TargetFormat& format);
    // The target value of one pixel.
    uint32_t Map(uint16_t pixel) const { return low_[pixel & 255] | high_[pixel >> 8]; }
    // Converts the area r of the source (srcPitch pixels a row) into the same area of
    // the target (dstPitch bytes a row); both point at their pixel (0, 0).
    void Convert(const uint16_t* src, int srcPitch, uint8_t* dst, int dstPitch,
                 const PixelRect& r) const;

  private:
    // A row of n pixels into a target of whole-byte 8-bit channels, eight at a time.
    void ConvertBytesRow(const uint16_t* in, uint32_t* out, int n) const;

    uint32_t low_[256];
    uint32_t high_[256];
    int bytes_ = 4;
    bool same565_ = false;  // the target is 5-6-5 itself: rows are copied
    // 4 bytes a pixel, each colour one whole byte of it (the usual X11 and SDL layouts):
    // rows are worked out with vector arithmetic, to the same values as the tables.
    bool byteChannels_ = false;
    int redShift_ = 0;
    int greenShift_ = 0;
    int blueShift_ = 0;
    uint32_t alpha_ = 0;
};

}  // namespace plat::common
