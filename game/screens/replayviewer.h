// Watching a recording: its game played back from its first frame, the same levels,
// panels, pictures, sounds and music, with a sign that says it is a replay. Space held
// plays it four times as fast; Escape stops it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/screens/gamerecording.h"
#include "game/screens/recordingfile.h"

// Reads a recording file and checks that it can replay here: a Tazzlewick recording,
// whole, of this version, made on the levels this game plays (levelCount and the maps
// in play). False with the reason in words for the player. The recording points into
// bytes.
bool OpenRecording(const std::string& path, std::vector<uint8_t>* bytes, Recording* recording,
                   std::string* reason);
// The same check of bytes held in memory.
bool CheckRecording(std::span<const uint8_t> bytes, Recording* recording, std::string* reason);

// Plays the recording in the game window (the sprite sheet loaded, as in the menu). The
// music that played before plays again afterwards. False when the game could not start
// (it has said why).
bool WatchRecording(const Recording& recording, ReplayOutcome* outcome);
