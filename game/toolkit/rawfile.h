// Whole-file reading and writing of the small raw files the game keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reads the file into data when it holds exactly size bytes; false otherwise (missing,
// unreadable, not a regular file, shorter or longer), leaving data unchanged. error (when
// given) gets why it could not be read (an errno or kNotARegularFile), or 0 when it was
// read and was not of that size.
bool ReadRawFile(const char* path, void* data, size_t size, int* error = nullptr);
// Reads a whole file of unknown size, but never more than limit + 1 bytes of it: data
// longer than limit tells a file beyond the limit. False when it cannot be read (or is
// not a regular file), with error (when given) the reason as ReadRawFile gives it.
bool ReadFileUpTo(const char* path, size_t limit, std::vector<uint8_t>* data, int* error = nullptr);
// Replaces the file by size bytes of data: written beside it under a temporary name
// and renamed over it, so that a failed write never leaves a half-written file. On
// failure error (when given) gets the reason as an errno value.
bool WriteRawFile(const char* path, const void* data, size_t size, int* error = nullptr);
// The same, but only while nothing is called path: a name taken meanwhile, even by
// another copy of the game, fails with EEXIST and is left as it was.
bool WriteNewRawFile(const char* path, const void* data, size_t size, int* error = nullptr);
// Renames from to to unless something is called to already: 0, or the errno (EEXIST).
int RenameWithoutReplacing(const std::string& from, const std::string& to);
// Removes the temporary files of the game's own writes ("NAME.tmp.PID.N", NAME one of
// the game's kinds of file) that a process no longer running left in folder, as a kill
// in mid-write does; never any other file. How many went.
int RemoveLeftTemporaryFiles(const std::string& folder);
