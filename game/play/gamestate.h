// GameState: the one process-wide record of gameplay, plain values and fixed tables.
// Positions are screen pixels of the 800 x 600 back buffer as floats, y downwards;
// speeds are pixels per frame and timers count frames.
#pragma once

#include <cstdint>

#include "game/play/brick.h"

class KGraphic;

constexpr int kBallCount = 10;
constexpr int kFruitCount = kBrickCount;    // fruit i belongs to brick i
constexpr int kPowerUpCount = kBrickCount;  // item i belongs to brick i
constexpr int kShotCount = 10;
constexpr int kShellCount = 10;

enum class BatKind : int16_t { Small = 0, Medium = 1, Large = 2, Gun = 3 };
enum class BallKind : int8_t { OnBat = 0, Normal = 1, Evil = 4 };

struct Ball {
    KGraphic* picture = nullptr;  // ball or evil-ball sheet; null draws nothing
    int16_t width = 0;            // one animation frame and the collision box
    int16_t height = 0;
    int16_t halfWidth = 0;
    int16_t halfHeight = 0;
    float x = 0;  // top-left corner of the box
    float y = 0;
    float vx = 0;
    float vy = 0;
    bool active = false;
    int16_t animTick = 0;
    int16_t frameX = 0;  // current frame in the sheet
    int16_t frameY = 0;
    int16_t sheetWidth = 0;  // the picture's size, truncated
    int16_t sheetHeight = 0;
    float batSpeed = 1.5f;  // vy the next bat hit gives, growing per hit
    BallKind kind = BallKind::Normal;
};

struct Fruit {
    bool active = false;
    float x = 0;  // top-left corner
    float y = 0;
    float vx = 0;
    float vy = 0;
    int16_t unused = 0;
    int16_t frameX = 0;  // current frame in the sprite sheet
    int16_t frameY = 0;
    int16_t frameWidth = 0;
    int16_t frameHeight = 0;
    int16_t regionRight = 0;  // end of the fruit's frame region in the sheet
    int16_t regionBottom = 0;
    int16_t regionLeft = 0;  // where each new row of frames starts
    int16_t type = 0;        // which of the four fruits; not used in play
    int16_t animTick = 0;
    int16_t animPeriod = 0;  // frames per animation step
};

struct PowerUpItem {
    bool active = false;
    float x = 0;  // top-left corner of the 36 x 21 sprite
    float y = 0;
    float fallSpeed = 0;  // 1, 2 or 3
    int16_t kind = 0;
    int16_t posX = 0;  // always 0; the effect's position argument
    int16_t posY = 0;
    int16_t spriteX = 0;  // item picture in the sprite sheet
    int16_t spriteY = 0;
};

// The plate that rises at the bottom of the screen when an item is caught.
struct PowerUpBanner {
    bool on = false;
    int32_t sourceY = -1;  // row of the plate in the sprite sheet, -1 for none
    int32_t y = 600;       // 600 when hidden
    int32_t phase = 0;     // 0 while rising, then frames shown
};

struct Shot {
    float x = 0;  // the shot's point
    float y = 0;
    float unused = 0;
    float vy = 0;  // -16
    bool active = false;
};

struct Shell {
    float x = 0;
    float y = 0;
    float vx = 0;
    float vy = 0;
    bool active = false;
};

struct GameState {
    // Progress and control.
    int32_t score = 0;
    int32_t lives = 0;
    int32_t level = 1;
    int32_t levelBonus = 0;
    bool attractMode = false;
    bool endGame = false;
    bool panelMood = true;  // happy (true) or sad panel monkey
    int32_t framesSinceProgress = 0;

    // Bat and gun.
    BatKind batKind = BatKind::Medium;
    float batX = 400;
    int32_t batAnimFrame = 0;
    int32_t batAnimLast = 34;  // the first idle pass after loading stops one short
    float cornerMonkeyFrame = 0;
    float stripScroll = 0;
    int32_t gunFrameX = -1;  // -1 while no firing animation runs
    int32_t gunFrameY = 0;
    int32_t gunStep = 0;
    int16_t shotSlot = 0;  // next slot of the shot and shell tables

    // Timed effects.
    bool antigravityOn = false;
    bool magnetOn = false;
    bool batFrozen = false;
    bool bricksDescending = false;
    bool autoExplodeOn = false;
    int32_t antigravityTimer = 0;
    int32_t magnetTimer = 0;
    int32_t freezeTimer = 0;
    int32_t descentTimer = 0;

    // Level physics, from the map header.
    float gravity = -0.05f;
    float maxBallSpeed = 5.0f;
    float ballSpeedStep = 0.5f;

    // Frame counters and phases kept across levels and games.
    int32_t bonusFrameCounter = 0;       // level bonus falls every 71 frames
    int32_t demolitionFrameCounter = 0;  // demolition breaks a brick every 7 frames
    int32_t batAnimFrameCounter = 0;     // bat animation steps every 5 frames
    int32_t gunFrameCounter = 0;         // gun animation steps every 2 frames
    float demoPhase = 0;                 // wobble of the demonstration's steering

    // Fixed tables.
    Ball balls[kBallCount];
    Brick bricks[kBrickCount] = {};
    Fruit fruits[kFruitCount];
    PowerUpItem powerUps[kPowerUpCount];
    PowerUpBanner banner;
    Shot shots[kShotCount];
    Shell shells[kShellCount];
    int32_t shellAnimX[kShellCount] = {};  // shell animation, cleared only at a new level
    int32_t shellAnimY[kShellCount] = {};
};

extern GameState gameState;

// ResetEffects, then 3 lives and no score.
void StartNewGame();
// All five timed effects off, their timers 0 (the descent keeps its timer), medium bat.
void ResetEffects();
// The per-frame countdowns: level bonus, ends of magnet, anti-gravity and freeze.
void UpdateTimers();
