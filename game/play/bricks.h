// Bricks in play: ball bounces, hits and breaks, demolition, descent, the falling
// fruit, the explosions and the shots against bricks.
#pragma once

#include <cstdint>

// Explosion frames last this many frames each; six frames in all.
constexpr int kExplosionFramesPerStep = 5;

// After drawing: the stalemate rule, then each active ball bounces off at most the
// lowest-numbered alive brick its box meets.
void ResolveBallBrickCollisions();
// Ball slot bounces off brick slot, then the brick takes the hit.
void BounceOffBrick(int ball, int brick);
// A ball's hit: counts damage (twice for an evil ball) and breaks the brick at its
// strength.
void HitBrick(int brick, bool byEvilBall);
// Breaks a brick: explosion, 5 points, maybe a fruit, and its power-up.
void DestroyBrick(int brick);
// While demolition runs: every 7th frame the lowest alive brick of strength <= 50 breaks.
void AutoDemolitionTick();
// Brick descent, fruit, explosions and shots against bricks, for one frame.
void UpdateBricksAndFruit();
