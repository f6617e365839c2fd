// Opening a file to read without waiting on it. A named pipe blocks open() until a
// writer comes, and a device can hand out endless bytes; neither is a file of the game.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace plat {

namespace {

std::FILE* Fail(int reason, int* error) {
    if (error != nullptr) *error = reason;
    return nullptr;
}

}  // namespace

std::FILE* OpenRegularFile(const char* path, int* error) {
    if (path == nullptr || path[0] == '\0') return Fail(ENOENT, error);
    // Looked at first, so that a device is not even opened; the open itself does not wait
    // either, and what it opened is looked at again, since the name may change between.
    struct stat info {};
    if (::stat(path, &info) != 0) return Fail(errno, error);
    if (!S_ISREG(info.st_mode)) return Fail(kNotARegularFile, error);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return Fail(errno, error);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int reason = S_ISREG(info.st_mode) ? errno : kNotARegularFile;
        ::close(fd);
        return Fail(reason, error);
    }
    // Reads of a regular file never wait; the flag goes so that the stream is a plain one.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        const int reason = errno;
        ::close(fd);
        return Fail(reason, error);
    }
    if (error != nullptr) *error = 0;
    return file;
}

const char* FileErrorText(int error) {
    if (error == kNotARegularFile) return "not a regular file";
    return std::strerror(error);
}

}  // namespace plat
