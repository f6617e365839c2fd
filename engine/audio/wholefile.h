// Whole-file reads for the sound loaders, which keep a file's bytes in one block.
#pragma once

#include <cstdint>
#include <memory>

// Reads a whole file into a new block; false for a missing, empty or unreadable file.
bool ReadWholeFile(const char* path, std::unique_ptr<uint8_t[]>* block, int32_t* size);

// True when the file can be opened for reading.
bool FileExists(const char* path);
