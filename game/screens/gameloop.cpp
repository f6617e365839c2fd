#include "game/screens/gameloop.h"

#include <cstring>

#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "engine/ksystem.h"
#include "game/level/gamesprites.h"
#include "game/level/levelload.h"
#include "game/level/levelprogress.h"
#include "game/level/panel.h"
#include "game/play/bat.h"
#include "game/play/bricks.h"
#include "game/play/drawframe.h"
#include "game/play/frame.h"
#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/screens/endscreen.h"
#include "game/screens/gameover.h"
#include "game/screens/gamepanel.h"
#include "game/screens/gamerecording.h"
#include "game/screens/highscorescreen.h"
#include "game/sound/music.h"
#include "game/toolkit/controlspictures.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/inputframes.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/navigation.h"
#include "game/toolkit/pictures.h"
#include "game/toolkit/random.h"

namespace {

namespace cp = controlspictures;

// What the pause shows: the frame it stopped on, that frame dimmed under the sign, and
// the sign; made for each pause (a pause is not a frame of play).
struct PausePictures {
    KGraphic* still = nullptr;
    KGraphic* dimmed = nullptr;
    KGraphic* sign = nullptr;
};
PausePictures pause;

void FreePausePictures() {
    DeletePicture(pause.still);
    DeletePicture(pause.dimmed);
    DeletePicture(pause.sign);
}

// The frame now in the back buffer, kept, and shown dimmed with the sign over it (the one
// that names the pad's buttons when the pad is in use).
void ShowPauseSign() {
    pause.still = new KGraphic();
    pause.dimmed = new KGraphic();
    pause.sign = LoadGamePicture(cp::kPausePicture);
    pause.still->GrabBackBuffer();
    pause.dimmed->GrabBackBuffer();
    pause.dimmed->EditPixels([](uint16_t* pixels) {
        const size_t count = static_cast<size_t>(pause.dimmed->GetSurfaceWidth()) *
                             static_cast<size_t>(pause.dimmed->GetSurfaceHeight());
        // Half of each 5-6-5 channel.
        for (size_t i = 0; i < count; ++i) pixels[i] = (pixels[i] >> 1) & 0x7BEF;
    });
    pause.dimmed->Blit(0, 0, -1, -1, 0, 0);
    if (pause.sign != nullptr) {
        const int32_t top = gamepadFlag == 1 ? cp::kSignHeight : 0;
        const int32_t height = gamepadFlag == 1 ? cp::kSignHeight + 24 : cp::kSignHeight;
        pause.sign->BlitTransparent(0, top, cp::kSignWidth, top + height, cp::kSignX, cp::kSignY);
    }
}

// The frame as it was before the pause: nothing of the sign stays.
void HidePauseSign() {
    pause.still->Blit(0, 0, -1, -1, 0, 0);
    FreePausePictures();
}

// Any button of joystick 0 fires the gun.
constexpr uint32_t kAnyJoystickButton = 0xFFFFFFFFu;

void PumpMessages(int count) {
    if (gameScreen == nullptr) return;
    for (int i = 0; i < count; ++i) gameScreen->PumpMessage();
}

void FreeGameGraphics() {
    EndGameInput();
    FreeGameSprites();
    FreeLevelGraphics();
    FreePanel();
}

// The load failures end the game with a plain notice; the platform's default caption.
bool FailToLoad(const char* text) {
    FreeGameGraphics();
    ShowMessage("Error", text);
    return false;
}

// A game needs its levels: without them the player is told and goes back to the menu,
// instead of winning a game of empty levels. The demonstration, which nobody asked
// for, gives up quietly.
constexpr const char* kNoLevels = "Could Not Load The Levels";

bool NoLevels() {
    FreeGameGraphics();
    if (!gameState.attractMode) ShowMessage("Error", kNoLevels);
    return true;
}

bool GunTriggerPulled(bool held) {
    if (gameState.attractMode) return NextRandom() % 150 == 5;
    return held || (gamepadFlag == 1 && KControls::IsJoystickButtonDown(0, kAnyJoystickButton)) ||
           KControls::IsKeyDown(K_SPACE);
}

// Level end: the bonus, the next level or the end screen. False when the next level
// has no map: the game ends there.
bool AdvanceLevel() {
    if (gameState.levelBonus >= 0) gameState.score += gameState.levelBonus;
    gameState.level += 1;
    if (!ReplayingGame()) SaveUnlockedLevel(gameState.level);
    if (gameState.level > levelCount) {
        RunEndScreen();
        // The press that closed the end picture must not launch or fire in this frame.
        IgnoreHeldPress();
        gameState.endGame = true;
    } else if (LoadLevel(gameState.level) == LevelLoad::NoMap) {
        if (!gameState.attractMode) ShowMessage("Error", kNoLevels);
        return false;
    }
    return true;
}

}  // namespace

bool RunGame(bool attract) {
    gameState.attractMode = attract;
    gameState.batAnimFrame = 0;
    gameState.batAnimLast = 0;
    std::memset(static_cast<void*>(gameState.balls), 0, sizeof gameState.balls);

    if (levelCount < 1) return NoLevels();
    if (!LoadGameSprites()) return FailToLoad("Could Not Load graphics");
    if (!LoadBatSprites()) return FailToLoad("Could Not Load The Monkeys");
    StartNewGame();
    gameState.level = selectedLevel;
    // A game is recorded from its first frame, or a replay starts as its recording did.
    if (const char* refused = attract ? nullptr : StartGameInput()) return FailToLoad(refused);
    const LevelLoad first = LoadLevel(gameState.level);
    if (first == LevelLoad::NoMap) return NoLevels();
    if (first == LevelLoad::NoIsland) return FailToLoad("Could Not Load Level  graphics");
    ResetPlayfield(true);
    // The click on Play may still be held: it must not launch the ball.
    IgnoreHeldPress();
    int32_t demoFrames = 0;
    // A game pauses itself when the window loses the focus (a replay and the
    // demonstration stand still instead, as every screen does).
    const bool pausesItself = !attract && !ReplayingGame();
    if (gameScreen != nullptr && pausesItself) gameScreen->SetHoldInBackground(false);

    for (;;) {
        const bool held = PollMouseButton();
        if (KControls::IsKeyDown(K_ESCAPE)) break;
        // The player is back: any key, click or pad button ends the demonstration.
        if (attract && (held || AnyInputDown())) break;

        if (IsLevelComplete() || (KControls::IsKeyDown(K_UP) && KControls::IsKeyDown(K_F4))) {
            if (!AdvanceLevel()) break;
        }
        if (AreAllBallsLost()) {
            gameState.lives -= 1;
            if (gameState.lives > 0) {
                ResetPlayfield(false);
            } else {
                gameState.endGame = true;
            }
        }
        StepFrameOfPlay(held);

        if (attract) {
            if (++demoFrames > kDemoFrameLimit) break;
            if (spriteSheet != nullptr) spriteSheet->BlitTransparent(0, 350, 178, 411, 606, 539);
        } else if (PauseWanted() && PauseGame()) {
            // Ended from the pause: as Escape ends it.
            break;
        }

        PumpMessages(11);
        FlipScreen();
        if (gameState.endGame || QuitRequested()) break;
    }
    if (gameScreen != nullptr) gameScreen->SetHoldInBackground(true);
    EndGameInput();

    if (attract) {
        FreeGameSprites();
        FreeLevelGraphics();
    } else {
        CloseGamePanel();
        FreeGameSprites();
        FreeLevelGraphics();
        StopMusicFile();
        if (!ReplayingGame() && !RunHighScoreScreen(gameState.score)) {
            if (LoadGameOver()) RunGameOver();
            FreeGameOver();
        }
    }
    FreePanel();
    // The cursor is never confined to the window on this platform: nothing to release.
    return true;
}

void StepFrameOfPlay(bool held) {
    if (gameState.batKind == BatKind::Gun && GunTriggerPulled(held)) PullGunTrigger();
    // Kept on purpose (docs/behaviour.md, "Bricks hit after the frame is drawn").
    UpdateFrame();
    DrawFrame();
    ResolveBallBrickCollisions();
}

bool PauseWanted() {
    return KControls::IsKeyDown(K_P) || (KControls::GetGamepadButtons(0) & kPadStart) != 0 ||
           WindowInBackground();
}

bool PauseGame() {
    // A replay does not stop here: its next frame is the one after the pause.
    if (BeginInputWait() && gameScreen != nullptr) {
        ShowPauseSign();
        KControls::ShowMouseCursor();
        // The game stands still in the background, and every wait also ends at a quit
        // request, so a closed window never hangs here.
        const bool held = gameScreen->HoldsInBackground();
        gameScreen->SetHoldInBackground(true);
        // The press that paused is let go first; then P or Start goes on, Escape or Back
        // ends the game (each once pressed).
        bool pHeld = true;
        bool startHeld = true;
        bool escapeHeld = KControls::IsKeyHeld(K_ESCAPE);
        bool backHeld = true;
        while (!QuitRequested()) {
            gameScreen->Flip();
            const uint32_t pad = KControls::GetGamepadButtons(0);
            const bool p = KControls::IsKeyDown(K_P);
            const bool start = (pad & kPadStart) != 0;
            const bool escape = KControls::IsKeyDown(K_ESCAPE);
            const bool back = (pad & kPadBack) != 0;
            if ((escape && !escapeHeld) || (back && !backHeld)) break;
            if ((p && !pHeld) || (start && !startHeld)) {
                // The key that goes on is let go before play does.
                while ((KControls::IsKeyHeld(K_P) ||
                        (KControls::GetGamepadButtons(0) & kPadStart) != 0) &&
                       !QuitRequested()) {
                    gameScreen->Flip();
                }
                break;
            }
            pHeld = p;
            startHeld = start;
            escapeHeld = escape;
            backHeld = back;
        }
        KControls::HideMouseCursor();
        HidePauseSign();
        gameScreen->SetHoldInBackground(held);
    }
    EndInputWait();
    // The frame after the pause says whether it ended the game, in the game as in its
    // replay (a first-format recording's game went on after every pause).
    return !FirstFormatInput() &&
           (KControls::IsKeyDown(K_ESCAPE) || (KControls::GetGamepadButtons(0) & kPadBack) != 0);
}
