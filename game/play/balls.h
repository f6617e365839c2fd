// The balls: launch from the bat, motion, walls, bat bounce, the evil ball's push
// and ball against ball. Bricks are bricks.h's.
#pragma once

#include <cstdint>

#include "game/play/gamestate.h"

// Fills ball slot with a new ball of kind; slots outside 0..9 are ignored. An OnBat
// ball sits at a random place on the bat.
void InitBall(int slot, float x, float y, float vx, float vy, BallKind kind);
// Brings an extra ball in at (x, y) in the first free slot, with a random speed.
void SpawnBall(BallKind kind, int16_t x, int16_t y);
// One frame of every ball: the evil push, then launch, move, walls, bat, effects.
void UpdateBalls();
// Every evil ball pushes the other active balls away.
void RepelFromEvilBalls();
// Ball i against ball j (i < j, both active): speed exchange along the centres.
void CollideBalls(int i, int j);
