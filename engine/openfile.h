// Opening a file of the game to read. Only a regular file opens, and never by waiting:
// a named pipe, a device, a socket or a folder in its place is refused at once, as a
// file that cannot be read.
#pragma once

#include <cstdio>

// What OpenFileToRead gives for a pipe, a device, a socket or a folder (not an errno).
constexpr int kNotARegularFile = -1;

// Opens path for reading when it is a regular file; null otherwise, with *error (when
// given) the errno of the failure or kNotARegularFile.
std::FILE* OpenFileToRead(const char* path, int* error = nullptr);
// An error of OpenFileToRead in words: "not a regular file", or the system's.
const char* FileErrorText(int error);
