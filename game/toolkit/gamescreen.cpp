#include "game/toolkit/gamescreen.h"

#include "engine/kscreen.h"

KScreen* gameScreen = nullptr;
void (*frameShownObserver)() = nullptr;

bool QuitRequested() {
    return gameScreen != nullptr && gameScreen->IsQuitRequested();
}

void FlipScreen() {
    if (gameScreen == nullptr) return;
    gameScreen->Flip();
    if (frameShownObserver != nullptr) frameShownObserver();
}
