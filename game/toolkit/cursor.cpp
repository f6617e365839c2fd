/*
 * Draws an animated picture at the mouse in place of the system cursor. InitialiseCursors has to
 * succeed before DrawCursor shows anything. DrawCursor itself advances the animation, so the pace
 * follows the drawn frames and the animation stands still while the mouse is off the game area.
 */
#include "game/toolkit/cursor.h"

#include <cstdint>

#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "game/toolkit/pictures.h"

namespace {

constexpr int32_t kFrameWidth = 21;
constexpr int32_t kFrameHeight = 34;
constexpr int32_t kStripWidth = 5 * kFrameWidth;

KGraphic* cursorPicture = nullptr;
KGraphic* currentCursor = nullptr;
bool systemCursorShown = false;
int32_t frameCounter = 0;
int32_t stepCounter = 0;
int32_t frameX = 0;

}  // namespace

bool InitialiseCursors() {
    cursorPicture = LoadGamePicture("data/general/curseur.bmp");
    if (cursorPicture == nullptr) return false;
    currentCursor = cursorPicture;
    KControls::HideMouseCursor();
    return true;
}

void UseArrowCursor() {
    currentCursor = cursorPicture;
}

void DrawCursor() {
    const int32_t x = static_cast<int16_t>(KControls::GetMouseX());
    const int32_t y = static_cast<int16_t>(KControls::GetMouseY());
    if (currentCursor == nullptr) return;
    if (x < 0 || x > 800 || y < 0 || y > 600) {
        // Off the game area the system cursor takes over; shown once, not per frame.
        if (!systemCursorShown) {
            KControls::ShowMouseCursor();
            systemCursorShown = true;
        }
        return;
    }
    if (systemCursorShown) {
        KControls::HideMouseCursor();
        systemCursorShown = false;
    }
    // The first frame rests for about 200 drawn frames, then the other four flash by
    // for six frames each.
    ++frameCounter;
    // Draws 1 to 205 show the first frame; draw 206 moves frameX to 21, and at draw 230 it would
    // reach 105, so the cycle starts over.
    if (frameCounter > 200) {
        ++stepCounter;
        if (stepCounter > 5) {
            stepCounter = 0;
            frameX += kFrameWidth;
            if (frameX >= kStripWidth) {
                frameX = 0;
                frameCounter = 0;
            }
        }
    }
    currentCursor->BlitTransparent(frameX, 0, frameX + kFrameWidth, kFrameHeight, x, y);
}

void FreeCursors() {
    KControls::ShowMouseCursor();
    DeletePicture(cursorPicture);
    // It pointed to the picture just deleted; null makes DrawCursor return early.
    currentCursor = nullptr;
}

CursorAnimation GetCursorAnimation() {
    return CursorAnimation{frameCounter, stepCounter, frameX};
}

void SetCursorAnimation(const CursorAnimation& animation) {
    // Only the left edge of a frame is accepted: 0, 21, 42, 63 or 84. With 30 or 105 all three
    // counters go back to 0.
    const bool inStrip = animation.frameX >= 0 && animation.frameX < kStripWidth &&
                         animation.frameX % kFrameWidth == 0;
    frameCounter = inStrip ? animation.frameCounter : 0;
    stepCounter = inStrip ? animation.stepCounter : 0;
    frameX = inStrip ? animation.frameX : 0;
}
