/*
 * Shows an animated closing screen over a fixed background, with its pictures held in file-level
 * pointers that the three functions share. LoadGameOver fills them, RunGameOver draws from them
 * and FreeGameOver deletes them, which the game loop also calls after a failed load.
 */
#include "game/screens/gameover.h"

#include <cstdint>
#include <cstdio>

#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "engine/ksystem.h"
#include "game/level/panel.h"
#include "game/sound/music.h"
#include "game/toolkit/cursor.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/navigation.h"
#include "game/toolkit/pictures.h"
#include "game/toolkit/random.h"

namespace {

constexpr int kFrameCount = 6;
constexpr int32_t kScreenFrames = 4200;
constexpr int32_t kFirstHold = 10;
constexpr int32_t kFrameX = 223;
constexpr int32_t kFrameY = 288;

KGraphic* background = nullptr;
KGraphic* frames[kFrameCount] = {};

// Covers the whole last frame, picture and cursor included; background must not be null, which
// RunGameOver checks first.
void DrawBackground() {
    background->Blit(0, 0, 800, 600, 0, 0);
}

}  // namespace

// A failure leaves the pictures already loaded in place for FreeGameOver.
bool LoadGameOver() {
    if ((background = LoadGamePicture("data/go/gameover.bmp")) == nullptr) return false;
    for (int i = 0; i < kFrameCount; ++i) {
        char path[64];
        // Files count from 1: frames[0] is go1.bmp, frames[5] is go6.bmp.
        std::snprintf(path, sizeof path, "data/go/go%d.bmp", i + 1);
        if ((frames[i] = LoadGamePicture(path)) == nullptr) return false;
    }
    return true;
}

void RunGameOver() {
    if (background == nullptr) return;
    // Offsets 0 to -400 give 41 frames, during which this loop tests no input.
    for (int32_t offset = 0; offset >= -400; offset -= 10) {
        DrawBackground();
        DrawPanel(offset);
        FlipScreen();
    }
    PlayMusicFile(ResolveAppPath("data/audio/gov.ogg"));
    // A button still held from play must not end the screen at once.
    WaitMouseRelease();
    Navigation nav;
    nav.Reset();
    KControls::HideMouseCursor();

    int32_t frameNumber = 0;
    int32_t holdCounter = 0;
    int32_t hold = kFirstHold;
    int16_t pictureIndex = 0;
    while (frameNumber < kScreenFrames) {
        // A click, or Return, Space or Escape, still shows this frame, then ends the screen.
        nav.Update();
        if (PollMouseButton() || ContinuePressed(nav)) frameNumber = kScreenFrames;
        DrawBackground();
        ++holdCounter;
        // The first picture stays 10 frames and changes on the 11th; later holds of 4 to 9 keep a
        // picture for 5 to 10 frames, longer if the same one is drawn again.
        if (holdCounter > hold) {
            pictureIndex = static_cast<int16_t>(NextRandom() % kFrameCount);
            hold = NextRandom() % 6 + 4;
            holdCounter = 0;
        }
        KGraphic* frame = frames[pictureIndex];
        if (frame != nullptr) {
            frame->Blit(0, 0, static_cast<int32_t>(frame->imageWidth),
                        static_cast<int32_t>(frame->imageHeight), kFrameX, kFrameY);
        }
        DrawCursor();
        FlipScreen();
        ++frameNumber;
        gameScreen->PumpMessage();
        if (gameScreen->IsQuitRequested()) break;
    }
}

void FreeGameOver() {
    DeletePicture(background);
    for (KGraphic*& frame : frames) DeletePicture(frame);
}
