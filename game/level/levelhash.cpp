#include "game/level/levelhash.h"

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
        static LevelRecord map;
        const uint8_t present = FindLevelMap(level, &map) ? 1 : 0;
        print.AddValue(present);
        if (present != 0) print.Add(&map, sizeof map);
    }
    return print.Value();
}
