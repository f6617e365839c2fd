// Every game the player plays is recorded as it is played, and a recording plays back
// as the very same game: RunGame calls StartGameInput and EndGameInput around each
// game, and the input comes in frames (toolkit/inputframes.h) in between.
#pragma once

#include <cstdint>

#include "game/screens/recordingfile.h"

class KGraphic;

// At the start of a game (not the demonstration), once its level is chosen and before
// its first frame: records the game from here or, when a replay is set up
// (SetUpReplay), starts the game as its recording started. Null, or the reason why the
// replay cannot play here (it was played with pictures of other sizes).
const char* StartGameInput();
// After the last frame of the game's loop. Without a game started: nothing.
void EndGameInput();

// Whether the game running (or set up to run) is a replay: it keeps no progress and
// enters no score.
bool ReplayingGame();

// The last game recorded to its end; null when there is none, or it was cut short by
// the recording's bounds. Good until the next game starts.
const Recording* FinishedRecording();
// Called once a finished game is over (with its score in the table or not), so that its
// buffer goes.
void ForgetFinishedRecording();
// Called with each game recorded to its end; null by default (the runner prints them).
extern void (*gameRecordedObserver)(const RecordingResult& result);

// The next game RunGame plays is this recording (which outlives it), with the sign
// drawn over its frames (null: none).
void SetUpReplay(const Recording& recording, KGraphic* sign);

struct ReplayOutcome {
    RecordingResult played;  // the replay's own score, level and frames
    bool stopped = false;    // ended by the viewer (Escape, the window closed) or not run
    bool matches = false;    // played to its end as recorded, frame for frame
};
// After RunGame: how the replay went. The state a replay changes for later games (the
// random generator, the bat, the counters, the gamepad option) is put back.
ReplayOutcome FinishReplay();
