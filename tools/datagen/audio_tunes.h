// The game's music, written out as tunes: the menu, high-score, game-over and end
// tracks and the five level tunes.
#pragma once

#include <vector>

#include "tools/datagen/audio_score.h"

namespace audio {

std::vector<Tune> GameTunes();

}  // namespace audio
