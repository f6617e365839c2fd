/*
 * Runs play that is started from the editor, in two ways. PlayOneLevel has a frame loop of its
 * own: it sets up the shared gameState from one map, steps frames until something ends the level,
 * and reports how it ended. PlayLevelSet instead hands a list of maps to the ordinary RunGame,
 * swapping the level list and score table around it. Both work on the game's globals, so the order
 * of set-up and the clean-up at the end matter.
 */
#include "game/editor/editorplay.h"

#include <cstring>
#include <utility>

#include "engine/kcontrols.h"
#include "engine/kscreen.h"
#include "engine/ksystem.h"
#include "game/level/gamesprites.h"
#include "game/level/levelload.h"
#include "game/level/levelprogress.h"
#include "game/level/levelset.h"
#include "game/level/panel.h"
#include "game/play/frame.h"
#include "game/play/gamestate.h"
#include "game/screens/gameloop.h"
#include "game/screens/highscoretable.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/mouselatch.h"

namespace editor {
namespace {

void FreePlayPictures() {
    FreeGameSprites();
    FreeLevelGraphics();
    FreePanel();
}

// The table of scores whose file is fileName (null: the game's own), read afresh.
void UseScoreTable(const char* fileName) {
    // The file is chosen before the read, and the reset stands between them because after the read
    // it would wipe the scores just loaded.
    highScoreTable.UseFile(fileName);
    ResetHighScores();
    highScoreTable.LoadFile(kHighScoreCount);
}

}  // namespace

PlayOutcome PlayOneLevel(const LevelRecord& map) {
    gameState.attractMode = false;
    gameState.batAnimFrame = 0;
    gameState.batAnimLast = 0;
    std::memset(static_cast<void*>(gameState.balls), 0, sizeof gameState.balls);
    if (!LoadGameSprites() || !LoadBatSprites()) {
        FreePlayPictures();
        // The sprite loaders report failure only by their result, so the message is given here.
        // LoadIsland shows its own, which is why its failure below adds none.
        ShowMessage("Error", "Could Not Load graphics");
        return PlayOutcome::NoGraphics;
    }
    StartNewGame();
    gameState.level = 1;
    // Freeing the level graphics also clears the mark that the brick sheets are loaded, so
    // UseLevelRecord loads them again. LoadIsland has to follow UseLevelRecord, as it takes the
    // island's name from the record put in place there.
    FreeLevelGraphics();
    ResetEffects();
    UseLevelRecord(map);
    if (!LoadIsland()) {
        FreePlayPictures();
        return PlayOutcome::NoGraphics;
    }
    ResetPlayfield(true);
    // The level pauses itself when the window loses the focus.
    if (gameScreen != nullptr) gameScreen->SetHoldInBackground(false);

    PlayOutcome outcome = PlayOutcome::Left;
    // Every way out of this loop is a break, so that the hold setting is restored and the pictures
    // are freed below. Escape and leaving from the pause keep the outcome Left.
    for (;;) {
        const bool held = PollMouseButton();
        if (KControls::IsKeyDown(K_ESCAPE)) break;
        // Tested before the lost balls, so clearing the level counts even if the last ball is lost
        // in the same frame.
        if (IsLevelComplete()) {
            outcome = PlayOutcome::Cleared;
            break;
        }
        if (AreAllBallsLost()) {
            // With 3 lives, the first two losses put a new ball into play and the third ends the
            // level.
            if (--gameState.lives <= 0) {
                outcome = PlayOutcome::Lost;
                break;
            }
            ResetPlayfield(false);
        }
        StepFrameOfPlay(held);
        if (PauseWanted() && PauseGame()) break;
        for (int i = 0; i < 11 && gameScreen != nullptr; ++i) gameScreen->PumpMessage();
        FlipScreen();
        if (QuitRequested()) {
            outcome = PlayOutcome::Closed;
            break;
        }
    }
    if (gameScreen != nullptr) gameScreen->SetHoldInBackground(true);
    FreePlayPictures();
    return outcome;
}

bool PlayLevelSet(std::vector<LevelRecord> maps) {
    const int32_t menuLevel = selectedLevel;
    const int32_t menuCount = levelCount;
    // Taken before the move below, after which maps can no longer be relied on for its size.
    const int32_t count = static_cast<int32_t>(maps.size());
    UseScoreTable(kPlayerLevelScores);
    BeginLevelSet(std::move(maps));
    selectedLevel = 1;
    levelCount = count;
    // While the level set is in place, level maps come from it instead of the settings. It is
    // ended before the game's own table, selected level and count are put back.
    const bool played = RunGame(false);
    EndLevelSet();
    UseScoreTable(nullptr);
    selectedLevel = menuLevel;
    levelCount = menuCount;
    return played;
}

}  // namespace editor
