// BMP and baseline JPEG decoding for both backends, through SDL2_image.
#include <SDL.h>
#include <SDL_image.h>

#include <climits>

#include "platform/platform.h"

namespace plat {

namespace {

// A picture larger than this is taken as a corrupt header rather than a real picture.
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

}  // namespace

bool DecodePicture(const void* data, size_t size, DecodedPicture* out) {
    if (out == nullptr) return false;
    *out = DecodedPicture();
    if (data == nullptr || size == 0 || size > static_cast<size_t>(INT_MAX)) return false;

    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw == nullptr) return false;
    SDL_Surface* decoded = nullptr;
    if (IMG_isBMP(rw)) {
        decoded = IMG_LoadBMP_RW(rw);
    } else if (IMG_isJPG(rw)) {
        decoded = IMG_LoadJPG_RW(rw);
    }
    SDL_RWclose(rw);
    if (decoded == nullptr) return false;

    bool ok = false;
    if (decoded->w > 0 && decoded->h > 0 && decoded->w <= kMaxSide && decoded->h <= kMaxSide &&
        static_cast<long long>(decoded->w) * decoded->h <= kMaxPixels) {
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
