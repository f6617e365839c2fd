/*
 * Measures by seeking to the end and back, which needs a seekable stream.
 */
#include "engine/filesize.h"

long FileSizeOf(std::FILE* file) {
    if (file == nullptr || std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return size;
}
