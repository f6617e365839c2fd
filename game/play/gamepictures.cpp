/*
 * Holds the picture pointers and derives frame sizes from them by dividing a sheet's size by its
 * columns or rows. Sizes are worked out anew at each call, so they follow a pointer that is filled
 * or replaced later.
 */
#include "game/play/gamepictures.h"

#include "engine/kgraphic.h"
#include "game/play/truncate.h"

KGraphic* monkeyPicture = nullptr;
KGraphic* ballPicture = nullptr;
KGraphic* evilBallPicture = nullptr;
KGraphic* explosionPicture = nullptr;
KGraphic* winPicture = nullptr;
KGraphic* losePicture = nullptr;
KGraphic* plainBatPicture = nullptr;
KGraphic* gunShotSheet = nullptr;
KGraphic* batSheets[4] = {};
KGraphic* islandPicture = nullptr;
KGraphic* grassOverlay = nullptr;
KGraphic* brickSheets[5] = {};

float PictureWidth(const KGraphic* picture) {
    return picture ? picture->imageWidth : 0.0f;
}

float PictureHeight(const KGraphic* picture) {
    return picture ? picture->imageHeight : 0.0f;
}

KGraphic* BatSheet(BatKind kind) {
    const int index = static_cast<int>(kind);
    return (index >= 0 && index < 4) ? batSheets[index] : nullptr;
}

// Stays a fraction, unlike the gun and explosion frames; callers truncate after multiplying by the
// column.
float BatFrameWidth(BatKind kind) {
    return PictureWidth(BatSheet(kind)) / 5;
}

float BatFrameHeight(BatKind kind) {
    return PictureHeight(BatSheet(kind)) / 13;
}

// A sheet 500 wide gives 500 / 7 = 71.4, so 71.
int32_t GunFrameWidth() {
    return TruncToInt(PictureWidth(gunShotSheet) / 7);
}

int32_t GunFrameHeight() {
    return TruncToInt(PictureHeight(gunShotSheet) / 4);
}

int32_t ExplosionFrameWidth() {
    return TruncToInt(PictureWidth(explosionPicture) / 2);
}

int32_t ExplosionFrameHeight() {
    return TruncToInt(PictureHeight(explosionPicture) / 3);
}
