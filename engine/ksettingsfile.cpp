#include "engine/ksettingsfile.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/filesize.h"
#include "engine/openfile.h"

KSettingsFile::~KSettingsFile() {
    delete[] text_;
}

bool KSettingsFile::Load(const char* path) {
    if (path == nullptr) return false;
    std::snprintf(path_, sizeof(path_), "%s", path);
    FILE* file = OpenFileToRead(path);
    if (file == nullptr) return false;
    delete[] text_;
    text_ = nullptr;
    size_ = 0;
    const long length = FileSizeOf(file);
    // No settings file is anywhere near this size; a larger one is not read into memory.
    if (length <= 0 || length > kMaxSettingsFileSize) {
        std::fclose(file);
        return false;
    }
    text_ = new (std::nothrow) char[static_cast<size_t>(length) + 1];
    if (text_ == nullptr) {
        std::fclose(file);
        return false;
    }
    // A short read leaves the text ending after the last byte read.
    size_t got = std::fread(text_, 1, static_cast<size_t>(length), file);
    text_[got] = '\0';
    size_ = static_cast<int32_t>(got);
    std::fclose(file);
    return true;
}

bool KSettingsFile::GetString(const char* section, const char* key, char* buffer,
                              int32_t bufferSize) {
    if (buffer == nullptr || bufferSize <= 1) return false;
    std::memset(buffer, 0, static_cast<size_t>(bufferSize));
    if (text_ == nullptr || section == nullptr || key == nullptr) return false;

    char header[260];
    std::snprintf(header, sizeof(header), "[%.255s]", section);
    // Kept on purpose (docs/behaviour.md, "A zero byte ends the settings").
    const char* found = std::strstr(text_, header);
    if (found == nullptr) return false;

    char pattern[260];
    std::snprintf(pattern, sizeof(pattern), "%.255s=", key);
    // Kept on purpose (docs/behaviour.md, "Settings keys found past their section").
    // The key is searched from the header to the end of the text, not only in its section.
    const char* entry = std::strstr(found, pattern);
    if (entry == nullptr) return false;

    const char* value = entry + std::strlen(pattern);
    // A value ends at the line's end, however the file's editor ended its lines: CR LF,
    // LF alone, or the end of the text.
    size_t n = std::strcspn(value, "\r\n");
    // Kept on purpose (docs/behaviour.md, "Settings values cut to the buffer").
    if (n >= static_cast<size_t>(bufferSize)) n = static_cast<size_t>(bufferSize) - 1;
    std::memcpy(buffer, value, n);
    buffer[n] = '\0';
    return true;
}

int32_t KSettingsFile::GetInt(const char* section, const char* key) {
    char buffer[256];
    if (!GetString(section, key, buffer, sizeof(buffer))) return 0;
    const char* p = buffer;
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Out-of-range values stop at the ends of the 32-bit range, as the C library does.
    int64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            value = static_cast<int64_t>(INT32_MAX) + 1;
        ++p;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    return static_cast<int32_t>(value);
}
