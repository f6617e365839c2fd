// Recording costs a game nothing it could feel: once the game has started, its frames
// (the frame step, the drawing, and the input frame taken and kept after each flip)
// allocate nothing, however long it runs; nor do the frames of its replay, which ends
// where the game ended, whatever was played in between.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "game/level/levelprogress.h"
#include "game/play/bricks.h"
#include "game/play/drawframe.h"
#include "game/play/frame.h"
#include "game/play/gamestate.h"
#include "game/screens/gamerecording.h"
#include "game/toolkit/inputframes.h"
#include "game/toolkit/random.h"
#include "platform/headless/headless.h"
#include "tests/shell/programdir.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

}  // namespace

// The replacements go together: new takes from malloc, delete gives back to free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

namespace hl = plat::headless;

TEST(RecordingCost, TheFramesOfARecordedGameAllocateNothing) {
    ProgramDir dir;
    static constexpr int kFrames = 3000;
    // The player's input, all of it queued before the game starts: Space held, the
    // pointer going to and fro, a key now and then.
    hl::AddKey(0, plat::Key::Space, true);
    for (int frame = 0; frame < kFrames; ++frame) {
        const uint32_t at = static_cast<uint32_t>(frame) * 14;
        hl::AddMouseMove(at, 200 + (frame * 7) % 500, 300);
        if (frame % 200 == 0) hl::AddKey(at, plat::Key::Left, frame % 400 == 0);
    }
    // A game from its start, as RunGame starts one: the input first, then the playfield.
    auto startGame = [] {
        StartNewGame();
        gameState.level = 1;
        ASSERT_EQ(StartGameInput(), nullptr);
        ResetPlayfield(true);
    };
    auto playFrames = [] {
        counting = true;
        for (int frame = 0; frame < kFrames; ++frame) {
            plat::SleepMs(14);
            UpdateFrame();
            DrawFrame();
            ResolveBallBrickCollisions();
            NextInputFrameAfterFlip();
        }
        counting = false;
    };
    gameState = GameState{};
    levelCount = 1;
    startGame();
    playFrames();
    EXPECT_EQ(allocations.load(), 0);
    EndGameInput();
    const Recording* recording = FinishedRecording();
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->result.inputFrames, static_cast<uint32_t>(kFrames) + 1);

    // Its replay, after the bat, the counters and the random numbers have moved on.
    gameState.batX = 177;
    gameState.bonusFrameCounter = 33;
    gameState.gunStep = 9;
    RandomSeed() = 4242;
    SetUpReplay(*recording, nullptr);
    startGame();
    playFrames();
    EndGameInput();
    const ReplayOutcome outcome = FinishReplay();
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_TRUE(outcome.matches);
    EXPECT_EQ(outcome.played.endState, recording->result.endState);
    EXPECT_EQ(RandomSeed(), 4242u) << "the replay gives back what it changed";
    ForgetFinishedRecording();
}

}  // namespace
