/*
 * Builds the starting world that gameplay tests share and records the sound cues they cause.
 * ResetWorld rebuilds the global state and hooks RecordCue to the cue observer, so it has to run
 * before a test counts cues. InstallPictures and RemovePictures point the game's picture globals
 * at one shared set or at nothing.
 */
#include "playfixture.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/kgraphic.h"
#include "game/play/balls.h"
#include "game/play/gamepictures.h"
#include "game/play/playsound.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/random.h"
#include "platform/headless/headless.h"

namespace {

std::vector<SoundCue> cues;

void RecordCue(SoundCue cue) {
    cues.push_back(cue);
}

KGraphic* SizedPicture(float width, float height) {
    auto* picture = new KGraphic();
    picture->imageWidth = width;
    picture->imageHeight = height;
    return picture;
}

struct TestPictures {
    KGraphic* ball = SizedPicture(80, 20);
    KGraphic* evil = SizedPicture(108, 26);
    KGraphic* explosion = SizedPicture(128, 96);
    KGraphic* gun = SizedPicture(224, 160);
    // Five frames side by side in a sheet: 290 / 5 = 58, 320 / 5 = 64, 370 / 5 = 74.
    KGraphic* bats[4] = {SizedPicture(290, 208), SizedPicture(320, 208), SizedPicture(370, 208),
                         SizedPicture(320, 208)};
};

// Built on first use and kept to the end of the run, so RemovePictures can drop its pointers
// without freeing a picture.
TestPictures& Pictures() {
    static TestPictures pictures;
    return pictures;
}

}  // namespace

void ResetWorld() {
    // Clears padding as well, which a comparison of two runs byte by byte depends on; the
    // constructor then sets up the members.
    std::memset(static_cast<void*>(&gameState), 0, sizeof(gameState));
    new (&gameState) GameState();
    RandomSeed() = 1;
    plat::headless::Reset();
    pressX = -1;
    pressY = -1;
    gamepadFlag = 0;
    cues.clear();
    gameplayCueObserver = RecordCue;
}

void InstallPictures() {
    TestPictures& p = Pictures();
    ballPicture = p.ball;
    evilBallPicture = p.evil;
    explosionPicture = p.explosion;
    gunShotSheet = p.gun;
    for (int i = 0; i < 4; ++i) batSheets[i] = p.bats[i];
}

void RemovePictures() {
    ballPicture = nullptr;
    evilBallPicture = nullptr;
    explosionPicture = nullptr;
    gunShotSheet = nullptr;
    for (KGraphic*& sheet : batSheets) sheet = nullptr;
}

const std::vector<SoundCue>& PlayedCues() {
    return cues;
}

int CountCue(SoundCue cue) {
    return static_cast<int>(std::count(cues.begin(), cues.end(), cue));
}

void ClearCues() {
    cues.clear();
}

Brick MakeBrick(float x, float y, float right, float bottom, int16_t strength, int16_t item) {
    Brick b{};
    b.x = x;
    b.y = y;
    b.right = right;
    b.bottom = bottom;
    // Half sizes follow from the box: 300 to 360 gives 30.
    b.halfWidth = (right - x) / 2;
    b.halfHeight = (bottom - y) / 2;
    b.alive = 1;
    b.present = 1;
    b.strength = strength;
    b.item = item;
    return b;
}

Ball& PlaceBall(int slot, float x, float y, float vx, float vy, BallKind kind) {
    InitBall(slot, x, y, vx, vy, kind);
    return gameState.balls[slot];
}
