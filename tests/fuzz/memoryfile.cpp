/*
 * Keeps the input in an anonymous memory file and gives readers a symbolic link to its descriptor,
 * so the link made at construction serves every later Fill, and a failed call that would leave the
 * input unusable aborts.
 */
#include "tests/fuzz/memoryfile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {

namespace {

[[noreturn]] void Fail(const char* what) {
    std::perror(what);
    std::abort();
}

}  // namespace

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tazzle-fuzz-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp");
        // The exit handler captures nothing, so it needs a static; made is complete before the
        // handler is registered and therefore outlives it.
        static std::string made;
        made = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        return pattern;
    }();
    return folder;
}

MemoryFile::MemoryFile(const std::string& folder, const std::string& name) {
    fd_ = memfd_create("fuzz-input", MFD_CLOEXEC);
    if (fd_ < 0) Fail("memfd_create");
    std::filesystem::create_directories(folder);
    path_ = folder + "/" + name;
    std::error_code ec;
    // A link left under this name would make symlink fail.
    std::filesystem::remove(path_, ec);
    const std::string target = "/proc/self/fd/" + std::to_string(fd_);
    if (symlink(target.c_str(), path_.c_str()) != 0) Fail("symlink");
}

MemoryFile::~MemoryFile() {
    unlink(path_.c_str());
    close(fd_);
}

void MemoryFile::Fill(const uint8_t* data, size_t size) {
    // Emptied first, so that a short input keeps no tail of a longer one before it.
    if (ftruncate(fd_, 0) != 0) Fail("ftruncate");
    size_t done = 0;
    while (done < size) {
        // pwrite may take fewer bytes than asked, so the loop goes on from done.
        const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) Fail("pwrite");
        done += static_cast<size_t>(n);
    }
}

}  // namespace fuzz
