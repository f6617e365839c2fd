#include "game/toolkit/gamescreen.h"

#include "engine/kscreen.h"

KScreen* gameScreen = nullptr;

bool QuitRequested() {
    return gameScreen != nullptr && gameScreen->IsQuitRequested();
}

void FlipScreen() {
    if (gameScreen != nullptr) gameScreen->Flip();
}
