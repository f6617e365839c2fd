#include "game/toolkit/rawfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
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

bool ReadFileUpTo(const char* path, size_t limit, std::vector<uint8_t>* data, int* error) {
    data->clear();
    std::FILE* file = OpenFileToRead(path, error);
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
            if (failed && error != nullptr) *error = errno != 0 ? errno : EIO;
            break;
        }
    }
    std::fclose(file);
    return !failed;
}

namespace {

constexpr const char* kTemporaryPart = ".tmp.";
// Only the temporary files of the game's own kinds of file are ever cleared away.
constexpr const char* kOwnExtensions[] = {".raw", ".stt", ".lvl", ".tzr"};

// A new file of its own beside the target: created exclusively and never through a
// link, so that nothing planted under a temporary name can be written through.
int CreateTemporaryBeside(const std::string& target, std::string* name) {
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name =
            target + kTemporaryPart + std::to_string(::getpid()) + "." + std::to_string(serial++);
        const int fd =
            ::open(name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Writes data under a temporary name beside path and gives it path's name: over what is
// there, or only while nothing is (EEXIST then). 0 or the errno.
int WriteBeside(const char* path, const void* data, size_t size, bool replace) {
    const std::string target = path;
    std::string temporary;
    const int fd = CreateTemporaryBeside(target, &temporary);
    if (fd < 0) return errno;
    int reason = 0;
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
    if (reason == 0) {
        if (replace) {
            if (std::rename(temporary.c_str(), target.c_str()) != 0) reason = errno;
        } else {
            reason = RenameWithoutReplacing(temporary, target);
        }
    }
    if (reason != 0) ::unlink(temporary.c_str());
    return reason;
}

// The process that wrote a temporary file of the game's, from its name; 0 for any other.
pid_t TemporaryFileWriter(const std::string& name) {
    const size_t part = name.rfind(kTemporaryPart);
    if (part == std::string::npos) return 0;
    const std::string base = name.substr(0, part);
    const bool own = std::any_of(std::begin(kOwnExtensions), std::end(kOwnExtensions),
                                 [&](const char* ext) { return base.ends_with(ext); });
    const std::string rest = name.substr(part + std::strlen(kTemporaryPart));
    const size_t dot = rest.find('.');
    auto digits = [](const std::string& text) {
        return !text.empty() && text.size() <= 10 &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!own || dot == std::string::npos || !digits(rest.substr(0, dot)) ||
        !digits(rest.substr(dot + 1))) {
        return 0;
    }
    const long long pid = std::stoll(rest.substr(0, dot));
    return pid > 0 && pid <= INT32_MAX ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

int RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without that rename: a second name first, then the old one goes.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

bool WriteRawFile(const char* path, const void* data, size_t size, int* error) {
    const int reason = WriteBeside(path, data, size, true);
    if (error != nullptr) *error = reason;
    return reason == 0;
}

bool WriteNewRawFile(const char* path, const void* data, size_t size, int* error) {
    const int reason = WriteBeside(path, data, size, false);
    if (error != nullptr) *error = reason;
    return reason == 0;
}

int RemoveLeftTemporaryFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    // Gone through first and removed after, so that the folder does not change while read.
    std::vector<std::string> left;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const pid_t writer = TemporaryFileWriter(name);
        // A process that is gone left it; one that still runs may be writing it now.
        if (writer != 0 && ::kill(writer, 0) != 0 && errno == ESRCH) left.push_back(name);
    }
    ::closedir(dir);
    int removed = 0;
    for (const std::string& name : left) {
        const std::string path = folder + "/" + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == ::geteuid() && ::unlink(path.c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}
