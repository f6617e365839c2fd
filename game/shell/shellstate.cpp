/*
 * Defines the shell's shared variables and puts null checks around two KScreen calls, so that both
 * can be used while no screen exists.
 */
#include "game/shell/shellstate.h"

#include "engine/kscreen.h"

KScreen* gameScreen = nullptr;
int32_t selectedLevel = 1;
int32_t levelCount = 0;
int32_t unlockedLevel = 1;
uint8_t windowedFlag = 1;

bool QuitRequested() {
    return gameScreen != nullptr && gameScreen->IsQuitRequested();
}

void FlipScreen() {
    if (gameScreen != nullptr) gameScreen->Flip();
}
