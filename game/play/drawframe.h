// Drawing one frame of play: island, scenery, bat, balls, bricks, fruit, items,
// explosions, the panel monkey and the numbers of the head-up display.
#pragma once

// Paints the whole frame into the back buffer. Advances the panel monkey and the
// shells' animations, which step only when drawn.
void DrawFrame();
