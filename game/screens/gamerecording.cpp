#include "game/screens/gamerecording.h"

#include <memory>
#include <new>

#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "game/level/levelhash.h"
#include "game/level/levelprogress.h"
#include "game/play/carryover.h"
#include "game/play/gamestate.h"
#include "game/screens/recordedinput.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/inputframes.h"
#include "game/toolkit/random.h"

void (*gameRecordedObserver)(const RecordingResult& result) = nullptr;

namespace {

// Where the demonstration's caption stands; a replay's sign takes the same place.
constexpr int32_t kSignX = 606;
constexpr int32_t kSignY = 539;
constexpr int32_t kSignWidth = 178;
constexpr int32_t kSignHeight = 61;
// Holding Space, a replay shows one frame in four.
constexpr uint32_t kFastStep = 4;

// The state a game starts from; with the fingerprints of its data for a recording.
RecordingStart StartOfThisGame(bool withData) {
    RecordingStart start;
    if (withData) {
        start.levelSet = LevelSetFingerprint();
        start.pictures = PlayPictureFingerprint();
    }
    start.levelCount = levelCount;
    start.startLevel = gameState.level;
    start.seed = RandomSeed();
    start.gamepad = gamepadFlag == 1;
    start.latch = GetMouseLatchState();
    start.carry = TakePlayCarryOver();
    start.cues = GetCueRotation();
    start.cursor = GetCursorAnimation();
    return start;
}

void GiveStart(const RecordingStart& start) {
    gameState.level = start.startLevel;
    RandomSeed() = start.seed;
    gamepadFlag = start.gamepad ? 1 : 0;
    SetMouseLatchState(start.latch);
    GivePlayCarryOver(start.carry);
    SetCueRotation(start.cues);
    SetCursorAnimation(start.cursor);
}

RecordingResult ResultSoFar() {
    return RecordingResult{gameState.score, gameState.level, InputFramesFlipped(),
                           InputFramesTaken(), PlayStateFingerprint()};
}

bool WindowClosed() {
    return gameScreen != nullptr && gameScreen->IsQuitRequested();
}

// The live input of a game being played, kept frame by frame. The game reads each frame
// as it is kept, so that what it reads and what a replay will read are one.
class GameRecorder : public InputFrameSource {
  public:
    void Start() {
        start_ = StartOfThisGame(true);
        // The whole buffer is taken before the first frame; its pages are touched only
        // as the recording fills them, and nothing is allocated while the game runs.
        // Without the memory the game goes on unrecorded.
        buffer_.reset(new (std::nothrow) uint8_t[kMaxRecordedInputBytes]);
        writer_ = RecordedInputWriter(buffer_.get(), buffer_ ? kMaxRecordedInputBytes : 0);
        finished_ = false;
        cutShort_ = buffer_ == nullptr;
    }

    bool NextFrame(KInputFrame* frame, bool* quit) override {
        window_.quit = WindowClosed();
        window_.background = gameScreen != nullptr && !gameScreen->IsInFront();
        *quit = window_.quit;
        const RecordedInput input =
            RecordInput(KControls::ReadLiveInput(kRecordedKeys), window_, start_.gamepad);
        if (writer_.Frames() >= kMaxRecordedFrames || !writer_.Add(input)) cutShort_ = true;
        *frame = ReplayInput(input);
        return true;
    }
    bool FrameInBackground() const override { return window_.background; }
    bool IsLive() const override { return true; }

    void Finish() {
        result_ = ResultSoFar();
        if (!writer_.Finish()) cutShort_ = true;
        finished_ = !cutShort_ && writer_.Frames() == result_.inputFrames;
        if (finished_ && gameRecordedObserver != nullptr) gameRecordedObserver(result_);
    }

    const Recording* Finished() {
        if (!finished_) return nullptr;
        recording_ = Recording{kRecordingVersion, start_, result_, {buffer_.get(), writer_.Size()}};
        return &recording_;
    }

    void Forget() {
        finished_ = false;
        buffer_.reset();
        writer_ = RecordedInputWriter();
    }

  private:
    RecordingStart start_;
    RecordingResult result_;
    std::unique_ptr<uint8_t[]> buffer_;
    RecordedInputWriter writer_;
    Recording recording_;
    FrameWindow window_;
    bool finished_ = false;
    bool cutShort_ = false;
};

// A recording handed to the game frame by frame. The viewer's own keys are read live:
// Escape stops the replay, Space held makes it four times as fast.
class ReplayPlayer : public InputFrameSource {
  public:
    void SetUp(const Recording& recording, KGraphic* sign) {
        recording_ = &recording;
        sign_ = sign;
        reader_ = RecordedInputReader(recording.input, recording.format);
        outcome_ = ReplayOutcome{};
        taken_ = 0;
        shown_ = 0;
        started_ = false;
        exhausted_ = false;
    }

    bool SetUp() const { return recording_ != nullptr; }
    const Recording& Playing() const { return *recording_; }

    // The viewer's own state goes back once the replay is over, so that the next game
    // is the one it would have been.
    void Start() {
        viewerStart_ = StartOfThisGame(false);
        GiveStart(recording_->start);
        started_ = true;
    }

    bool NextFrame(KInputFrame* frame, bool* quit) override {
        static constexpr uint8_t kViewerKeys[] = {K_ESCAPE, K_SPACE};
        const KInputFrame viewer = KControls::ReadLiveInput(kViewerKeys);
        // The pad's B stops as Escape does, its X held speeds up as Space does.
        const uint32_t pad = viewer.joysticks[0].pad;
        if (viewer.keys[K_ESCAPE] || (pad & kPadB) != 0 || WindowClosed()) {
            outcome_.stopped = true;
        }
        fast_ = viewer.keys[K_SPACE] || (pad & kPadX) != 0;
        if (outcome_.stopped) return false;
        RecordedInput input;
        if (!reader_.Next(&input)) {
            exhausted_ = true;
            return false;
        }
        ++taken_;
        *frame = ReplayInput(input);
        window_ = ReplayWindow(input);
        *quit = window_.quit;
        return true;
    }
    bool FrameInBackground() const override { return window_.background; }
    bool IsLive() const override { return false; }
    bool FirstFormat() const override { return recording_->format == 1; }
    bool PresentsFrame() override { return !fast_ || ++shown_ % kFastStep == 0; }
    void DrawOverFrame() override {
        if (sign_ != nullptr) {
            sign_->BlitTransparent(0, 0, kSignWidth, kSignHeight, kSignX, kSignY);
        }
    }

    void Finish() { outcome_.played = ResultSoFar(); }

    ReplayOutcome Outcome() {
        if (!started_) outcome_.stopped = true;
        const RecordingResult& want = recording_->result;
        const RecordingResult& got = outcome_.played;
        outcome_.matches = !outcome_.stopped && !exhausted_ && reader_.AtEnd() &&
                           taken_ == want.inputFrames && got.score == want.score &&
                           got.level == want.level && got.frames == want.frames &&
                           got.inputFrames == want.inputFrames && got.endState == want.endState;
        if (started_) GiveStart(viewerStart_);
        recording_ = nullptr;
        sign_ = nullptr;
        return outcome_;
    }

  private:
    const Recording* recording_ = nullptr;
    KGraphic* sign_ = nullptr;
    RecordedInputReader reader_;
    RecordingStart viewerStart_;
    ReplayOutcome outcome_;
    uint32_t taken_ = 0;
    uint32_t shown_ = 0;
    FrameWindow window_;
    bool started_ = false;
    bool exhausted_ = false;
    bool fast_ = false;
};

GameRecorder recorder;
ReplayPlayer player;
InputFrameSource* running = nullptr;

}  // namespace

const char* StartGameInput() {
    if (player.SetUp()) {
        if (player.Playing().start.pictures != PlayPictureFingerprint()) {
            return "This recording was played with other game pictures.";
        }
        player.Start();
        running = &player;
    } else {
        recorder.Start();
        running = &recorder;
    }
    BeginInputFrames(running);
    return nullptr;
}

void EndGameInput() {
    if (running == &recorder) recorder.Finish();
    if (running == &player) player.Finish();
    if (running != nullptr) EndInputFrames();
    running = nullptr;
}

bool ReplayingGame() {
    return player.SetUp();
}

const Recording* FinishedRecording() {
    return recorder.Finished();
}

void ForgetFinishedRecording() {
    recorder.Forget();
}

void SetUpReplay(const Recording& recording, KGraphic* sign) {
    player.SetUp(recording, sign);
}

ReplayOutcome FinishReplay() {
    if (player.SetUp()) return player.Outcome();
    ReplayOutcome none;
    none.stopped = true;
    return none;
}
