/*
 * Walks the buffer from page to page, finds each page's length from its segment table and stores a
 * fresh CRC in its header, in place and without changing the size.
 */
#include "tests/fuzz/oggpages.h"

#include <array>
#include <cstring>

namespace fuzz {

namespace {

constexpr size_t kHeaderSize = 27;
constexpr size_t kSegmentCountAt = 26;
constexpr size_t kChecksumAt = 22;

// Ogg's CRC-32: polynomial 0x04C11DB7, most significant bit first, no reflection, starting
// at 0 and not inverted.
constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        // For n = 1, seven shifts bring the bit to the top and the eighth pushes it out, which
        // leaves the polynomial itself as table[1].
        uint32_t c = n << 24;
        for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kTable = MakeTable();

uint32_t PageChecksum(const uint8_t* page, size_t size) {
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        // The checksum's own four bytes count as zero, so the old value there does not matter.
        const uint8_t byte = (i >= kChecksumAt && i < kChecksumAt + 4) ? 0 : page[i];
        crc = (crc << 8) ^ kTable[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

}  // namespace

void SealOggPages(uint8_t* data, size_t size) {
    size_t at = 0;
    while (at + kHeaderSize <= size) {
        if (std::memcmp(data + at, "OggS", 4) != 0) {
            ++at;
            continue;
        }
        const size_t segments = data[at + kSegmentCountAt];
        // Checked before the table is read; a page cut off here or in its body ends the walk.
        if (at + kHeaderSize + segments > size) return;
        size_t body = 0;
        // Segments of 255 and 10 bytes give a page of 27 + 2 + 265 = 294 bytes.
        for (size_t i = 0; i < segments; ++i) body += data[at + kHeaderSize + i];
        const size_t pageSize = kHeaderSize + segments + body;
        if (at + pageSize > size) return;
        const uint32_t crc = PageChecksum(data + at, pageSize);
        for (int i = 0; i < 4; ++i)
            data[at + kChecksumAt + i] = static_cast<uint8_t>(crc >> (8 * i));
        // Past the body, so that an "OggS" inside it is not taken for a page.
        at += pageSize;
    }
}

}  // namespace fuzz
