// The kept game: the game of the main levels being played, kept in its file while it is
// played, so that a game the player did not end (the window closed, the session over,
// the program killed) can be continued where it stopped. The file is "continue.tzr",
// beside highscores.raw: a recording of the game so far (docs/replay-format.md).
#pragma once

#include <cstdint>
#include <span>

#include "game/screens/recordingfile.h"

constexpr const char* kKeptGameFileName = "continue.tzr";

// Whether a kept game waits to be continued. Judged from its file once a run (at the
// first call), then as this run's games keep and drop it. A file refused (damaged, not a
// kept game, or played on other levels or other pictures) is moved aside as
// continue.tzr.damaged and named on standard error.
bool KeptGameWaits();
// Reads the kept game's file again and judges it as above; null when there is no game
// to continue. Good until the next call.
const Recording* ReadKeptGame();

// Replaces the kept game's file by these bytes, whole (a temporary file renamed over it);
// false when it cannot be written (said once on standard error).
bool WriteKeptGame(std::span<const uint8_t> bytes);
// The kept game is over: its file goes.
void DropKeptGame();
