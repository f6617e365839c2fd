// The size of a file opened for reading, found before it is read so that a reader can
// refuse a file larger than any real one of its kind.
#pragma once

#include <cstdio>

// The file's size in bytes, with the file positioned at its start again; -1 when it
// cannot be found.
long FileSizeOf(std::FILE* file);
