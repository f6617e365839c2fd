// A map file of any bytes, read as level loading reads it: the record, the bricks
// validated and raised for play, and the names checked before they become paths.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/level/levelloadpaths.h"
#include "game/level/levelmap.h"
#include "game/play/frame.h"
#include "game/play/gamestate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static LevelRecord record;
    DecodeLevelRecord(data, size, &record);
    std::memcpy(gameState.bricks, record.bricks, sizeof gameState.bricks);
    ValidateBricks(gameState.bricks, kBrickCount);
    ResetBricks();
    for (const auto* name :
         {&record.islandName, &record.brickSheetName, &record.musicName, &record.grassName}) {
        const std::string text = MapName(*name);
        if (text.size() > sizeof *name) std::abort();
        if (!IsSafeDataName(text)) continue;
        // A name taken as safe stays inside its folder, whichever separators it uses.
        std::string slashes = text;
        for (char& c : slashes) {
            if (c == '\\') c = '/';
        }
        const std::string joined =
            (std::filesystem::path("/base") / slashes).lexically_normal().string();
        if (joined.rfind("/base/", 0) != 0) std::abort();
    }
    return 0;
}
