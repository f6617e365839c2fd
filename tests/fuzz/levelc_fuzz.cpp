// The level compiler on any text: a source it compiles prints back to a source that
// compiles to the same map, byte for byte. The same bytes read as a map go through
// the printer too.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/level/levelsource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    static LevelRecord record;
    static LevelRecord again;
    std::string error;
    if (levelsource::CompileLevelSource(text, "fuzz.lvl", &record, &error)) {
        std::string printed;
        if (!levelsource::PrintLevelSource(record, "fuzz", &printed, &error)) std::abort();
        if (!levelsource::CompileLevelSource(printed, "printed.lvl", &again, &error) ||
            std::memcmp(&record, &again, sizeof record) != 0) {
            std::abort();
        }
    }
    DecodeLevelRecord(data, size, &record);
    std::string printed;
    levelsource::PrintLevelSource(record, "map", &printed, &error);
    return 0;
}
