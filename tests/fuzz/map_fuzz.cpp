// A map file of any bytes, read as level loading reads it (the record, the bricks
// validated and raised, the names checked before they become paths) and then played and
// drawn for some frames by the demonstration's bat, as a hostile map would be.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "engine/kgraphic.h"
#include "game/level/levelloadpaths.h"
#include "game/level/levelmap.h"
#include "game/play/bat.h"
#include "game/play/bricks.h"
#include "game/play/drawframe.h"
#include "game/play/frame.h"
#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/toolkit/random.h"

namespace {

constexpr int kFrames = 600;

// Pictures of the game's sizes without pixels: play reads only their sizes, and drawing
// clips them against a back buffer of the screen's size.
KGraphic* Sized(float width, float height) {
    auto* picture = new KGraphic();
    picture->imageWidth = width;
    picture->imageHeight = height;
    return picture;
}

void InstallPictures() {
    KGraphic::SetScreenSize(800, 600, 16);
    auto* screen = new KGraphic();
    screen->CreateSurface(800, 600, 16);
    KGraphic::SetBackBuffer(screen);
    ballPicture = Sized(80, 20);
    evilBallPicture = Sized(108, 26);
    explosionPicture = Sized(128, 96);
    gunShotSheet = Sized(224, 160);
    const float batWidths[4] = {290, 320, 370, 320};
    for (int i = 0; i < 4; ++i) batSheets[i] = Sized(batWidths[i], 208);
}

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
    static const bool installed = (InstallPictures(), true);
    (void)installed;
    static LevelRecord record;
    DecodeLevelRecord(data, size, &record);
    for (const auto* name :
         {&record.islandName, &record.brickSheetName, &record.musicName, &record.grassName}) {
        CheckName(*name);
    }

    new (&gameState) GameState();
    RandomSeed() = 1;
    gameState.attractMode = true;
    std::memcpy(gameState.bricks, record.bricks, sizeof gameState.bricks);
    gameState.gravity = record.gravity;
    gameState.maxBallSpeed = record.maxBallSpeed;
    gameState.ballSpeedStep = record.ballSpeedStep;
    ValidateBricks(gameState.bricks, kBrickCount);
    ResetBricks();
    for (Brick& brick : gameState.bricks) brick.breakState = 0;
    ResetPlayfield(true);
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
