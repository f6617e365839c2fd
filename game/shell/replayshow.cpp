/*
 * Fills the shared globals a replay needs, plays the recording, then frees the sprite sheet.
 */
#include "game/shell/replayshow.h"

#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "game/level/levelprogress.h"
#include "game/screens/replayviewer.h"
#include "game/sound/volumes.h"
#include "game/toolkit/pictures.h"
#include "game/toolkit/settings.h"
#include "game/toolkit/spritesheet.h"

bool ShowReplay(const Recording& recording, ReplayOutcome* outcome) {
    KControls::HideMouseCursor();
    KGraphic::ClearBackBuffer(true);
    spriteSheet = LoadGamePicture("data/sprites/bigplanche.bmp");
    levelCount = GetDataInt("levelcount");
    LoadVolumes();
    // Without the sheet WatchRecording is not called: outcome stays as the caller left it and the
    // result is false.
    const bool played = spriteSheet != nullptr && WatchRecording(recording, outcome);
    DeletePicture(spriteSheet);
    return played;
}
