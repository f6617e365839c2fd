/*
 * Loads and deletes the sprites held in the game's global picture pointers. Both loaders go
 * through LoadInto, which replaces whatever a pointer held, and stop at the first failure, leaving
 * the earlier pictures for FreeGameSprites to delete. The panel is loaded here but has to be freed
 * separately with FreePanel.
 */
#include "game/level/gamesprites.h"

#include "engine/kgraphic.h"
#include "game/level/panel.h"
#include "game/play/bat.h"
#include "game/play/gamepictures.h"
#include "game/toolkit/pictures.h"

namespace {

// Loads one picture into slot; false when no picture object results.
bool LoadInto(KGraphic*& slot, const char* path) {
    // The old picture goes first, so loading twice does not leak; deleting null does nothing.
    // After a failed load the slot is null and does not point at the deleted picture.
    delete slot;
    slot = LoadGamePicture(path);
    return slot != nullptr;
}

}  // namespace

bool LoadGameSprites() {
    return LoadInto(monkeyPicture, "data/sprites/singeA.bmp") &&
           LoadInto(ballPicture, "data/sprites/balle.bmp") &&
           LoadInto(evilBallPicture, "data/sprites/evilball.bmp") &&
           LoadInto(explosionPicture, "data/sprites/explosion.bmp") && LoadPanel();
}

bool LoadBatSprites() {
    if (!LoadInto(winPicture, "data/sprites/win.bmp") ||
        !LoadInto(losePicture, "data/sprites/lose.bmp") ||
        !LoadInto(plainBatPicture, "data/sprites/batteur.bmp") ||
        !LoadInto(batSheets[0], "data/sprites/batteS.bmp") ||
        !LoadInto(batSheets[1], "data/sprites/batteM.bmp") ||
        !LoadInto(batSheets[2], "data/sprites/batteL.bmp") ||
        !LoadInto(batSheets[3], "data/sprites/gunbat.bmp")) {
        return false;
    }
    // The cell sizes are read from the sheets whenever gameplay needs them.
    InitBatAnimation();
    return LoadInto(gunShotSheet, "data/sprites/gunshoot.bmp");
}

void FreeGameSprites() {
    DeletePicture(winPicture);
    DeletePicture(losePicture);
    DeletePicture(monkeyPicture);
    DeletePicture(explosionPicture);
    // Taken by reference so that DeletePicture gets the array's own pointers and not copies.
    for (KGraphic*& sheet : batSheets) DeletePicture(sheet);
    DeletePicture(plainBatPicture);
    DeletePicture(ballPicture);
    DeletePicture(evilBallPicture);
    DeletePicture(gunShotSheet);
}
