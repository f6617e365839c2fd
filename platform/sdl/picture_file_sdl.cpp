// Pictures the backend itself shows (the windows' icon, the welcome dialog's picture),
// read through the same bounded decoder as the game's own pictures.
#include <cstdio>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace plat::sdl {

SDL_Surface* LoadPictureFile(const char* path, const SDL_PixelFormat* format) {
    if (path == nullptr) return nullptr;
    std::FILE* file = OpenRegularFile(path);
    if (file == nullptr) return nullptr;
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    size_t n = 0;
    // These pictures are small; a file far larger than any such picture is not read at all.
    constexpr size_t kLimit = 8u << 20;
    while (bytes.size() < kLimit && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    std::fclose(file);
    DecodedPicture picture;
    if (!DecodePicture(bytes.data(), bytes.size(), &picture) || picture.width <= 0 ||
        picture.height <= 0) {
        return nullptr;
    }
    SDL_Surface* decoded = SDL_CreateRGBSurfaceWithFormatFrom(
        picture.pixels.data(), picture.width, picture.height, 32,
        picture.width * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_RGB888);
    if (decoded == nullptr) return nullptr;
    // A copy of its own, since the decoded pixels go with this function.
    SDL_Surface* copy =
        SDL_ConvertSurface(decoded, format != nullptr ? format : decoded->format, 0);
    SDL_FreeSurface(decoded);
    return copy;
}

}  // namespace plat::sdl
