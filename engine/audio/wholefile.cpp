/*
 * Reads a complete file into one heap block owned by the caller, or tells whether a path can be
 * opened for reading.
 */
#include "engine/audio/wholefile.h"

#include <cstdio>
#include <limits>
#include <new>

bool ReadWholeFile(const char* path, std::unique_ptr<uint8_t[]>* block, int32_t* size) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    bool ok = false;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long length = std::ftell(f);
        // An empty file counts as a failure, although FileExists still reports it as present.
        if (length > 0 && length <= std::numeric_limits<int32_t>::max() &&
            std::fseek(f, 0, SEEK_SET) == 0) {
            block->reset(new (std::nothrow) uint8_t[static_cast<size_t>(length)]);
            if (*block && std::fread(block->get(), 1, static_cast<size_t>(length), f) ==
                              static_cast<size_t>(length)) {
                *size = static_cast<int32_t>(length);
                ok = true;
            }
        }
    }
    std::fclose(f);
    // After any failure past the open, a short read included, the caller's block is empty and its
    // size untouched.
    if (!ok) block->reset();
    return ok;
}

bool FileExists(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}
