// A game recorded through a whole session and played back, frame for frame.
//
// The game is played once here, as the runner plays it, with a pilot that steers the
// bat after the ball (and lets it go once); what it did is written down as a runner
// script. That script played by tazzlewick-runner gives the same game, whose recording
// tazzlewick-runner --replay plays back: the same score, level and frames, and the
// same pictures. And the recording of the game played here, replayed here, shows the
// very frames of the game, every one of them. The game must have used what a recording
// has to carry: the gun, caught power-ups, the level skip, a pause and a lost ball.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "apps/runner/script.h"
#include "apps/runner/scriptqueue.h"
#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/play/playsound.h"
#include "game/play/truncate.h"
#include "game/screens/gamerecording.h"
#include "game/shell/startup.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/inputframes.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_dialog.h"
#include "tests/common/test_files.h"
#include "tests/e2e/runner_session.h"
#include "tests/replay/replaygames.h"

namespace fs = std::filesystem;
namespace hl = plat::headless;
namespace rs = runner_session;

namespace {

// Escape ends the game here, and the session a little after the name is typed.
constexpr int kGameEndMs = 75000;
constexpr uint32_t kSessionEndMs = kGameEndMs + 4000;
// The pilot lets the ball go in this stretch, so that a life is lost.
constexpr uint32_t kDropFromMs = 52000;
constexpr uint32_t kDropToMs = 62000;
// The replay's sign, which only the replay shows.
constexpr int kSignLeft = 606;
constexpr int kSignTop = 539;
constexpr int kSignRight = 784;
constexpr int kSignBottom = 600;
// The first level's panel closes over whatever was on screen before the game: the menu,
// or nothing in a replay of its own.
constexpr uint32_t kClosingFrames = 31;
constexpr uint32_t kShotEvery = 200;

// What a game showed and did, frame by frame.
struct Watched {
    std::map<uint32_t, uint64_t> frames;  // a fingerprint of each frame, by its number
    int32_t highestLevel = 0;
    int livesLost = 0;
    int32_t lastLives = 3;
    std::map<SoundCue, int> cues;
};
Watched* watching = nullptr;
// The pilot's moves, as script lines; null while nobody steers.
std::string* piloted = nullptr;

uint64_t FrameFingerprint() {
    const std::vector<uint16_t>& pixels = hl::LastFrame();
    const size_t width = static_cast<size_t>(hl::LastFrameWidth());
    uint64_t h = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const size_t x = i % width;
        const size_t y = i / width;
        if (x >= kSignLeft && x < kSignRight && y >= kSignTop && y < kSignBottom) continue;
        h = (h ^ pixels[i]) * 0x100000001B3ull;
    }
    return h;
}

// Where the bat's left edge should go: under the lowest ball on its way down, hit on
// the left, the middle or the right in turn; away from it while the ball is let go.
int32_t PilotTarget() {
    const Ball* chosen = nullptr;
    for (const Ball& b : gameState.balls) {
        if (!b.active) continue;
        const bool falling = b.vy > 0;
        if (chosen == nullptr || (falling && (chosen->vy <= 0 || b.y > chosen->y))) chosen = &b;
    }
    if (chosen == nullptr) return 400;
    const float centre = chosen->x + chosen->halfWidth;
    if (hl::Now() >= kDropFromMs && hl::Now() < kDropToMs) return centre < 450 ? 700 : 180;
    const float aims[] = {-0.3f, 0.0f, 0.3f};
    const float width = BatFrameWidth(gameState.batKind);
    const float aim = aims[(hl::Now() / 2500) % 3] * width;
    return TruncToInt(centre - width / 2 + aim);
}

void WatchFrame() {
    if (watching == nullptr || !InputFramesRunning()) return;
    watching->frames[InputFramesFlipped()] = FrameFingerprint();
    watching->highestLevel = std::max(watching->highestLevel, gameState.level);
    if (gameState.lives < watching->lastLives) ++watching->livesLost;
    watching->lastLives = gameState.lives;
    if (piloted != nullptr) {
        // Due in the next frame, as the same line of a script is.
        const uint32_t at = hl::Now() + 1;
        const int32_t x = PilotTarget();
        hl::AddMouseMove(at, x, 300);
        *piloted += std::to_string(at) + " move " + std::to_string(x) + " 300\n";
    }
}

// The result of the session's game as the runner printed it, without its prefix.
std::string ResultLine(const rs::RunResult& run, const std::string& what) {
    for (const std::string& line : run.games) {
        if (line.rfind(what + ": score", 0) == 0) return line.substr(what.size() + 2);
    }
    return std::string();
}

std::string ResultText(const RecordingResult& r) {
    return "score " + std::to_string(r.score) + ", level " + std::to_string(r.level) + ", frames " +
           std::to_string(r.frames);
}

class ReplaySessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path data = test_files::GeneratedDataTree();
        if (data.empty()) GTEST_SKIP() << "no generated data tree";
        root_ = test_files::FreshFolderForTest("tazzle-replay-session");
        for (const char* name : {"here", "runner"}) {
            const fs::path program = root_ / name;
            fs::create_directories(program);
            fs::copy(data / "data", program / "data", fs::copy_options::recursive);
            ASSERT_TRUE(replay_games::InstallLevels(program, TAZZLE_BINARY_DIR "/tazzle-levelc"));
        }
        frameShownObserver = WatchFrame;
        gameplayCueObserver = [](SoundCue cue) {
            if (watching != nullptr && InputFramesRunning()) ++watching->cues[cue];
        };
        gameRecordedObserver = [](const RecordingResult& r) { recorded_ = r; };
    }
    void TearDown() override {
        frameShownObserver = nullptr;
        gameplayCueObserver = nullptr;
        gameRecordedObserver = nullptr;
        watching = nullptr;
        piloted = nullptr;
        hl::Reset();
        if (!root_.empty() && !HasFailure()) fs::remove_all(root_);
    }

    void StartSession(const fs::path& program, Watched* watched) {
        hl::Reset();
        hl::ResetDialog();
        hl::SetExecutableDirectory(program.string());
        *watched = Watched{};
        watching = watched;
    }

    // The game through the menu and the table, as the runner runs it, with the pilot.
    void PlayHere(Watched* watched, std::string* script) {
        *script = replay_games::FixedScript(kGameEndMs);
        RunnerScript fixed;
        std::string error;
        ASSERT_TRUE(ParseScript(*script, &fixed, &error)) << error;
        StartSession(root_ / "here", watched);
        QueueScript(fixed, root_, true, kSessionEndMs);
        piloted = script;
        EXPECT_EQ(TazzleMain(), 0);
        piloted = nullptr;
    }

    fs::path root_;
    static RecordingResult recorded_;
};
RecordingResult ReplaySessionTest::recorded_;

TEST_F(ReplaySessionTest, AGameReplaysFrameForFrame) {
    Watched game;
    std::string script;
    PlayHere(&game, &script);
    const RecordingResult result = recorded_;
    const fs::path here = replay_games::OnlyRecording(root_ / "here");
    ASSERT_FALSE(here.empty());

    // The game did what a recording must carry through.
    EXPECT_GT(game.cues[SoundCue::Shoot], 0) << "the gun never fired";
    EXPECT_GE(game.cues[SoundCue::PowerUp] + game.cues[SoundCue::BatLarger] +
                  game.cues[SoundCue::ExtraLife],
              3)
        << "too few power-ups caught";
    EXPECT_GT(game.livesLost, 0);
    EXPECT_EQ(game.highestLevel, 3);
    EXPECT_EQ(result.frames, game.frames.size());

    // The script, played by the runner, is the same game; its recording, played back by
    // the runner, the same again.
    const fs::path runnerProgram = root_ / "runner";
    const std::string shots = "--game-shots " + std::to_string(kShotEvery);
    fs::create_directories(root_ / "played");
    const rs::RunResult played =
        rs::RunRunner(runnerProgram, root_ / "played", script, kSessionEndMs, shots);
    ASSERT_EQ(played.exitCode, 0) << played.errors;
    EXPECT_EQ(ResultLine(played, "game"), ResultText(result));
    const fs::path recording = replay_games::OnlyRecording(runnerProgram);
    ASSERT_FALSE(recording.empty());
    fs::create_directories(root_ / "replayed");
    const rs::RunResult replayed = rs::RunRunner(runnerProgram, root_ / "replayed", "", 0,
                                                 "--replay '" + recording.string() + "' " + shots);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.errors;
    EXPECT_EQ(ResultLine(replayed, "replay"), ResultText(result));
    int compared = 0;
    for (uint32_t frame = kShotEvery; frame <= result.frames; frame += kShotEvery) {
        char name[64];
        std::snprintf(name, sizeof name, "game-1-%06u.png", frame);
        rs::Picture a;
        rs::Picture b;
        ASSERT_TRUE(rs::ReadPicture(root_ / "played/shots" / name, &a)) << name;
        ASSERT_TRUE(rs::ReadPicture(root_ / "replayed/shots" / name, &b)) << name;
        ASSERT_EQ(a.pixels.size(), b.pixels.size()) << name;
        EXPECT_EQ(rs::DifferencesOutside(a, b, kSignLeft, kSignTop, kSignRight - kSignLeft,
                                         kSignBottom - kSignTop),
                  0)
            << name;
        ++compared;
    }
    EXPECT_GT(compared, 10);

    // Here, every frame.
    Watched replay;
    StartSession(root_ / "here", &replay);
    ReplayShowing showing;
    ASSERT_EQ(TazzleReplayMain(here.c_str(), &showing), 0) << showing.refusal;
    EXPECT_TRUE(showing.outcome.matches);
    EXPECT_EQ(ResultText(showing.outcome.played), ResultText(result));
    ASSERT_EQ(replay.frames.size(), game.frames.size());
    for (const auto& [frame, print] : game.frames) {
        if (frame <= kClosingFrames) continue;
        ASSERT_EQ(replay.frames[frame], print) << "frame " << frame << " differs";
    }
    EXPECT_EQ(replay.cues, game.cues);
}

}  // namespace
