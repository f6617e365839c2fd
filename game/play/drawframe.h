// Drawing one frame of play: island, scenery, bat, balls, bricks, fruit, items,
// explosions, the panel monkey and the numbers of the head-up display.
#pragma once

#include <cstdint>

// Paints the whole frame into the back buffer. Advances the panel monkey and the
// shells' animations, which step only when drawn.
void DrawFrame();

// Where the panel monkey's animation stands; it runs on from one game to the next.
struct PanelMonkeyFrame {
    int32_t tick = 0;
    int32_t column = 0;  // 0..5
    int32_t row = 0;     // 0..8
};
PanelMonkeyFrame GetPanelMonkeyFrame();
// A frame outside the sheet starts the animation over.
void SetPanelMonkeyFrame(const PanelMonkeyFrame& frame);
