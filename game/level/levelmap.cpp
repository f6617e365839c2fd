/*
 * Copies a map file's bytes straight into the record struct, reads and writes its fixed-size names
 * within their 260 bytes, and clears bricks that fail the bounds checks in place.
 */
#include "game/level/levelmap.h"

#include <algorithm>
#include <cstring>

void DecodeLevelRecord(const void* data, size_t size, LevelRecord* record) {
    std::memset(record, 0, sizeof(*record));
    // The smaller size wins both ways: bytes beyond the record's 13052 are ignored.
    std::memcpy(record, data, std::min(size, sizeof(*record)));
}

std::string MapName(const char (&field)[kMapNameSize]) {
    return std::string(field, strnlen(field, kMapNameSize));
}

void SetMapName(char (&field)[kMapNameSize], const std::string& text) {
    std::memset(field, 0, kMapNameSize);
    // At most 259 bytes are copied, so the zeroed last byte always ends the name.
    std::memcpy(field, text.data(), std::min(text.size(), size_t(kMapNameSize - 1)));
}

void ValidateBricks(Brick* bricks, int count) {
    for (int i = 0; i < count; ++i) {
        Brick& b = bricks[i];
        if (!b.alive || !b.present) continue;
        // Written as "inside" tests so that a NaN coordinate drops the brick too.
        const bool ok = (b.x > 0 && b.x < 798 && b.y >= 0 && b.y < 598) &&
                        (b.right > 0 && b.right < 798 && b.bottom >= 0 && b.bottom < 598) &&
                        (b.halfWidth >= 0 && b.halfHeight >= 0) &&
                        (b.extent3 >= 0 && b.extent4 >= 0);
        if (!ok) {
            b.alive = 0;
            b.present = 0;
        }
    }
}
