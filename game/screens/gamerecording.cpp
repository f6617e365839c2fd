#include "game/screens/gamerecording.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "game/level/levelhash.h"
#include "game/level/levelprogress.h"
#include "game/level/levelset.h"
#include "game/play/carryover.h"
#include "game/play/gamestate.h"
#include "game/screens/keptgame.h"
#include "game/screens/pausescreen.h"
#include "game/screens/recordedinput.h"
#include "game/sound/music.h"
#include "game/sound/soundcues.h"
#include "game/toolkit/gamefiles.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/inputframes.h"
#include "game/toolkit/mouselatch.h"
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

// A kept game comes back in the pause: P, the pad's Start or a click goes on, Escape or
// the pad's Back ends it, so that the player can take the mouse first. The cursor is put
// where the game left it, so that the bat stays where it was.
void WaitForThePlayer() {
    const int32_t x = KControls::GetMouseX();
    const int32_t y = KControls::GetMouseY();
    KControls::ReleaseInputFrame();
    KControls::SetMousePosition(x, y);
    HoldInPause(true);
}

constexpr const char* kPlaysOtherwise = "holds a game that does not play back here as it was kept";

void HoldPresentation(bool held) {
    KGraphic::HoldDrawing(held);
    HoldSoundCues(held);
}

// The live input of a game being played, kept frame by frame. The game reads each frame
// as it is kept, so that what it reads and what a replay will read are one. A game of
// the main levels is also kept in its file at ends of frames of play; a kept game set up
// to go on is first played again from its recording, unseen.
class GameRecorder : public InputFrameSource {
  public:
    void SetUpKept(const Recording* kept) { kept_ = kept; }

    void Start() {
        // The whole buffer is taken before the first frame; its pages are touched only
        // as the recording fills them, and nothing is allocated while the game runs.
        // Without the memory the game goes on unrecorded.
        buffer_.reset(new (std::nothrow) uint8_t[kMaxRecordedInputBytes]);
        writer_ = RecordedInputWriter(buffer_.get(), buffer_ ? kMaxRecordedInputBytes : 0);
        finished_ = false;
        cutShort_ = buffer_ == nullptr;
        taken_ = 0;
        endOfPlay_ = false;
        keptOnQuit_ = false;
        ownsKept_ = false;
        keptFrames_ = 0;
        keptLevel_ = 0;
        // The player's own levels and the editor's plays are never kept.
        keeping_ = !IsLevelSetPlaying();
        if (keeping_ && keptBytes_.capacity() < kMaxRecordingFileSize) {
            keptBytes_.reserve(kMaxRecordingFileSize);
        }
        catchingUp_ = kept_ != nullptr;
        unseen_ = catchingUp_;
        if (catchingUp_) {
            gamepadBefore_ = gamepadFlag;
            start_ = kept_->start;
            start_.kept = false;
            GiveStart(start_);
            reader_ = RecordedInputReader(kept_->input, kept_->format);
            HoldPresentation(true);
            HoldMusic(true);
        } else {
            start_ = StartOfThisGame(true);
        }
    }

    void NoteEndOfFrameOfPlay() { endOfPlay_ = true; }
    bool Unseen() const { return unseen_; }

    bool NextFrame(KInputFrame* frame, bool* quit) override {
        const bool endOfPlay = endOfPlay_;
        endOfPlay_ = false;
        RecordedInput input;
        if (catchingUp_) {
            if (taken_ < kept_->result.inputFrames && reader_.Next(&input)) {
                Add(input);
                // The last kept frame is drawn, shown and heard: the game comes back to it.
                if (taken_ == kept_->result.inputFrames) ShowFromHere();
                *frame = ReplayInput(input);
                window_ = ReplayWindow(input);
                *quit = window_.quit;
                return true;
            }
            GoLive();
        }
        window_.quit = WindowClosed();
        window_.background = gameScreen != nullptr && !gameScreen->IsInFront();
        *quit = window_.quit;
        if (endOfPlay && keeping_ && !cutShort_) {
            const bool due =
                keptLevel_ != gameState.level || taken_ - keptFrames_ >= kKeepEveryFrames;
            if (*quit || due) {
                const bool kept = Keep();
                keptOnQuit_ = *quit && kept;
            }
        }
        input = RecordInput(KControls::ReadLiveInput(kRecordedKeys), window_, start_.gamepad);
        Add(input);
        *frame = ReplayInput(input);
        return true;
    }
    bool FrameInBackground() const override { return window_.background; }
    bool IsLive() const override { return !catchingUp_; }
    bool PresentsFrame() override { return !unseen_; }

    // True when the game enters no score: it stays kept, to be continued, or it is a kept
    // game that never came back.
    bool Finish(bool unfinished) {
        result_ = ResultSoFar();
        if (!writer_.Finish()) cutShort_ = true;
        bool noScore = unfinished && keptOnQuit_;
        if (kept_ != nullptr) {
            if (catchingUp_) {
                ShowFromHere();
                noScore = true;
                // Closed before it came back, the kept game stays as it was; one that
                // ended before its last frame plays otherwise here, and cannot come back.
                if (!unfinished) KeepDamagedPlayerFile(kKeptGameFileName, kPlaysOtherwise);
            }
            HoldMusic(false);
            catchingUp_ = false;
            gamepadFlag = gamepadBefore_;
            kept_ = nullptr;
        }
        // A game over takes its kept file with it, once the file is its own.
        if (!noScore && ownsKept_) DropKeptGame();
        finished_ = !noScore && !cutShort_ && writer_.Frames() == result_.inputFrames;
        if (finished_ && gameRecordedObserver != nullptr) gameRecordedObserver(result_);
        return noScore;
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
    void Add(const RecordedInput& input) {
        if (writer_.Frames() >= kMaxRecordedFrames || !writer_.Add(input)) cutShort_ = true;
        ++taken_;
    }

    void ShowFromHere() {
        if (!unseen_) return;
        unseen_ = false;
        HoldPresentation(false);
    }

    // The kept frames are played: from here the game is the player's again.
    void GoLive() {
        catchingUp_ = false;
        ShowFromHere();
        HoldMusic(false);
        const RecordingResult back = ResultSoFar();
        if (!(back == kept_->result)) {
            std::fprintf(stderr,
                         "tazzlewick: the kept game did not come back as it was left (score "
                         "%d, level %d, %u frames; it was %d, %d, %u); it goes on from here\n",
                         back.score, back.level, back.frames, kept_->result.score,
                         kept_->result.level, kept_->result.frames);
        }
        if (keptGameBackObserver != nullptr) keptGameBackObserver(back, kept_->result);
        // The file holds this game now: it goes when the game is over.
        ownsKept_ = keeping_;
        keptFrames_ = taken_;
        keptLevel_ = gameState.level;
        WaitForThePlayer();
    }

    // The game so far into its file: its start, the frames taken up to this end of a
    // frame of play, and the state they lead to.
    bool Keep() {
        Recording so{};
        so.start = start_;
        so.start.kept = true;
        so.result = ResultSoFar();
        so.input = {buffer_.get(), writer_.Size()};
        uint8_t run[kMaxRunRecordBytes];
        const size_t runBytes = writer_.OpenRunRecord(run);
        EncodeRecordingInto(so, {run, runBytes}, &keptBytes_);
        keptFrames_ = taken_;
        keptLevel_ = gameState.level;
        if (!WriteKeptGame(keptBytes_)) return false;
        ownsKept_ = true;
        return true;
    }

    RecordingStart start_;
    RecordingResult result_;
    std::unique_ptr<uint8_t[]> buffer_;
    RecordedInputWriter writer_;
    Recording recording_;
    FrameWindow window_;
    bool finished_ = false;
    bool cutShort_ = false;
    uint32_t taken_ = 0;

    bool keeping_ = false;    // a game of the main levels: kept while it is played
    bool endOfPlay_ = false;  // the next frame taken follows the end of a frame of play
    bool keptOnQuit_ = false;
    bool ownsKept_ = false;  // the kept file holds this game
    uint32_t keptFrames_ = 0;
    int32_t keptLevel_ = 0;
    std::vector<uint8_t> keptBytes_;

    const Recording* kept_ = nullptr;  // the kept game set up to go on
    RecordedInputReader reader_;
    bool catchingUp_ = false;
    bool unseen_ = false;
    uint8_t gamepadBefore_ = 0;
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
        // A kept game is played to where it stopped: its frames run out after a flip,
        // and the game is closed there.
        const bool kept = recording_->start.kept;
        outcome_.matches = !outcome_.stopped && exhausted_ == kept && reader_.AtEnd() &&
                           taken_ == want.inputFrames && got.score == want.score &&
                           got.level == want.level && got.frames == want.frames &&
                           got.inputFrames == want.inputFrames + (kept ? 1 : 0) &&
                           got.endState == want.endState;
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

void (*keptGameBackObserver)(const RecordingResult& back, const RecordingResult& kept) = nullptr;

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

bool EndGameInput(bool unfinished) {
    bool kept = false;
    if (running == &recorder) kept = recorder.Finish(unfinished);
    if (running == &player) player.Finish();
    if (running != nullptr) EndInputFrames();
    // A kept game set up for a game that never started is let go; its file stays.
    if (running == nullptr) recorder.SetUpKept(nullptr);
    running = nullptr;
    return kept;
}

void NoteEndOfFrameOfPlay() {
    if (running == &recorder) recorder.NoteEndOfFrameOfPlay();
}

bool ReplayingGame() {
    return player.SetUp();
}

bool GameUnseen() {
    return running == &recorder && recorder.Unseen();
}

void SetUpKeptGame(const Recording& kept) {
    recorder.SetUpKept(&kept);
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
