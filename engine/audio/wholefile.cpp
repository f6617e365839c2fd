/*
 * OpenBoundedFile measures and limits a file before ReadWholeFile allocates memory for it;
 * FileExists stands apart and opens nothing.
 */
#include "engine/audio/wholefile.h"

#include <sys/stat.h>

#include <new>

#include "engine/filesize.h"
#include "engine/openfile.h"

std::FILE* OpenBoundedFile(const char* path, int32_t maxSize, int32_t* size) {
    std::FILE* f = OpenFileToRead(path);
    if (f == nullptr) return nullptr;
    const long length = FileSizeOf(f);
    // The -1 of a failed FileSizeOf is refused here together with an empty file; exactly maxSize
    // passes, and that int32_t limit keeps the cast below lossless.
    if (length <= 0 || length > maxSize) {
        std::fclose(f);
        return nullptr;
    }
    *size = static_cast<int32_t>(length);
    return f;
}

bool ReadWholeFile(const char* path, int32_t maxSize, std::unique_ptr<uint8_t[]>* block,
                   int32_t* size) {
    int32_t length = 0;
    std::FILE* f = OpenBoundedFile(path, maxSize, &length);
    if (f == nullptr) return false;
    const auto bytes = static_cast<size_t>(length);
    block->reset(new (std::nothrow) uint8_t[bytes]);
    const bool ok = *block && std::fread(block->get(), 1, bytes, f) == bytes;
    std::fclose(f);
    if (ok) {
        *size = length;
    } else {
        // A short read drops the partial bytes: the caller's earlier block is already gone, and
        // *size keeps its old value.
        block->reset();
    }
    return ok;
}

bool FileExists(const char* path) {
    // Looked up, not opened: a pipe there is there, but opening it would wait for a writer.
    struct stat info {};
    return path != nullptr && ::stat(path, &info) == 0;
}
