/*
 * Runs the options screen as one loop in which every frame polls the input, repaints the
 * background, applies what was pressed and draws the result over it. The volumes and flags are
 * globals shared with the rest of the game, so a change works at once and there is nothing to
 * cancel. The two kinds of setting are stored differently: a tick is kept as soon as it is
 * toggled, the volumes only once the loop has ended.
 */
#include "game/shell/options.h"

#include <cstdint>

#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "game/level/levelprogress.h"
#include "game/screens/highscorescreen.h"
#include "game/screens/highscoretable.h"
#include "game/shell/preferences.h"
#include "game/sound/music.h"
#include "game/sound/volumes.h"
#include "game/toolkit/buttons.h"
#include "game/toolkit/controlspictures.h"
#include "game/toolkit/cursor.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/keyfocus.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/navigation.h"
#include "game/toolkit/pictures.h"

namespace {

namespace cp = controlspictures;

// The choices in the order of the keys' focus: a volume's row, a tick, a button.
enum OptionsChoice {
    kMusic,
    kEffects,
    kFirstTick,
    // The ticks fill the range from kFirstTick up to here, so a choice minus kFirstTick is the
    // tick's index, and more ticks move kReset and kBack along by themselves.
    kReset = kFirstTick + cp::kTickCount,
    kBack,
    kChoices
};

// Bar width by volume step; the step from 5 to 6 is wider than the others.
constexpr int32_t kBarWidths[10] = {0, 10, 20, 30, 40, 50, 64, 74, 84, 94};

constexpr int32_t kMusicBarY = 159;
constexpr int32_t kEffectsBarY = 221;
constexpr int32_t kBarX = 518;
constexpr int32_t kArrowRepeatMs = 120;

// Nothing is freed by a destructor: whoever fills this must hand it to FreeOptionsPictures on
// every way out.
struct OptionsPictures {
    KGraphic* background = nullptr;
    MenuButton back;
    MenuButton musicDown;
    MenuButton musicUp;
    MenuButton effectsDown;
    MenuButton effectsUp;
    KGraphic* bar = nullptr;
    MenuButton reset;
    KGraphic* tick = nullptr;          // the four frames of a tick box
    MenuButton ticks[cp::kTickCount];  // their hot areas (no picture of their own)
};

// Stops at the first picture that fails and leaves those loaded before it in p for the caller to
// free. The hot areas are set only once all pictures are there.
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
    if ((p.tick = LoadGamePicture(cp::kTickPicture)) == nullptr) return false;
    for (int i = 0; i < cp::kTickCount; ++i) {
        // The area runs from kTickRim above the box to the last row of the rim below it, hence the
        // - 1.
        const int y = cp::kTickRowY[i];
        SetButtonArea(p.ticks[i], 0, 0, cp::kTickX - cp::kTickRim, y - cp::kTickRim,
                      cp::kTickHotRight, y + cp::kTickSize + cp::kTickRim - 1);
    }
    SetButtonArea(p.back, 350, 484, 352, 490, 440, 525);
    SetButtonArea(p.musicDown, 484, 166, 484, 167, 504, 188);
    SetButtonArea(p.musicUp, 621, 166, 621, 167, 640, 190);
    SetButtonArea(p.effectsDown, 483, 227, 484, 228, 504, 251);
    SetButtonArea(p.effectsUp, 622, 228, 622, 228, 640, 251);
    SetButtonArea(p.reset, 479, 366, 478, 366, 620, 390);
    return true;
}

// Also called after a partial load, when later pictures are still null, so DeletePicture has to
// accept null.
void FreeOptionsPictures(OptionsPictures& p) {
    DeletePicture(p.tick);
    DeletePicture(p.reset.picture);
    DeletePicture(p.background);
    DeletePicture(p.back.picture);
    DeletePicture(p.musicDown.picture);
    DeletePicture(p.musicUp.picture);
    DeletePicture(p.effectsDown.picture);
    DeletePicture(p.effectsUp.picture);
    DeletePicture(p.bar);
}

// Keeps the volume in 0..9: 9 + 1 gives 10 and falls back to 9, 0 - 1 gives -1 and returns to 0.
void StepVolume(int32_t& volume, int32_t delta) {
    volume += delta;
    if (volume >= 9) volume = 9;
    if (volume <= 0) volume = 0;
}

// One step of an arrow while it is held inside, then the repeat wait.
void StepWhileHeld(const MenuButton& arrow, bool down, bool lit, int32_t& volume, int32_t delta) {
    // The arrow is tested before down is looked at, so TestButton gets its call, with lit, in
    // frames without a press too.
    if (TestButton(arrow, lit) == ButtonState::Outside || !down) return;
    StepVolume(volume, delta);
    HoldDelay(kArrowRepeatMs);
}

// Whether a tick is ticked: the player's choices as they stand.
bool Ticked(int tick) {
    switch (tick) {
        case 0:
            return windowedFlag == 0;
        // Only exactly 1 counts as on, as at start-up: a stored 2 shows an empty box, and Toggle
        // then turns the gamepad on.
        case 1:
            return gamepadFlag == 1;
        default:
            return welcomeFlag != 0;
    }
}

// A tick changed: at once, and kept in its file.
void Toggle(int tick) {
    // Each case asks for the opposite of what Ticked reports, so the two switches must keep the
    // same order and the same tests.
    switch (tick) {
        case 0:
            // windowedFlag is not written here; RememberDisplayMode, which OpenGame installs as
            // the screen's mode switch handler, sets and stores it.
            gameScreen->SetWindowed(windowedFlag == 0);
            break;
        case 1:
            RememberGamepadChoice(gamepadFlag != 1);
            break;
        default:
            RememberWelcomeChoice(welcomeFlag == 0);
            break;
    }
}

void DrawTick(const OptionsPictures& p, int tick, bool lit) {
    // Frames lie side by side: 0 empty, 1 ticked, 2 empty and lit, 3 ticked and lit. Frame 3 is
    // cut from 3 * kTickFrame to 4 * kTickFrame.
    const int frame = (Ticked(tick) ? 1 : 0) + (lit ? 2 : 0);
    p.tick->BlitTransparent(frame * cp::kTickFrame, 0, (frame + 1) * cp::kTickFrame, cp::kTickFrame,
                            cp::kTickX - cp::kTickRim, cp::kTickRowY[tick] - cp::kTickRim);
}

// The lit pictures of a choice the keys' focus is on.
void DrawFocus(const OptionsPictures& p, int choice) {
    switch (choice) {
        case kMusic:
            DrawLitButton(p.musicDown);
            DrawLitButton(p.musicUp);
            break;
        case kEffects:
            DrawLitButton(p.effectsDown);
            DrawLitButton(p.effectsUp);
            break;
        case kReset:
            DrawLitButton(p.reset);
            break;
        case kBack:
            DrawLitButton(p.back);
            break;
        // The ticks end up here; DrawTick lights them, since their lit look depends on whether
        // they are ticked.
        default:
            break;
    }
}

int32_t BarWidth(int32_t step) {
    // A step outside the table takes the nearest end: -1 gives 0, 6 gives 64, 12 gives 94.
    return kBarWidths[step < 0 ? 0 : (step > 9 ? 9 : step)];
}

void DrawBar(KGraphic* bar, int32_t step, int32_t y) {
    // The bar is cut off at the width, not scaled.
    bar->BlitTransparent(0, 0, BarWidth(step), static_cast<int32_t>(bar->imageHeight), kBarX, y);
}

}  // namespace

bool RunOptionsScreen() {
    OptionsPictures p;
    if (!LoadOptionsPictures(p)) {
        FreeOptionsPictures(p);
        return false;
    }
    // Otherwise the press that opened this screen could still be down in the first frame and work
    // a button here.
    WaitMouseRelease();
    Navigation nav;
    nav.Reset();
    KeyFocus focus(kChoices, kMusic);
    // A click ticks a box once, in the frame its press begins.
    bool pressSpent = false;
    for (;;) {
        bool down = PollMouseButton();
        nav.Update();
        focus.Update(nav);
        p.background->Blit(0, 0, 800, 600, 0, 0);
        if (KControls::IsKeyDown(K_H)) {
            RunHighScoreScreen(-1);
            // The press that left the table (its Back lies over ours) is the table's.
            IgnoreHeldPress();
            nav.Reset();
            down = false;
        }
        const bool lights = focus.PointerLights();
        // -1 matches no choice, because the choices start at 0. Choosing a volume row has no
        // effect, as no test below asks for it.
        const int chosen = nav.Pressed(Nav::Choose) ? focus.Choice() : -1;
        if (focus.Shown()) DrawFocus(p, focus.Choice());
        // Escape, or the pad's B, is Back.
        if ((TestButton(p.back, lights) == ButtonState::Clicked && down) || chosen == kBack ||
            nav.Pressed(Nav::Back)) {
            break;
        }
        StepWhileHeld(p.musicUp, down, lights, musicVolume, +1);
        StepWhileHeld(p.musicDown, down, lights, musicVolume, -1);
        StepWhileHeld(p.effectsUp, down, lights, effectsVolume, +1);
        StepWhileHeld(p.effectsDown, down, lights, effectsVolume, -1);
        // Left and Right step the volume of the row the focus is on.
        if (focus.Choice() == kMusic || focus.Choice() == kEffects) {
            // A reference to the global itself, so the steps below change the real volume.
            int32_t& volume = focus.Choice() == kMusic ? musicVolume : effectsVolume;
            if (nav.Repeated(Nav::Left)) StepVolume(volume, -1);
            if (nav.Repeated(Nav::Right)) StepVolume(volume, +1);
        }
        // Held, Reset clears again in every frame; the files end up the same. Return
        // clears once.
        if ((TestButton(p.reset, lights) != ButtonState::Outside && down) || chosen == kReset) {
            ResetHighScores();
            // Must follow the reset, or the file would keep the old table.
            SaveHighScores();
            ResetUnlockedLevel();
        }
        // Only letting go rearms the boxes: a press held for ten frames toggles once, and sliding
        // it on to another box toggles nothing more.
        if (!down) pressSpent = false;
        for (int tick = 0; tick < cp::kTickCount; ++tick) {
            // Tested without lighting, since the lit frame comes from DrawTick.
            const ButtonState state = TestButton(p.ticks[tick], false);
            const bool clicked = state == ButtonState::Clicked && down && !pressSpent;
            if (clicked) pressSpent = true;
            // Toggled before it is drawn, so this frame already shows the new state.
            if (clicked || chosen == kFirstTick + tick) Toggle(tick);
            const bool focused = focus.Shown() && focus.Choice() == kFirstTick + tick;
            DrawTick(p, tick, focused || (lights && state != ButtonState::Outside));
        }
        if (musicVolume > 9) musicVolume = 9;
        if (effectsVolume > 9) effectsVolume = 9;
        // Steps become tens, so the top step 9 sends 90. Without a current track the call does
        // nothing, for the effects too.
        SetGameVolumes(musicVolume * 10, effectsVolume * 10);
        DrawBar(p.bar, musicVolume, kMusicBarY);
        DrawBar(p.bar, effectsVolume, kEffectsBarY);
        // Drawn last so that it lies over everything else.
        DrawCursor();
        FlipScreen();
        gameScreen->PumpMessage();
        // Closing the window leaves by the same path as Back, so the volumes are still saved.
        if (gameScreen->IsQuitRequested()) break;
    }
    FreeOptionsPictures(p);
    SaveVolumes();
    return true;
}
