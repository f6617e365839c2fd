/*
 * Hands both calls to the platform layer; its not-a-regular-file value must match the header's.
 */
#include "engine/openfile.h"

#include "platform/platform.h"

static_assert(kNotARegularFile == plat::kNotARegularFile);

std::FILE* OpenFileToRead(const char* path, int* error) {
    return plat::OpenRegularFile(path, error);
}

const char* FileErrorText(int error) {
    return plat::FileErrorText(error);
}
