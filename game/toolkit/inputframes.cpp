/*
 * Feeds the game its input one frame at a time from a source, or lets live answers through when
 * there is none. BeginInputFrames takes the first frame at once and each flip takes the next, so
 * the quit and focus answers hold still between flips. BeginInputWait suspends this for a live
 * source until EndInputWait.
 */
#include "game/toolkit/inputframes.h"

#include "engine/kcontrols.h"

namespace {

// Borrowed, not deleted here: it must outlive its use, up to EndInputFrames.
InputFrameSource* source = nullptr;
bool frameQuit = false;
bool frameBackground = false;
bool waiting = false;
uint32_t flipped = 0;
// Runs ahead of flipped, since the first frame comes without a flip: after three flips it is 4.
uint32_t taken = 0;

void TakeFrame() {
    KInputFrame frame;
    bool quit = false;
    // A source with nothing more to give closes the game: nothing held, the window shut.
    const bool given = source->NextFrame(&frame, &quit);
    const bool background = given && source->FrameInBackground();
    if (!given) {
        frame = KInputFrame{};
        quit = true;
    }
    frameQuit = quit;
    frameBackground = background;
    KControls::HoldInputFrame(frame, source->IsLive());
    ++taken;
}

}  // namespace

void BeginInputFrames(InputFrameSource* frameSource) {
    source = frameSource;
    waiting = false;
    flipped = 0;
    taken = 0;
    if (source != nullptr) TakeFrame();
}

void EndInputFrames() {
    KControls::ReleaseInputFrame();
    source = nullptr;
    waiting = false;
    flipped = 0;
    taken = 0;
}

bool InputFramesRunning() {
    return source != nullptr;
}

uint32_t InputFramesFlipped() {
    return flipped;
}

uint32_t InputFramesTaken() {
    return taken;
}

bool PresentsInputFrame() {
    return source == nullptr || source->PresentsFrame();
}

void DrawOverInputFrame() {
    if (source != nullptr) source->DrawOverFrame();
}

void NextInputFrameAfterFlip() {
    if (source == nullptr) return;
    ++flipped;
    TakeFrame();
}

bool InputFrameQuit(bool liveQuit) {
    if (source == nullptr || waiting) return liveQuit;
    // A replay's viewer may close the window whatever the recording holds.
    return frameQuit || (!source->IsLive() && liveQuit);
}

bool InputFrameBackground(bool liveBackground) {
    if (source == nullptr || waiting) return liveBackground;
    return frameBackground;
}

bool FirstFormatInput() {
    return source != nullptr && source->FirstFormat();
}

bool BeginInputWait() {
    if (source == nullptr) return true;
    // A replay refuses the wait and keeps its held frame.
    if (!source->IsLive()) return false;
    waiting = true;
    KControls::ReleaseInputFrame();
    return true;
}

void EndInputWait() {
    if (source == nullptr) return;
    waiting = false;
    // The wait released the held frame, so a new one is taken, with no flip counted.
    TakeFrame();
}
