// Power-up items, their effects and the plate that shows which one was caught.
#pragma once

#include <cstdint>

constexpr int kPowerUpKindCount = 24;

// Brick slot breaks with power-up kind: drops an item, acts at once or picks a kind.
void ReleasePowerUp(int brick, int16_t kind);
// The effect of kind, caught or immediate; (x, y) places the extra balls of 10 and 14.
void ApplyPowerUp(int16_t kind, int16_t x, int16_t y);
// Starts kind's plate, or hides the plate for a kind without one.
void ShowBanner(int16_t kind);
// Items fall and are caught; the plate rises, stays and sinks.
void UpdatePowerUpItems();
// Removes all items and the plate; gives every slot a new fall speed.
void ResetPowerUpItems();
// The top-left corner of kind's falling item in the sprite sheet; false for a kind that
// drops no item.
bool PowerUpItemSprite(int16_t kind, int16_t* x, int16_t* y);
