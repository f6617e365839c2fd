// A map file of any bytes, read as level loading reads it (the record, the bricks
// validated and raised, the names checked before they become paths) and then played and
// drawn for some frames by the demonstration's bat, as a hostile map would be.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/level/levelloadpaths.h"
#include "game/level/levelmap.h"
#include "game/play/bat.h"
#include "game/play/bricks.h"
#include "game/play/drawframe.h"
#include "game/play/frame.h"
#include "game/play/gamestate.h"
#include "game/toolkit/random.h"
#include "tests/fuzz/playfield.h"

namespace {

constexpr int kFrames = 600;

// A name taken as safe stays inside its folder, whichever separators it uses.
void CheckName(const char (&field)[kMapNameSize]) {
    const std::string text = MapName(field);
    if (text.size() > kMapNameSize) std::abort();
    if (!IsSafeDataName(text)) return;
    std::string slashes = text;
    for (char& c : slashes) {
        if (c == '\\') c = '/';
    }
    const std::string joined =
        (std::filesystem::path("/base") / slashes).lexically_normal().string();
    if (joined.rfind("/base/", 0) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (fuzz::InstallPlayPictures(), true);
    (void)installed;
    static LevelRecord record;
    DecodeLevelRecord(data, size, &record);
    for (const auto* name :
         {&record.islandName, &record.brickSheetName, &record.musicName, &record.grassName}) {
        CheckName(*name);
    }

    RandomSeed() = 1;
    fuzz::FreshGameState(true);
    fuzz::PlayLevelMap(record);
    gameState.lives = 1000;
    for (int frame = 0; frame < kFrames && !IsLevelComplete(); ++frame) {
        if (AreAllBallsLost()) ResetPlayfield(false);
        if (gameState.batKind == BatKind::Gun && frame % 7 == 0) PullGunTrigger();
        UpdateFrame();
        DrawFrame();
        ResolveBallBrickCollisions();
    }
    return 0;
}
