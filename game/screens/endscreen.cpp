#include "game/screens/endscreen.h"

#include <cstdint>

#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "engine/ksystem.h"
#include "game/sound/music.h"
#include "game/toolkit/cursor.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/inputframes.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/navigation.h"
#include "game/toolkit/pictures.h"

void RunEndScreen() {
    PlayMusicFile(ResolveAppPath("data/audio/monkey4.ogg"));
    KGraphic* picture = LoadLocalizedPicture("end.jpg");
    if (picture == nullptr) return;
    // The press that finished the last level must not skip the picture, nor a key held.
    WaitMouseRelease();
    Navigation nav;
    nav.Reset();
    for (;;) {
        nav.Update();
        // A first-format recording's game took only a click here.
        if (PollMouseButton() || (ContinuePressed(nav) && !FirstFormatInput())) break;
        picture->Blit(0, 0, static_cast<int32_t>(picture->imageWidth),
                      static_cast<int32_t>(picture->imageHeight), 0, 0);
        DrawCursor();
        FlipScreen();
        gameScreen->PumpMessage();
        if (QuitRequested()) break;
    }
    DeletePicture(picture);
}
