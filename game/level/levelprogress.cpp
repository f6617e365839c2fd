#include "game/level/levelprogress.h"

int32_t selectedLevel = 1;
int32_t levelCount = 0;
int32_t unlockedLevel = 1;
