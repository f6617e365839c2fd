#include "game/level/levelhash.h"

#include <cstdio>
#include <string>

#include "game/level/levelload.h"
#include "game/level/levelprogress.h"
#include "game/toolkit/fingerprint.h"

namespace {

// No game gets this far; a settings file that claims more levels costs no more.
constexpr int32_t kLevelsRead = 1000;

}  // namespace

uint64_t LevelSetFingerprint() {
    Fingerprint print;
    print.AddValue(levelCount);
    for (int32_t level = 1; level <= levelCount && level <= kLevelsRead; ++level) {
        const std::string path = LevelMapFile(level);
        std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
        const uint8_t present = file != nullptr ? 1 : 0;
        print.AddValue(present);
        if (file == nullptr) continue;
        static unsigned char buffer[kMapFileSize];
        const size_t got = std::fread(buffer, 1, sizeof buffer, file);
        std::fclose(file);
        static LevelRecord record;
        DecodeLevelRecord(buffer, got, &record);
        print.Add(&record, sizeof record);
    }
    return print.Value();
}
