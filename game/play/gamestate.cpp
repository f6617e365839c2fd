#include "game/play/gamestate.h"

GameState gameState;

void StartNewGame() {
    ResetEffects();
    gameState.lives = 3;
    gameState.score = 0;
}

void ResetEffects() {
    GameState& g = gameState;
    g.antigravityOn = false;
    g.magnetOn = false;
    g.batFrozen = false;
    g.bricksDescending = false;
    g.autoExplodeOn = false;
    g.antigravityTimer = 0;
    g.magnetTimer = 0;
    g.freezeTimer = 0;
    g.batKind = BatKind::Medium;
}

void UpdateTimers() {
    GameState& g = gameState;
    // The bonus falls by one every 71 frames, never below zero.
    g.bonusFrameCounter += 1;
    if (g.bonusFrameCounter > 70) {
        g.bonusFrameCounter = 0;
        g.levelBonus -= 1;
        if (g.levelBonus <= 0) g.levelBonus = 0;
    }
    // The ball update counts these down; a timer it leaves at 1 ends here, quietly.
    if (g.magnetTimer == 1) {
        g.magnetTimer = 0;
        g.magnetOn = false;
    }
    if (g.antigravityTimer == 1) {
        g.antigravityTimer = 0;
        g.antigravityOn = false;
    }
    if (g.batFrozen) {
        g.freezeTimer -= 1;
        if (g.freezeTimer <= 0) g.batFrozen = false;
    }
}
