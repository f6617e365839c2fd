// The in-memory file a music track's decoder reads: the whole compressed file, a size and
// a read position, reached through the decoder's four stream callbacks.
#pragma once

#include <cstddef>
#include <cstdint>

struct MemoryStream {
    const uint8_t* image = nullptr;
    uint32_t size = 0;
    uint32_t position = 0;
};

// Copies up to size * count bytes; 0 at the end (which rewinds the position to 0),
// (size_t)-1 without a stream or for a request too large to count.
size_t MemoryStreamRead(void* destination, size_t size, size_t count, void* stream);
// Origin 0 from the start, 1 from the position, 2 from the end, other: the end. Positions
// at or past the end (also those below 0) become the end. 0, or -1 without a stream.
int MemoryStreamSeek(void* stream, int64_t offset, int origin);
// Does nothing (the image belongs to its KSample) and returns -1.
int MemoryStreamClose(void* stream);
// The position, or -1 without a stream.
long MemoryStreamTell(void* stream);
