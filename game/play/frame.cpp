/*
 * Sets the playfield up for a level or a life, advances it by one frame, and tells the game loop
 * when either is over. RunGame calls the two end tests before UpdateFrame, so they judge the state
 * the previous frame left. Ball against brick is not part of the step.
 */
#include "game/play/frame.h"

#include "game/play/balls.h"
#include "game/play/bat.h"
#include "game/play/bricks.h"
#include "game/play/gamestate.h"
#include "game/play/powerups.h"

namespace {

// Bricks this strong never hold the level up.
constexpr int16_t kOptionalStrength = 100;
// Explosions in these first brick slots hold back the loss of a life.
constexpr int kLifeHoldingSlots = 10;

}  // namespace

void ResetBricks() {
    GameState& g = gameState;
    g.framesSinceProgress = 0;
    g.levelBonus = 0;
    for (int i = 0; i < kBrickCount; ++i) {
        Brick& k = g.bricks[i];
        if (k.present) {
            // Bricks already broken count too, since the bonus goes by present and not by alive.
            g.levelBonus += 2;
            k.alive = 1;
            k.damage = 0;
        } else {
            k.alive = 0;
        }
        g.fruits[i].active = false;
    }
}

// The next life keeps bricks, damage, shots and shells as they are; effects, falling items and
// balls are cleared in both cases.
void ResetPlayfield(bool newLevel) {
    GameState& g = gameState;
    if (newLevel) {
        for (int i = 0; i < kShotCount; ++i) g.shots[i].active = false;
        for (int i = 0; i < kShellCount; ++i) {
            g.shells[i].active = false;
            g.shellAnimX[i] = 0;
            g.shellAnimY[i] = 0;
        }
        ResetBricks();
    }
    ResetEffects();
    ResetPowerUpItems();
    g.endGame = false;
    for (int i = 0; i < kBallCount; ++i) {
        InitBall(i, 0, 0, 0, 0, BallKind::Normal);
        g.balls[i].active = false;
    }
    // Slot 0 is set up again after the clearing loop, as the one ball resting on the bat.
    InitBall(0, 0, 0, 0, 0, BallKind::OnBat);
}

void UpdateFrame() {
    GameState& g = gameState;
    AutoDemolitionTick();
    UpdateTimers();
    if (g.gunFrameX >= 0) UpdateGun();
    UpdateShotsAndShells();
    BatAnimationTick();
    UpdateBalls();
    UpdatePowerUpItems();
    UpdateBricksAndFruit();
    // j starts above i, so each pair of balls collides once per frame and no ball meets itself.
    for (int i = 0; i < kBallCount - 1; ++i) {
        for (int j = i + 1; j < kBallCount; ++j) {
            if (g.balls[i].active && g.balls[j].active) CollideBalls(i, j);
        }
    }
    // The bat moves last, so the fruit catch in this step used the bat position of the frame
    // before.
    MoveBat();
}

bool IsLevelComplete() {
    for (const Brick& k : gameState.bricks) {
        if (k.breakState != 0) return false;
        if (k.present && k.alive && k.strength < kOptionalStrength) return false;
    }
    return true;
}

bool AreAllBallsLost() {
    for (const Ball& b : gameState.balls) {
        if (b.active) return false;
    }
    for (int i = 0; i < kLifeHoldingSlots; ++i) {
        if (gameState.bricks[i].breakState != 0) return false;
    }
    return true;
}
