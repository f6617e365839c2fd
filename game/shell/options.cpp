#include "game/shell/options.h"

#include <cstdint>

#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "game/level/levelprogress.h"
#include "game/screens/highscorescreen.h"
#include "game/screens/highscoretable.h"
#include "game/sound/music.h"
#include "game/sound/volumes.h"
#include "game/toolkit/buttons.h"
#include "game/toolkit/cursor.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/pictures.h"

namespace {

// Bar width by volume step; the step from 5 to 6 is wider than the others.
constexpr int32_t kBarWidths[10] = {0, 10, 20, 30, 40, 50, 64, 74, 84, 94};

constexpr int32_t kMusicBarY = 159;
constexpr int32_t kEffectsBarY = 221;
constexpr int32_t kBarX = 518;
constexpr int32_t kArrowRepeatMs = 120;

struct OptionsPictures {
    KGraphic* background = nullptr;
    MenuButton back;
    MenuButton musicDown;
    MenuButton musicUp;
    MenuButton effectsDown;
    MenuButton effectsUp;
    KGraphic* bar = nullptr;
    MenuButton reset;
};

bool LoadOptionsPictures(OptionsPictures& p) {
    if ((p.background = LoadLocalizedPicture("menu/optionsoff.bmp")) == nullptr) return false;
    if ((p.back.picture = LoadLocalizedPicture("menu/backon.bmp")) == nullptr) return false;
    if ((p.musicDown.picture = LoadGamePicture("data/sprites/vlefton.bmp")) == nullptr) {
        return false;
    }
    if ((p.musicUp.picture = LoadGamePicture("data/sprites/vrighton.bmp")) == nullptr) {
        return false;
    }
    if ((p.effectsDown.picture = LoadGamePicture("data/sprites/sleft.bmp")) == nullptr) {
        return false;
    }
    if ((p.effectsUp.picture = LoadGamePicture("data/sprites/sright.bmp")) == nullptr) {
        return false;
    }
    if ((p.bar = LoadGamePicture("data/sprites/progress.bmp")) == nullptr) return false;
    if ((p.reset.picture = LoadLocalizedPicture("menu/resetscore.bmp")) == nullptr) return false;
    SetButtonArea(p.back, 350, 484, 352, 490, 440, 525);
    SetButtonArea(p.musicDown, 484, 166, 484, 167, 504, 188);
    SetButtonArea(p.musicUp, 621, 166, 621, 167, 640, 190);
    SetButtonArea(p.effectsDown, 483, 227, 484, 228, 504, 251);
    SetButtonArea(p.effectsUp, 622, 228, 622, 228, 640, 251);
    SetButtonArea(p.reset, 479, 366, 478, 366, 620, 390);
    return true;
}

void FreeOptionsPictures(OptionsPictures& p) {
    DeletePicture(p.reset.picture);
    DeletePicture(p.background);
    DeletePicture(p.back.picture);
    DeletePicture(p.musicDown.picture);
    DeletePicture(p.musicUp.picture);
    DeletePicture(p.effectsDown.picture);
    DeletePicture(p.effectsUp.picture);
    DeletePicture(p.bar);
}

// One step of an arrow while it is held inside, then the repeat wait.
void StepWhileHeld(const MenuButton& arrow, bool down, int32_t& volume, int32_t delta) {
    if (TestButton(arrow) == ButtonState::Outside || !down) return;
    volume += delta;
    if (volume >= 9) volume = 9;
    if (volume <= 0) volume = 0;
    HoldDelay(kArrowRepeatMs);
}

int32_t BarWidth(int32_t step) {
    return kBarWidths[step < 0 ? 0 : (step > 9 ? 9 : step)];
}

void DrawBar(KGraphic* bar, int32_t step, int32_t y) {
    bar->BlitTransparent(0, 0, BarWidth(step), static_cast<int32_t>(bar->imageHeight), kBarX, y);
}

}  // namespace

bool RunOptionsScreen() {
    OptionsPictures p;
    if (!LoadOptionsPictures(p)) {
        FreeOptionsPictures(p);
        return false;
    }
    WaitMouseRelease();
    for (;;) {
        bool down = PollMouseButton();
        p.background->Blit(0, 0, 800, 600, 0, 0);
        if (KControls::IsKeyDown(K_H)) {
            RunHighScoreScreen(-1);
            // The press that left the table (its Back lies over ours) is the table's.
            IgnoreHeldPress();
            down = false;
        }
        if (TestButton(p.back) == ButtonState::Clicked && down) break;
        StepWhileHeld(p.musicUp, down, musicVolume, +1);
        StepWhileHeld(p.musicDown, down, musicVolume, -1);
        StepWhileHeld(p.effectsUp, down, effectsVolume, +1);
        StepWhileHeld(p.effectsDown, down, effectsVolume, -1);
        // Held, Reset clears again in every frame; the files end up the same.
        if (TestButton(p.reset) != ButtonState::Outside && down) {
            ResetHighScores();
            SaveHighScores();
            ResetUnlockedLevel();
        }
        if (musicVolume > 9) musicVolume = 9;
        if (effectsVolume > 9) effectsVolume = 9;
        SetGameVolumes(musicVolume * 10, effectsVolume * 10);
        DrawBar(p.bar, musicVolume, kMusicBarY);
        DrawBar(p.bar, effectsVolume, kEffectsBarY);
        DrawCursor();
        FlipScreen();
        gameScreen->PumpMessage();
        if (gameScreen->IsQuitRequested()) break;
    }
    FreeOptionsPictures(p);
    SaveVolumes();
    return true;
}
