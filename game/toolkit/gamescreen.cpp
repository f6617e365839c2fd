/*
 * Joins the screen to the input frames, which may override its quit and focus answers and advance
 * with each flip.
 */
#include "game/toolkit/gamescreen.h"

#include "engine/kscreen.h"
#include "game/toolkit/inputframes.h"

KScreen* gameScreen = nullptr;
void (*frameShownObserver)() = nullptr;

bool QuitRequested() {
    return InputFrameQuit(gameScreen != nullptr && gameScreen->IsQuitRequested());
}

bool WindowInBackground() {
    return InputFrameBackground(gameScreen != nullptr && !gameScreen->IsInFront());
}

void FlipScreen() {
    if (gameScreen == nullptr) return;
    const bool shown = PresentsInputFrame();
    if (shown) {
        DrawOverInputFrame();
        gameScreen->Flip();
    }
    // Runs for unpresented frames too, or the source would stall; the observer below already sees
    // the next frame's input.
    NextInputFrameAfterFlip();
    if (shown && frameShownObserver != nullptr) frameShownObserver();
}
