#include "game/screens/gamepanel.h"

#include <cstdint>
#include <new>

#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "game/level/levelload.h"
#include "game/shell/preferences.h"
#include "game/shell/shellstate.h"
#include "game/sound/music.h"

void CloseGamePanel() {
    const int32_t volume = musicVolume * 10;
    float level = static_cast<float>(volume);
    // Silent by the fortieth of the 41 frames.
    const float step = static_cast<float>(volume) / 40.0f;
    KGraphic* still = new (std::nothrow) KGraphic();
    if (still != nullptr) still->GrabBackBuffer();
    for (int32_t offset = -400; offset <= 0; offset += 10) {
        level -= step;
        if (level <= 0.0f) level = 0.0f;
        if (still != nullptr) {
            // The grab leaves imageWidth/imageHeight at 0, so the whole still is -1, -1.
            still->Blit(0, 0, -1, -1, 0, 0);
        }
        DrawPanel(offset);
        gameScreen->Flip();
        SetGameVolumes(static_cast<int>(level), -1);
    }
    delete still;
    SetGameVolumes(volume, -1);
}
