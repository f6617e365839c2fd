/*
 * Keeps one global picture of the panel and draws it as two halves cut at mid-height, which move
 * in opposite directions as the offset changes. ClosePanelOverStill repeats that drawing over a
 * grab of the back buffer.
 */
#include "game/level/panel.h"

#include <new>

#include "engine/kgraphic.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/pictures.h"

KGraphic* panel = nullptr;

bool LoadPanel() {
    DeletePicture(panel);
    panel = LoadGamePicture("data/levels/islands/bpanel.bmp");
    return panel != nullptr;
}

void FreePanel() {
    DeletePicture(panel);
}

void DrawPanel(int32_t offset) {
    if (panel == nullptr) return;
    const int32_t w = static_cast<int32_t>(panel->imageWidth);
    const int32_t h = static_cast<int32_t>(panel->imageHeight / 2);
    panel->BlitTransparent(0, 0, w, h, 0, offset);
    panel->BlitTransparent(0, h, w, static_cast<int32_t>(panel->imageHeight), 0, 300 - offset);
}

void ClosePanelOverStill(int32_t fromOffset, void (*afterFlip)(void* context), void* context) {
    KGraphic* still = new (std::nothrow) KGraphic();
    // Without memory for the still the panel closes all the same, just with no backdrop drawn.
    if (still != nullptr) still->GrabBackBuffer();
    // From -300 this makes 31 frames; from -295 the last offset is -5.
    for (int32_t offset = fromOffset; offset <= 0; offset += 10) {
        // The grab leaves imageWidth/imageHeight at 0, so the whole still is -1, -1.
        if (still != nullptr) still->Blit(0, 0, -1, -1, 0, 0);
        DrawPanel(offset);
        FlipScreen();
        if (afterFlip != nullptr) afterFlip(context);
    }
    delete still;
}
