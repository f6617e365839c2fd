// The fingerprint of the levels a game plays on, so that a recording is replayed only
// on the levels it was played on.
#pragma once

#include <cstdint>

// Levels 1 to levelCount in playing order: each map as the game takes it (a file read
// as the game reads it, a short one padded with zeros; or the level set's own map while
// one plays), or the mark of a missing one, and the count itself; at most the first
// 1000.
uint64_t LevelSetFingerprint();
