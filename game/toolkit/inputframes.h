// Input frame by frame, for a game that is recorded or replayed. While frames run,
// KControls answers every query from one frame of input, renewed after each flip of
// the screen and after each wait for the player, so that all the reads of a frame see
// the same state and a replay can hand the game the very states it read.
#pragma once

#include <cstdint>

struct KInputFrame;

// Where the frames come from: the live input of a game being recorded, or a recording.
class InputFrameSource {
  public:
    virtual ~InputFrameSource() = default;
    // The input of the next frame, and whether the window is to close with it. False
    // when there is none left (a replay at its end): the game then ends as if closed.
    virtual bool NextFrame(KInputFrame* frame, bool* quit) = 0;
    // Whether the window was in the background with the frame NextFrame just gave.
    virtual bool FrameInBackground() const { return false; }
    // True for the live input: waits for the player run as always, and moving the
    // cursor moves the real one. A replay skips the waits: what they waited for is
    // already in its frames, and how long the player took is not.
    virtual bool IsLive() const = 0;
    // Whether the frame just drawn goes to the screen (a fast replay shows one in four).
    virtual bool PresentsFrame() { return true; }
    // Draws over a frame about to go to the screen (a replay's sign).
    virtual void DrawOverFrame() {}
    // True for a recording of the first format: its game took neither the keys nor the
    // pad that later games take at the end picture and after a pause, so its replay
    // must not either.
    virtual bool FirstFormat() const { return false; }
};

// Frames from source (which outlives them), the first one taken at once.
void BeginInputFrames(InputFrameSource* source);
// Back to live input.
void EndInputFrames();
bool InputFramesRunning();
// Frames flipped since BeginInputFrames; 0 while none run.
uint32_t InputFramesFlipped();
// Frames taken since BeginInputFrames, the first one and those after waits included.
uint32_t InputFramesTaken();

// For FlipScreen: whether this frame goes to the screen, the drawing over it, and the
// next frame once it is flipped. Without frames: true, nothing, nothing.
bool PresentsInputFrame();
void DrawOverInputFrame();
void NextInputFrameAfterFlip();

// Whether the window is to close, given the live answer: while frames run, the frame's
// own answer (a replay also ends when the live window closes); live inside a wait.
bool InputFrameQuit(bool liveQuit);
// Whether the window is in the background, given the live answer: while frames run,
// the frame's own answer; live inside a wait.
bool InputFrameBackground(bool liveBackground);
// Whether the frames are a replay of a first-format recording (FirstFormat above).
bool FirstFormatInput();

// A wait for the player (a release, a pause) inside a game: true when it is to run
// (always without frames; live while recording, the frame let go meanwhile; false in a
// replay, which skips it). EndInputWait takes the frame that follows it.
bool BeginInputWait();
void EndInputWait();
