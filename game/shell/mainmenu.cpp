#include "game/shell/mainmenu.h"

#include "engine/kclock.h"
#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "engine/ksystem.h"
#include "game/editor/editor.h"
#include "game/level/levelprogress.h"
#include "game/screens/gameloop.h"
#include "game/screens/highscorescreen.h"
#include "game/screens/highscoretable.h"
#include "game/screens/keptgame.h"
#include "game/shell/options.h"
#include "game/shell/trace.h"
#include "game/sound/music.h"
#include "game/sound/volumes.h"
#include "game/toolkit/buttons.h"
#include "game/toolkit/cursor.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/keyfocus.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/navigation.h"
#include "game/toolkit/numbers.h"
#include "game/toolkit/pictures.h"
#include "game/toolkit/settings.h"
#include "game/toolkit/spritesheet.h"

bool attractToggle = false;

namespace {

// Exit codes of the menu loop.
constexpr int16_t kMenuRunning = 0;
// Lies below kQuitClicked, so the loop carries on with this code set.
constexpr int16_t kAfterOptions = 2;
constexpr int16_t kQuitClicked = 3;

// The selection never goes past this many levels, whatever the settings say.
constexpr int32_t kMaxLevel = 209;

// The menu's choices in the order of the keys' focus; Continue only while it shows.
enum MenuChoice { kPlay, kContinue, kOptions, kQuit, kMenuChoices };

struct MainMenu {
    KGraphic* background = nullptr;
    MenuButton play;
    // Beside the level selector while a kept game waits: the plain button and the lit one.
    KGraphic* continuePlain = nullptr;
    MenuButton continueGame;
    MenuButton options;
    MenuButton quit;
    MenuButton levelUp;
    MenuButton levelDown;
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    uint32_t idleStart = 0;
    int16_t lastMouseX = 0;
    int16_t lastMouseY = 0;
    int32_t holdDelay = 500;
    int16_t exitCode = kMenuRunning;
    Navigation nav;
    KeyFocus focus{kMenuChoices, kPlay};
};
MainMenu menu;

void PlayMenuMusic() {
    PlayMusicFile(ResolveAppPath("data/audio/monkey2.ogg"));
}

void DrawBackground() {
    if (menu.background != nullptr) {
        menu.background->Blit(0, 0, -1, -1, menu.backgroundX, menu.backgroundY);
    }
}

void ClampSelectedLevel() {
    // The upper bounds come last, so a missing level count shows 0.
    if (selectedLevel <= 1) selectedLevel = 1;
    // With 50 levels and 12 unlocked, a step up from 12 gives 13 and comes back to 12.
    if (selectedLevel >= levelCount) selectedLevel = levelCount;
    if (selectedLevel >= unlockedLevel) selectedLevel = unlockedLevel;
}

const MenuButton& ChoiceButton(int choice) {
    switch (choice) {
        case kPlay:
            return menu.play;
        case kContinue:
            return menu.continueGame;
        case kOptions:
            return menu.options;
        default:
            return menu.quit;
    }
}

void StepLevel(MenuButton& button, int32_t step, bool down) {
    if (TestButton(button, menu.focus.PointerLights()) == ButtonState::Outside || !down) return;
    selectedLevel += step;
    HoldDelay(menu.holdDelay);
    menu.holdDelay -= 10;
    if (menu.holdDelay <= 4) menu.holdDelay = 4;
}

// Alternates the demonstration and the high-score table. False when the
// demonstration could not load its graphics.
bool RunAttractShow() {
    if (attractToggle) {
        FreeMenuPictures();
        RunHighScoreShow();
        attractToggle = false;
    } else {
        attractToggle = true;
        FreeMenuPictures();
        if (!RunGame(true)) return false;
        PlayMenuMusic();
    }
    LoadMenuPictures();
    // The press that ended the show must not act in the menu.
    IgnoreHeldPress();
    menu.nav.Reset();
    menu.exitCode = kMenuRunning;
    menu.idleStart = KClock::GetMilliseconds();
    return true;
}

bool ContinueShown() {
    return menu.continuePlain != nullptr && menu.continueGame.picture != nullptr;
}

// The kept game, from its button or the C key, and back to the menu as after Play.
// False when the game could not load its graphics, as RunGame.
bool GoOnWithKeptGame() {
    FreeMenuPictures();
    if (!ContinueKeptGame()) return false;
    LoadMenuPictures();
    PlayMenuMusic();
    WaitMouseRelease();
    KControls::WaitKeyUp(K_C);
    menu.nav.Reset();
    menu.exitCode = kMenuRunning;
    menu.idleStart = KClock::GetMilliseconds();
    return true;
}

// The level editor, from the E key or the command line. False when a game played from
// it could not load its graphics, as RunGame.
bool VisitEditor() {
    FreeMenuPictures();
    if (!RunEditor()) return false;
    LoadMenuPictures();
    PlayMenuMusic();
    WaitMouseRelease();
    KControls::WaitKeyUp(K_E);
    menu.nav.Reset();
    menu.idleStart = KClock::GetMilliseconds();
    return true;
}

// The menu's pictures go with it, also when it ends on a failure: the program then
// shuts down and nothing should be left behind.
bool EndMenu(bool result) {
    FreeMenuPictures();
    DeletePicture(spriteSheet);
    return result;
}

}  // namespace

bool LoadMenuPictures() {
    FreeMenuPictures();
    if ((menu.background = LoadLocalizedPicture("menu/menuplayoff.bmp")) == nullptr) return false;
    if ((menu.play.picture = LoadLocalizedPicture("menu/playon.bmp")) == nullptr) return false;
    if ((menu.options.picture = LoadLocalizedPicture("menu/optionson.bmp")) == nullptr) {
        return false;
    }
    if ((menu.quit.picture = LoadLocalizedPicture("menu/quiton.bmp")) == nullptr) return false;
    if ((menu.levelUp.picture = LoadGamePicture("data/sprites/righton.bmp")) == nullptr) {
        return false;
    }
    if ((menu.levelDown.picture = LoadGamePicture("data/sprites/lefton.bmp")) == nullptr) {
        return false;
    }
    SetButtonArea(menu.play, 343, 196, 350, 207, 447, 243);
    SetButtonArea(menu.options, 332, 378, 350, 382, 467, 423);
    SetButtonArea(menu.quit, 332, 459, 350, 468, 477, 513);
    SetButtonArea(menu.levelDown, 348, 306, 348, 306, 388, 336);
    SetButtonArea(menu.levelUp, 427, 306, 427, 306, 457, 336);

    LoadUnlockedLevel();
    selectedLevel = unlockedLevel;
    levelCount = GetDataInt("levelcount");
    // Judged on the levels just counted. Without its pictures the button is left out; C
    // still goes on with the game.
    if (KeptGameWaits()) {
        menu.continuePlain = LoadLocalizedPicture("menu/continueoff.bmp");
        menu.continueGame.picture = LoadLocalizedPicture("menu/continueon.bmp");
        SetButtonArea(menu.continueGame, 462, 302, 466, 307, 547, 334);
    }
    menu.focus.Allow(kContinue, ContinueShown());
    KControls::HideMouseCursor();
    return true;
}

void FreeMenuPictures() {
    DeletePicture(menu.background);
    DeletePicture(menu.play.picture);
    DeletePicture(menu.options.picture);
    DeletePicture(menu.quit.picture);
    DeletePicture(menu.levelUp.picture);
    DeletePicture(menu.levelDown.picture);
    DeletePicture(menu.continuePlain);
    DeletePicture(menu.continueGame.picture);
}

bool RunMainMenu() {
    ResetHighScores();
    highScoreTable.LoadFile(kHighScoreCount);
    KControls::HideMouseCursor();
    Trace("ClearBackBuffer");
    KGraphic::ClearBackBuffer(true);

    delete spriteSheet;
    spriteSheet = LoadGamePicture("data/sprites/bigplanche.bmp");
    if (spriteSheet == nullptr) return false;
    if (!LoadMenuPictures()) return EndMenu(false);
    menu.backgroundX = static_cast<int32_t>((800.0f - menu.background->imageWidth) / 2);
    menu.backgroundY = static_cast<int32_t>((600.0f - menu.background->imageHeight) / 2);
    PlayMenuMusic();
    LoadVolumes();
    if (selectedLevel < 1) selectedLevel = 1;
    if (selectedLevel >= kMaxLevel) selectedLevel = kMaxLevel;
    menu.idleStart = KClock::GetMilliseconds();
    menu.lastMouseX = 0;
    menu.lastMouseY = 0;
    menu.holdDelay = 500;
    menu.exitCode = kMenuRunning;
    if (IsEditorWantedAtStart() && !VisitEditor()) return EndMenu(false);

    menu.nav.Reset();
    menu.focus.Restart();

    for (;;) {
        UseArrowCursor();
        KGraphic::CheckBackBuffer();
        bool down = PollMouseButton();
        menu.nav.Update();
        menu.focus.Update(menu.nav);
        // Space, or the pad's X, for the table; E, or the pad's Y, for the editor.
        if (KControls::IsKeyDown(K_SPACE) || menu.nav.PadPressed(kPadX)) {
            RunHighScoreScreen(-1);
            // The press that left the table (Back lies over Quit) is the table's.
            IgnoreHeldPress();
            menu.nav.Reset();
            down = false;
        }
        if ((KControls::IsKeyDown(K_E) || menu.nav.PadPressed(kPadY)) && !VisitEditor()) {
            return EndMenu(false);
        }
        if (KControls::IsKeyDown(K_C) && KeptGameWaits() && !GoOnWithKeptGame()) {
            return EndMenu(false);
        }

        const int16_t x = static_cast<int16_t>(KControls::GetMouseX());
        const int16_t y = static_cast<int16_t>(KControls::GetMouseY());
        const uint32_t now = KClock::GetMilliseconds();
        // A held press keeps the show away even when it is ignored, and so do the keys
        // and the pad.
        if (x != menu.lastMouseX || y != menu.lastMouseY || MouseButtonHeld() ||
            menu.nav.AnyDown()) {
            menu.idleStart = now;
        }
        menu.lastMouseX = x;
        menu.lastMouseY = y;

        DrawBackground();
        if (ContinueShown()) menu.continuePlain->Blit(0, 0, -1, -1, 462, 302);

        // Escape, or the pad's B, puts the focus on Quit; Return, or A, chooses.
        const bool idle = now - menu.idleStart > kAttractIdleMs;
        if (!idle && menu.nav.Pressed(Nav::Back)) menu.focus.ShowOn(kQuit);
        const int chosen = !idle && menu.nav.Pressed(Nav::Choose) ? menu.focus.Choice() : -1;
        const bool lights = menu.focus.PointerLights();
        if (!idle && menu.focus.Shown()) DrawLitButton(ChoiceButton(menu.focus.Choice()));

        if (idle) {
            // No flip in this frame: the show has drawn its own.
            if (!RunAttractShow()) return EndMenu(false);
        } else if ((TestButton(menu.play, lights) == ButtonState::Clicked && down) ||
                   chosen == kPlay) {
            FreeMenuPictures();
            if (!RunGame(false)) return EndMenu(false);
            LoadMenuPictures();
            PlayMenuMusic();
            WaitMouseRelease();
            menu.nav.Reset();
            menu.exitCode = kMenuRunning;
            menu.idleStart = KClock::GetMilliseconds();
        } else if (ContinueShown() &&
                   ((TestButton(menu.continueGame, lights) == ButtonState::Clicked && down) ||
                    chosen == kContinue)) {
            if (!GoOnWithKeptGame()) return EndMenu(false);
        } else {
            if ((TestButton(menu.options, lights) == ButtonState::Clicked && down) ||
                chosen == kOptions) {
                FreeMenuPictures();
                menu.exitCode = kAfterOptions;
                RunOptionsScreen();
                LoadMenuPictures();
                WaitMouseRelease();
                menu.nav.Reset();
                DrawBackground();
                if (menu.focus.Shown()) DrawLitButton(ChoiceButton(menu.focus.Choice()));
            }
            if ((TestButton(menu.quit, lights) == ButtonState::Clicked && down) ||
                chosen == kQuit) {
                menu.exitCode = kQuitClicked;
            }
            StepLevel(menu.levelDown, -1, down);
            StepLevel(menu.levelUp, +1, down);
            if (!down) menu.holdDelay = 100;
            // Left and Right step the level as the arrows do, and light the arrow held.
            if (menu.nav.Repeated(Nav::Left)) selectedLevel -= 1;
            if (menu.nav.Repeated(Nav::Right)) selectedLevel += 1;
            if (menu.nav.Held(Nav::Left)) DrawLitButton(menu.levelDown);
            if (menu.nav.Held(Nav::Right)) DrawLitButton(menu.levelUp);
            ClampSelectedLevel();
            DrawNumber(selectedLevel, 424, 313);
            DrawCursor();
            FlipScreen();
        }

        if (QuitRequested() || menu.exitCode >= kQuitClicked) break;
    }

    return EndMenu(true);
}
