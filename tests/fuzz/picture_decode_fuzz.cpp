// The picture decoder on any bytes: a BMP or JPEG it accepts comes out whole.
#include <cstdint>
#include <cstdlib>

#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::DecodedPicture picture;
    if (plat::DecodePicture(data, size, &picture)) {
        const size_t pixels = static_cast<size_t>(picture.width) * picture.height;
        if (picture.width <= 0 || picture.height <= 0 || picture.pixels.size() != pixels) {
            std::abort();
        }
    }
    return 0;
}
