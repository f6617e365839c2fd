// Every game the player plays is recorded as it is played, and a recording plays back
// as the very same game: RunGame calls StartGameInput and EndGameInput around each
// game, and the input comes in frames (toolkit/inputframes.h) in between. A game of the
// main levels is also kept while it is played (keptgame.h), so that one the player did
// not end can be continued where it stopped.
#pragma once

#include <cstdint>

#include "game/screens/recordingfile.h"

class KGraphic;

// At the start of a game (not the demonstration), once its level is chosen and before
// its first frame: records the game from here; or, when a replay is set up
// (SetUpReplay), starts the game as its recording started; or, when a kept game is set
// up (SetUpKeptGame), starts it as it started and plays its frames again unseen. Null,
// or the reason why the replay cannot play here (it was played with pictures of other
// sizes).
const char* StartGameInput();
// After the last frame of the game's loop; unfinished: the game was not ended by the
// player or by play (the window closed, the session ends). True when the game enters no
// score: it is kept, to be continued, or it was a kept game closed before it came back
// (or one that ended before, which plays otherwise here and is moved aside). Without a
// game started: nothing, false.
bool EndGameInput(bool unfinished = false);

// Called in each pass of the game's loop before its flip: the flip ends a frame of
// play, and the game may be kept there (the frame taken after the flip belongs to the
// next pass). A game of the main levels is kept at its first such end, at the first
// after each change of level, at least every kKeepEveryFrames and when the window is to
// close.
void NoteEndOfFrameOfPlay();
constexpr uint32_t kKeepEveryFrames = 700;  // 9.8 s of play

// Whether the game running (or set up to run) is a replay: it keeps no progress and
// enters no score. A kept game played again is the player's own game, and is not.
bool ReplayingGame();
// Whether the frames of a kept game are being played again unseen: nothing is drawn,
// presented, heard or pumped until its last frame.
bool GameUnseen();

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

// The next game RunGame plays goes on with this kept game (which outlives it): it starts
// as the kept game started, its frames are played again at full speed, unseen and
// unheard, and from its last one it goes on live and recorded, one game with what was
// played before: it comes back paused, until P or a click. The gamepad option goes back
// to this run's after the game.
void SetUpKeptGame(const Recording& kept);
// Called with each kept game brought back, with what it came back to and what was kept;
// null by default (tests watch it).
extern void (*keptGameBackObserver)(const RecordingResult& back, const RecordingResult& kept);
