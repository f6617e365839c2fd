// The bat: geometry, movement, animation, the demonstration's steering and the gun.
#pragma once

#include <cstdint>

#include "game/play/gamestate.h"

// Playing-edge offset and drawing lift of each bat kind; 0 for a kind out of range.
int32_t BatOffset(BatKind kind);
int32_t BatLift(BatKind kind);

// Animation ranges of the bat sheets.
constexpr int32_t kBatIdleLast = 35;
constexpr int32_t kBatIdleFirstPassLast = 34;  // the first idle pass after loading

// Sets the bat's animation as the bat sprites are loaded: first idle pass, gun idle.
void InitBatAnimation();
// Bat follows the cursor (or the demonstration's target) with a lag; drives the
// corner monkey and the strips.
void MoveBat();
// Steps the bat animation every 5 frames; back to idle after a hit range.
void BatAnimationTick();
// Plays the hit range for hit position p (about -50 left end .. +50 right end).
void StartBatHitAnimation(float p);
// The x the demonstration steers to; launches any resting ball.
int32_t DemoBatTarget();
// The gun trigger: starts the firing animation, or loops it back when held.
void PullGunTrigger();
// One step of the firing animation every second frame; fires at step 8.
void UpdateGun();
// Shots fly up and push balls; shells fall and bounce.
void UpdateShotsAndShells();
