/*
 * Sets up play without the game's own loading: the pictures once per process, then for each input
 * a fresh state with a map on top. FreshGameState has to come before PlayLevelMap, since it wipes
 * the bricks and physics the map puts into the shared gameState. The pictures live in globals and
 * are not deleted here.
 */
#include "tests/fuzz/playfield.h"

#include <cstring>
#include <new>

#include "engine/kgraphic.h"
#include "game/play/bat.h"
#include "game/play/bricks.h"
#include "game/play/frame.h"
#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"

namespace fuzz {

namespace {

// Pictures of the game's sizes without pixels: play reads only their sizes.
KGraphic* Sized(float width, float height) {
    auto* picture = new KGraphic();
    picture->imageWidth = width;
    picture->imageHeight = height;
    return picture;
}

}  // namespace

// A second call would allocate a new set and drop the pointers to the first.
void InstallPlayPictures() {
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

void FreshGameState(bool attract) {
    // Constructed again in place, so the global keeps its address while nothing of the last run's
    // state carries over.
    new (&gameState) GameState();
    gameState.attractMode = attract;
}

void PlayLevelMap(const LevelRecord& record) {
    std::memcpy(gameState.bricks, record.bricks, sizeof gameState.bricks);
    gameState.gravity = record.gravity;
    gameState.maxBallSpeed = record.maxBallSpeed;
    gameState.ballSpeedStep = record.ballSpeedStep;
    // The bricks are raw bytes of the map until here, so this comes before anything that works
    // with them.
    ValidateBricks(gameState.bricks, kBrickCount);
    ResetBricks();
    // breakState starts at 0 for every brick, whatever the map's bytes held.
    for (Brick& brick : gameState.bricks) brick.breakState = 0;
    ResetPlayfield(true);
}

}  // namespace fuzz
