#include "game/screens/gamepanel.h"

#include <cstdint>

#include "game/level/panel.h"
#include "game/sound/music.h"
#include "game/sound/volumes.h"

namespace {

struct Fade {
    float level;
    float step;
};

// One frame's step of the music fade, after the frame is shown.
void FadeStep(void* context) {
    Fade& fade = *static_cast<Fade*>(context);
    fade.level -= fade.step;
    if (fade.level <= 0.0f) fade.level = 0.0f;
    SetGameVolumes(static_cast<int>(fade.level), -1);
}

}  // namespace

void CloseGamePanel() {
    const int32_t volume = musicVolume * 10;
    // Silent by the fortieth of the 41 frames.
    Fade fade{static_cast<float>(volume), static_cast<float>(volume) / 40.0f};
    ClosePanelOverStill(-400, FadeStep, &fade);
    SetGameVolumes(volume, -1);
}
