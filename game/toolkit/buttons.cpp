#include "game/toolkit/buttons.h"

#include "engine/kclock.h"
#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "game/toolkit/cursor.h"
#include "game/toolkit/mouselatch.h"

void SetButtonArea(MenuButton& button, int32_t drawX, int32_t drawY, int32_t left, int32_t top,
                   int32_t right, int32_t bottom) {
    button.drawX = drawX;
    button.drawY = drawY;
    button.left = left;
    button.top = top;
    button.right = right;
    button.bottom = bottom;
}

void DrawLitButton(const MenuButton& button) {
    if (button.picture == nullptr) return;
    button.picture->Blit(0, 0, static_cast<int32_t>(button.picture->imageWidth),
                         static_cast<int32_t>(button.picture->imageHeight), button.drawX,
                         button.drawY);
}

ButtonState TestButton(const MenuButton& button) {
    return TestButton(button, true);
}

ButtonState TestButton(const MenuButton& button, bool lit) {
    // The latch stores 16-bit positions; compare like with like.
    const int32_t x = static_cast<int16_t>(KControls::GetMouseX());
    const int32_t y = static_cast<int16_t>(KControls::GetMouseY());
    if (x < button.left || x > button.right || y < button.top || y > button.bottom) {
        return ButtonState::Outside;
    }
    if (lit) DrawLitButton(button);
    UseArrowCursor();
    // Clicked only while the cursor has not moved since the press began, so a press
    // dragged onto a button never clicks it.
    return (x == pressX && y == pressY) ? ButtonState::Clicked : ButtonState::Hover;
}

void HoldDelay(int32_t ms) {
    uint32_t t = KClock::GetMilliseconds();
    for (int32_t i = 0; i < ms; ++i) {
        // The button itself: a tap latched for the next frame is not held.
        if (!KControls::IsMouseButtonHeld()) return;
        while (KClock::GetMilliseconds() - t < 1) {
        }
        t = KClock::GetMilliseconds();
    }
}
