#include "engine/audio/memorystream.h"

#include <cstring>
#include <limits>

size_t MemoryStreamRead(void* destination, size_t size, size_t count, void* stream) {
    auto* s = static_cast<MemoryStream*>(stream);
    constexpr size_t kError = static_cast<size_t>(-1);
    if (s == nullptr) return kError;
    if (size != 0 && count > std::numeric_limits<int32_t>::max() / size) return kError;
    uint32_t n = static_cast<uint32_t>(size * count);
    if (s->position >= s->size) {
        // Kept on purpose (docs/behaviour.md, "The stream's end starts over").
        // The decoder sees the end, and the next read starts over from the beginning.
        s->position = 0;
        return 0;
    }
    if (n >= s->size - s->position) n = s->size - s->position;
    if (n > 0) std::memcpy(destination, s->image + s->position, n);
    s->position += n;
    return n;
}

int MemoryStreamSeek(void* stream, int64_t offset, int origin) {
    auto* s = static_cast<MemoryStream*>(stream);
    if (s == nullptr) return -1;
    // Only the low 32 bits count; positions wrap as unsigned 32-bit values, so a seek
    // before the start lands past the end and is pulled back to the end.
    const auto low = static_cast<uint32_t>(static_cast<uint64_t>(offset));
    switch (origin) {
        case 0:
            s->position = low;
            break;
        case 1:
            s->position += low;
            break;
        case 2:
            s->position = s->size + low;
            break;
        default:
            s->position = s->size;
            break;
    }
    if (s->position >= s->size) s->position = s->size;
    return 0;
}

int MemoryStreamClose(void*) {
    return -1;
}

long MemoryStreamTell(void* stream) {
    auto* s = static_cast<MemoryStream*>(stream);
    if (s == nullptr) return -1;
    return static_cast<long>(s->position);
}
