#include "game/toolkit/rawfile.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/ksystem.h"

bool ReadRawFile(const char* path, void* data, size_t size) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    // One byte more than wanted tells a longer file from an exact one.
    std::vector<unsigned char> buffer(size + 1);
    const size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || got != size) return false;
    std::memcpy(data, buffer.data(), size);
    return true;
}

bool WriteRawFile(const char* path, const void* data, size_t size) {
    const std::string target = path;
    const std::string temporary = target + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(data, 1, size, file) == size;
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

// ResolveAppPath hands out one shared buffer; each call keeps its own copy.
bool ReadAppFile(const char* name, void* data, size_t size) {
    const std::string path = ResolveAppPath(name);
    return ReadRawFile(path.c_str(), data, size);
}

bool WriteAppFile(const char* name, const void* data, size_t size) {
    const std::string path = ResolveAppPath(name);
    return WriteRawFile(path.c_str(), data, size);
}
