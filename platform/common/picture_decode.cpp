// BMP decoding for both backends through SDL2_image, baseline JPEG through libjpeg.
#include <SDL.h>
#include <SDL_image.h>
#include <jpeglib.h>

#include <climits>
#include <csetjmp>
#include <cstdio>

#include "platform/platform.h"

namespace plat {

namespace {

// The game's largest pictures are a few screens wide; a header that claims more is taken
// for a corrupt one before any memory is set aside for it.
constexpr int kMaxSide = 16384;
// The area limit is tighter than the two side limits together: 16384 x 1024 is exactly 16777216
// pixels and passes, while 16384 x 1025 fails although both sides are allowed.
constexpr long long kMaxPixels = 16LL * 1024 * 1024;

uint32_t Le16(const uint8_t* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8);
}
// Built from single bytes, so the pointer needs no alignment and the host's byte order does not
// matter: 78 56 34 12 gives 0x12345678. The caller must have checked that four bytes are there.
uint32_t Le32(const uint8_t* p) {
    return Le16(p) | (Le16(p + 2) << 16);
}
uint32_t Be16(const uint8_t* p) {
    return (uint32_t{p[0]} << 8) | p[1];
}

bool SizeAcceptable(long long width, long long height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

// RLE runs give at most 255 pixels for two bytes of data; a header that claims more
// than its data could fill is a corrupt (or hostile) file, not a picture.
bool RleDataCanFill(const uint8_t* data, size_t size, long long width, long long height) {
    const long long offset = Le32(data + 10);
    const long long bytes = static_cast<long long>(size) - offset;
    return bytes > 0 && width * height <= bytes / 2 * 255;
}

// The size a BMP header claims, checked before decoding; pixel rows that are not
// run-length coded must all be in the file.
bool BmpHeaderAcceptable(const uint8_t* data, size_t size) {
    if (size < 26) return false;
    uint32_t headerSize = Le32(data + 14);
    long long width = 0;
    long long height = 0;
    uint32_t bits = 0;
    uint32_t compression = 0;
    if (headerSize == 12) {
        width = Le16(data + 18);
        height = Le16(data + 20);
        bits = size >= 26 ? Le16(data + 24) : 0;
    } else if (headerSize >= 16 && size >= 30) {
        width = static_cast<int32_t>(Le32(data + 18));
        height = static_cast<int32_t>(Le32(data + 22));
        if (height < 0) height = -height;
        bits = Le16(data + 28);
        compression = size >= 34 ? Le32(data + 30) : 0;
    } else {
        return false;
    }
    if (!SizeAcceptable(width, height)) return false;
    const bool rle = compression == 1 || compression == 2;  // BI_RLE8, BI_RLE4
    if (rle && !RleDataCanFill(data, size, width, height)) return false;
    // SDL reads any other compression (BI_JPEG, BI_PNG, unknown values) as plain rows,
    // after setting aside the whole picture: its rows must be in the file, too.
    if (!rle && bits > 0 && bits <= 32) {
        long long stride = ((width * bits + 31) / 32) * 4;
        uint32_t offset = Le32(data + 10);
        if (static_cast<long long>(offset) + stride * height > static_cast<long long>(size))
            return false;
    }
    return true;
}

// The size in a JPEG's start-of-frame segment; false when there is none before the scan.
bool JpegHeaderAcceptable(const uint8_t* data, size_t size) {
    size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) return false;
        uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return false;
        size_t length = Be16(data + at + 2);
        if (length < 2) return false;
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > size) return false;
            const long long width = Be16(data + at + 7);
            const long long height = Be16(data + at + 5);
            // Huffman-coded scans spend at least one bit on each 8 x 8 block, so a file
            // claiming more blocks than it has bits is damaged; arithmetic coding
            // (SOF9 and up) can spend less, and is left to the size limits alone.
            const bool huffman = marker < 0xC8;
            const long long blocks = ((width + 7) / 8) * ((height + 7) / 8);
            if (huffman && blocks > static_cast<long long>(size) * 8) return false;
            return SizeAcceptable(width, height);
        }
        at += 2 + length;
    }
    return false;
}

// libjpeg reports damage as warnings and fills in what is missing; a picture that
// decodes only in part is a corrupt file here.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf failed;
};

[[noreturn]] void JpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->failed, 1);
}

void JpegMessage(j_common_ptr info, int level) {
    if (level < 0) JpegFail(info);
}

// Decodes into out; false for anything but a whole, undamaged picture.
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedPicture* out) {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFail;
    errors.manager.emit_message = JpegMessage;
    // Nothing that needs destroying is made after this point but the decompressor.
    if (setjmp(errors.failed) != 0) {
        jpeg_destroy_decompress(&info);
        *out = DecodedPicture();
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (!SizeAcceptable(info.output_width, info.output_height) || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    out->pixels.resize(static_cast<size_t>(out->width) * static_cast<size_t>(out->height));
    // The row buffer belongs to the decompressor, so a failure's jump leaks nothing.
    JSAMPARRAY rows = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                info.output_width * 3, 1);
    while (info.output_scanline < info.output_height) {
        const JDIMENSION y = info.output_scanline;
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
            JpegFail(reinterpret_cast<j_common_ptr>(&info));
        uint32_t* dst =
            out->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(out->width);
        for (int x = 0; x < out->width; ++x) {
            const JSAMPLE* p = &rows[0][static_cast<size_t>(x) * 3];
            dst[x] = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool DecodePicture(const void* data, size_t size, DecodedPicture* out) {
    if (out == nullptr) return false;
    *out = DecodedPicture();
    if (data == nullptr || size == 0 || size > static_cast<size_t>(INT_MAX)) return false;

    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw == nullptr) return false;
    SDL_Surface* decoded = nullptr;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (IMG_isBMP(rw)) {
        if (BmpHeaderAcceptable(bytes, size)) decoded = IMG_LoadBMP_RW(rw);
    } else if (IMG_isJPG(rw)) {
        SDL_RWclose(rw);
        return JpegHeaderAcceptable(bytes, size) && DecodeJpeg(bytes, size, out);
    }
    SDL_RWclose(rw);
    if (decoded == nullptr) return false;

    bool ok = false;
    if (SizeAcceptable(decoded->w, decoded->h)) {
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        if (rgb != nullptr) {
            out->width = rgb->w;
            out->height = rgb->h;
            out->pixels.resize(static_cast<size_t>(rgb->w) * static_cast<size_t>(rgb->h));
            SDL_LockSurface(rgb);
            const auto* base = static_cast<const uint8_t*>(rgb->pixels);
            for (int y = 0; y < rgb->h; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(base + y * rgb->pitch);
                uint32_t* dst = out->pixels.data() + static_cast<size_t>(y) * rgb->w;
                for (int x = 0; x < rgb->w; ++x) dst[x] = row[x] & 0x00FFFFFFu;
            }
            SDL_UnlockSurface(rgb);
            SDL_FreeSurface(rgb);
            ok = true;
        }
    }
    SDL_FreeSurface(decoded);
    if (!ok) *out = DecodedPicture();
    return ok;
}

}  // namespace plat
