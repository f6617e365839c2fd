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
#include "game/screens/keptgame.h"
#include "game/screens/pausescreen.h"
#include "game/sound/music.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/inputframes.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/navigation.h"
#include "game/toolkit/pictures.h"
#include "game/toolkit/random.h"

namespace {

// Any button of joystick 0 fires the gun.
constexpr uint32_t kAnyJoystickButton = 0xFFFFFFFFu;

void PumpMessages(int count) {
    // A kept game played again unseen runs at full speed: the window waits its turn.
    if (gameScreen == nullptr || GameUnseen()) return;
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
    // Left without the player or play ending it: the window closed, the session over.
    bool unfinished = false;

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
        NoteEndOfFrameOfPlay();
        FlipScreen();
        if (gameState.endGame) break;
        if (QuitRequested()) {
            unfinished = true;
            break;
        }
    }
    if (gameScreen != nullptr) gameScreen->SetHoldInBackground(true);
    // A game closed before it was brought back shows nothing of it.
    const bool unseen = GameUnseen();
    // A game kept to be continued has no score yet.
    const bool noScore = EndGameInput(unfinished);

    if (attract) {
        FreeGameSprites();
        FreeLevelGraphics();
    } else {
        if (!unseen) CloseGamePanel();
        FreeGameSprites();
        FreeLevelGraphics();
        StopMusicFile();
        if (!ReplayingGame() && !noScore && !RunHighScoreScreen(gameState.score)) {
            if (LoadGameOver()) RunGameOver();
            FreeGameOver();
        }
    }
    FreePanel();
    // The cursor is never confined to the window on this platform: nothing to release.
    return true;
}

bool ContinueKeptGame() {
    const Recording* kept = ReadKeptGame();
    if (kept == nullptr) return true;
    SetUpKeptGame(*kept);
    return RunGame(false);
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
    if (BeginInputWait() && gameScreen != nullptr) HoldInPause(false);
    EndInputWait();
    // The frame after the pause says whether it ended the game, in the game as in its
    // replay (a first-format recording's game went on after every pause).
    return !FirstFormatInput() &&
           (KControls::IsKeyDown(K_ESCAPE) || (KControls::GetGamepadButtons(0) & kPadBack) != 0);
}
