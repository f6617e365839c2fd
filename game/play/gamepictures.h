// The pictures gameplay reads and the playfield draws, held beside GameState.
// Each is null until its loader fills it (game sprites, bat sprites, level graphics,
// and the menu's sprite sheet, which spritesheet.h holds); gameplay only reads their
// sizes, and a null picture gives sizes of 0 and draws nothing.
#pragma once

#include <cstdint>

#include "game/play/gamestate.h"
#include "game/toolkit/spritesheet.h"

class KGraphic;

// Game sprites ("singeA.bmp", "balle.bmp", "evilball.bmp", "explosion.bmp").
extern KGraphic* monkeyPicture;
extern KGraphic* ballPicture;
extern KGraphic* evilBallPicture;
extern KGraphic* explosionPicture;

// Bat sprites ("win.bmp", "lose.bmp", "batteur.bmp", "gunshoot.bmp").
extern KGraphic* winPicture;
extern KGraphic* losePicture;
extern KGraphic* plainBatPicture;
extern KGraphic* gunShotSheet;
// The four bat sheets, indexed by BatKind: "batteS.bmp", "batteM.bmp", "batteL.bmp",
// "gunbat.bmp"; 5 columns x 13 rows of frames each.
extern KGraphic* batSheets[4];

// Level graphics: the island, the grass overlay ("herbe.bmp") and the five brick
// sheets ("planche1.bmp" .. "planche5.bmp"; sheet n + 1 shows damage n).
extern KGraphic* islandPicture;
extern KGraphic* grassOverlay;
extern KGraphic* brickSheets[5];

// Sizes read from the pictures; 0 when a picture is missing.
float PictureWidth(const KGraphic* picture);
float PictureHeight(const KGraphic* picture);
// Bat sheet of a kind; null for a kind outside Small..Gun.
KGraphic* BatSheet(BatKind kind);
// One frame of a bat sheet: its width / 5 and height / 13.
float BatFrameWidth(BatKind kind);
float BatFrameHeight(BatKind kind);
// One frame of the gun-shot sheet (7 x 4 frames), truncated.
int32_t GunFrameWidth();
int32_t GunFrameHeight();
// One frame of the explosion picture (2 x 3 frames), truncated.
int32_t ExplosionFrameWidth();
int32_t ExplosionFrameHeight();
