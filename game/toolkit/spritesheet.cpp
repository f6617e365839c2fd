/*
 * Defines the shared sheet pointer, null until other code sets it.
 */
#include "game/toolkit/spritesheet.h"

KGraphic* spriteSheet = nullptr;
