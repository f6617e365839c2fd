#include "game/screens/pausescreen.h"

#include <cstddef>
#include <cstdint>

#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "game/toolkit/controlspictures.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/pictures.h"

namespace {

namespace cp = controlspictures;

// What the pause shows: the frame it stopped on, that frame dimmed under the sign, and
// the sign; made for each pause (a pause is not a frame of play).
struct PausePictures {
    KGraphic* still = nullptr;
    KGraphic* dimmed = nullptr;
    KGraphic* sign = nullptr;
};
PausePictures pause;

void FreePausePictures() {
    DeletePicture(pause.still);
    DeletePicture(pause.dimmed);
    DeletePicture(pause.sign);
}

// The frame now in the back buffer, kept, and shown dimmed with the sign over it (the one
// that names the pad's buttons when the pad is in use).
void ShowPauseSign() {
    pause.still = new KGraphic();
    pause.dimmed = new KGraphic();
    pause.sign = LoadGamePicture(cp::kPausePicture);
    pause.still->GrabBackBuffer();
    pause.dimmed->GrabBackBuffer();
    pause.dimmed->EditPixels([](uint16_t* pixels) {
        const size_t count = static_cast<size_t>(pause.dimmed->GetSurfaceWidth()) *
                             static_cast<size_t>(pause.dimmed->GetSurfaceHeight());
        // Half of each 5-6-5 channel.
        for (size_t i = 0; i < count; ++i) pixels[i] = (pixels[i] >> 1) & 0x7BEF;
    });
    pause.dimmed->Blit(0, 0, -1, -1, 0, 0);
    if (pause.sign != nullptr) {
        const int32_t top = gamepadFlag == 1 ? cp::kSignHeight : 0;
        const int32_t height = gamepadFlag == 1 ? cp::kSignHeight + 24 : cp::kSignHeight;
        pause.sign->BlitTransparent(0, top, cp::kSignWidth, top + height, cp::kSignX, cp::kSignY);
    }
}

// The frame as it was before the pause: nothing of the sign stays.
void HidePauseSign() {
    pause.still->Blit(0, 0, -1, -1, 0, 0);
    FreePausePictures();
}

bool Closed() {
    return gameScreen->IsQuitRequested();
}

}  // namespace

void HoldInPause(bool cameBack) {
    if (gameScreen == nullptr) return;
    ShowPauseSign();
    KControls::ShowMouseCursor();
    // The game stands still in the background, and every wait also ends at a quit
    // request, so a closed window never hangs here.
    const bool held = gameScreen->HoldsInBackground();
    gameScreen->SetHoldInBackground(true);
    // The press that paused is let go first; then P or Start goes on, Escape or Back
    // ends the game (each once pressed).
    const uint32_t padNow = KControls::GetGamepadButtons(0);
    bool pHeld = !cameBack || KControls::IsKeyHeld(K_P);
    bool startHeld = !cameBack || (padNow & kPadStart) != 0;
    bool clickHeld = cameBack && KControls::IsMouseButtonHeld();
    bool escapeHeld = KControls::IsKeyHeld(K_ESCAPE);
    bool backHeld = !cameBack || (padNow & kPadBack) != 0;
    auto goesOn = [cameBack] {
        return KControls::IsKeyHeld(K_P) || (KControls::GetGamepadButtons(0) & kPadStart) != 0 ||
               (cameBack && KControls::IsMouseButtonHeld());
    };
    while (!Closed()) {
        gameScreen->Flip();
        const uint32_t pad = KControls::GetGamepadButtons(0);
        const bool p = KControls::IsKeyDown(K_P);
        const bool start = (pad & kPadStart) != 0;
        const bool click = cameBack && KControls::IsMouseButtonDown();
        const bool escape = KControls::IsKeyDown(K_ESCAPE);
        const bool back = (pad & kPadBack) != 0;
        if ((escape && !escapeHeld) || (back && !backHeld)) break;
        if ((p && !pHeld) || (start && !startHeld) || (click && !clickHeld)) {
            // The key that goes on is let go before play does.
            while (goesOn() && !Closed()) gameScreen->Flip();
            break;
        }
        pHeld = p;
        startHeld = start;
        clickHeld = click;
        escapeHeld = escape;
        backHeld = back;
    }
    KControls::HideMouseCursor();
    HidePauseSign();
    gameScreen->SetHoldInBackground(held);
}
