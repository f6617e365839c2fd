// The transition panel ("bpanel.bmp"): two halves that slide shut over the last frame
// and open over the next, at a change of level and at the end of a game.
#pragma once

#include <cstdint>

class KGraphic;

// Loaded with the game sprites; null until then.
extern KGraphic* panel;

// Loads "bpanel.bmp" into panel; false when no picture object results.
bool LoadPanel();
// Deletes the panel (the game loop does, once a game has ended).
void FreePanel();

// Both halves of the panel: the upper with its top at y = offset, the lower with
// its top at 300 - offset. -300 is fully open, 0 closed.
void DrawPanel(int32_t offset);
// Closes the panel over a still of the last frame: offsets fromOffset, +10, ... 0, one
// flipped frame each; afterFlip (when given) runs after every flip.
void ClosePanelOverStill(int32_t fromOffset, void (*afterFlip)(void* context) = nullptr,
                         void* context = nullptr);
