// KSettingsFile: INI-style text searched on every query; never parsed ahead or written.
#pragma once

#include <cstdint>

// The largest settings file read (the game's own is about a kilobyte).
constexpr long kMaxSettingsFileSize = 1024 * 1024;

class KSettingsFile {
  public:
    KSettingsFile() = default;
    ~KSettingsFile();
    KSettingsFile(const KSettingsFile&) = delete;
    KSettingsFile& operator=(const KSettingsFile&) = delete;

    // Reads the whole file; false when it cannot be opened, is empty or larger than
    // kMaxSettingsFileSize.
    bool Load(const char* path);
    // Copies the value of "key=" found after the first "[section]" into buffer.
    bool GetString(const char* section, const char* key, char* buffer, int32_t bufferSize);
    // The value as a decimal integer; 0 when not found.
    int32_t GetInt(const char* section, const char* key);

  private:
    char path_[260] = {};
    char* text_ = nullptr;
    int32_t size_ = 0;
};
