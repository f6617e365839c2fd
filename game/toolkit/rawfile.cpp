#include "game/toolkit/rawfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/openfile.h"

bool ReadRawFile(const char* path, void* data, size_t size, int* error) {
    int reason = 0;
    std::FILE* file = OpenFileToRead(path, &reason);
    if (file == nullptr) {
        if (error != nullptr) *error = reason;
        return false;
    }
    // One byte more than wanted tells a longer file from an exact one.
    std::vector<unsigned char> buffer(size + 1);
    const size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    if (std::ferror(file) != 0) reason = errno != 0 ? errno : EIO;
    std::fclose(file);
    if (error != nullptr) *error = reason;
    if (reason != 0 || got != size) return false;
    std::memcpy(data, buffer.data(), size);
    return true;
}

bool ReadFileUpTo(const char* path, size_t limit, std::vector<uint8_t>* data) {
    data->clear();
    std::FILE* file = OpenFileToRead(path);
    if (file == nullptr) return false;
    // In steps, so that a small file costs a small buffer whatever the limit.
    constexpr size_t kStep = 64 * 1024;
    bool failed = false;
    while (data->size() <= limit) {
        const size_t want = std::min(kStep, limit + 1 - data->size());
        const size_t at = data->size();
        data->resize(at + want);
        const size_t got = std::fread(data->data() + at, 1, want, file);
        data->resize(at + got);
        if (got < want) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    return !failed;
}

namespace {

// A new file of its own beside the target: created exclusively and never through a
// link, so that nothing planted under a temporary name can be written through.
int CreateTemporaryBeside(const std::string& target, std::string* name) {
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(serial++);
        const int fd =
            ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool WriteRawFile(const char* path, const void* data, size_t size, int* error) {
    const std::string target = path;
    std::string temporary;
    int reason = 0;
    const int fd = CreateTemporaryBeside(target, &temporary);
    if (fd < 0) {
        if (error != nullptr) *error = errno;
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    size_t written = 0;
    while (reason == 0 && written < size) {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) reason = errno;
        if (n == 0) reason = EIO;
        if (n > 0) written += static_cast<size_t>(n);
    }
    // A full disk may only show when the data reaches it.
    if (::fsync(fd) != 0 && reason == 0) reason = errno;
    if (::close(fd) != 0 && reason == 0) reason = errno;
    if (reason == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) reason = errno;
    if (reason != 0) ::unlink(temporary.c_str());
    if (error != nullptr) *error = reason;
    return reason == 0;
}
