// A game left and continued is the game played without a break.
//
// A pilot plays one game on the replay tests' levels, from the menu: Space held (it
// launches each ball and fires the gun), the bat under the lowest falling ball, the
// level skipped once into level 2, Escape at the end, a name typed. Its moves and keys
// are made at frames of the game, so that the same frames get them whenever the game is
// played. Played without a break, that is the whole game; played again, the window is
// closed in level 2 with several balls in flight and items falling, and the next start
// goes on with C, P and the same moves. The game that came back is the one that was
// left, every frame after it is the unbroken game's frame, it ends in the same state
// and leaves the very same recording. Each session is played in a process of its own,
// as a player's are, and writes down what it did as a runner script: the same scripts,
// played by tazzlewick-runner, give the same games, and the recording of the continued
// one, played back by the runner, the same score and frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/play/carryover.h"
#include "game/play/gamestate.h"
#include "game/screens/gamerecording.h"
#include "game/screens/keptgame.h"
#include "game/shell/startup.h"
#include "game/sound/music.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/inputframes.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_dialog.h"
#include "tests/common/test_files.h"
#include "tests/e2e/runner_session.h"
#include "tests/replay/pilot.h"
#include "tests/replay/replaygames.h"

namespace fs = std::filesystem;
namespace hl = plat::headless;
namespace rs = runner_session;

namespace {

// In frames of the game: the level skip, the earliest close, and the end, that many
// frames after the close.
constexpr uint32_t kSkipAt = 600;
constexpr uint32_t kCloseFrom = 1500;
constexpr uint32_t kCloseBy = 6000;
constexpr uint32_t kEndAfterClose = 1200;

enum class Part { Unbroken, Closed, Continued };

// What a session did and saw; written by the session's process, read by the test.
struct Session {
    pilot::Script script;
    uint32_t closedAt = 0;  // the flip after which the window was closed (Closed)
    uint32_t endAt = 0;     // the flip after which Escape was pressed
    bool recorded = false;
    RecordingResult result;  // the game recorded to its end
    bool back = false;
    RecordingResult cameBack, kept;       // the game come back, and as it was kept
    std::map<uint32_t, uint64_t> frames;  // each flip of the game, the picture shown
    std::map<uint32_t, uint64_t> states;  // and the state of play after it
    std::map<uint32_t, int32_t> targets;  // the pointer's x chosen at it
    int32_t closedLevel = 0, closedBalls = 0, closedItems = 0;
    uint32_t firstFlipShown = 0;  // the game's first flip shown in this session
    std::string music;            // the track the game came back with
};

// ---- inside a session's process ----

Part part = Part::Unbroken;
Session* now = nullptr;
uint32_t closeAt = 0;  // for Closed: the flip to close after (found by the unbroken game)
uint32_t endAt = 0;    // for Continued: the flip to end after
bool gameOver = false;
bool named = false;

uint64_t PictureHash() {
    const std::vector<uint16_t>& pixels = hl::LastFrame();
    uint64_t h = 0xCBF29CE484222325ull;
    for (uint16_t p : pixels) h = (h ^ p) * 0x100000001B3ull;
    return h;
}

void WatchFrame() {
    const uint32_t at = hl::Now() + 1;
    if (!InputFramesRunning()) {
        if (now->frames.empty()) return;
        // The game is over: the name, then the session ends. A game closed ends the
        // session by itself.
        if (!named && part != Part::Closed) {
            named = true;
            pilot::Script& script = now->script;
            script.Stroke(at + 500, plat::Key::A, "A");
            script.Stroke(at + 700, plat::Key::B, "B");
            script.Stroke(at + 900, plat::Key::C, "C");
            script.Stroke(at + 1100, plat::Key::Return, "Return");
            script.Close(at + 3000);
        }
        return;
    }
    const uint32_t flip = InputFramesFlipped();
    if (now->firstFlipShown == 0) now->firstFlipShown = flip;
    // The frame a game came back to was taken as it came, before its pause.
    if (!now->frames.count(flip)) now->frames[flip] = PictureHash();
    now->states[flip] = PlayStateFingerprint();
    if (gameOver) return;
    pilot::Script& script = now->script;
    const int32_t x = pilot::Target(flip);
    now->targets[flip] = x;
    script.Move(at, x);
    if (flip == kSkipAt) {
        script.Key(at, plat::Key::Up, "Up", true);
        script.Stroke(at, plat::Key::F4, "F4");
        script.Key(at + pilot::kKeyMs, plat::Key::Up, "Up", false);
    }
    if (part == Part::Unbroken && now->closedAt == 0 && flip >= kCloseFrom && flip <= kCloseBy &&
        gameState.level == 2) {
        int balls = 0;
        int items = 0;
        for (const Ball& b : gameState.balls) balls += b.active;
        for (const PowerUpItem& item : gameState.powerUps) items += item.active;
        if (balls >= 2 && items >= 1) {
            // Where the other session closes the window; this one plays on.
            now->closedAt = flip;
            now->closedLevel = gameState.level;
            now->closedBalls = balls;
            now->closedItems = items;
            endAt = flip + kEndAfterClose;
        }
    }
    if (part == Part::Closed && flip == closeAt) {
        script.Close(at);
        now->closedAt = flip;
        gameOver = true;
    }
    if (endAt != 0 && flip == endAt) {
        now->endAt = flip;
        script.Key(at, plat::Key::Space, "Space", false);
        script.Stroke(at, plat::Key::Escape, "Escape");
        gameOver = true;
    }
}

// Back from the kept game, its frame shown and the pause to come: the pointer where the
// game left it would have had it next, Space held, and P goes on.
void GameBack(const RecordingResult& back, const RecordingResult& kept) {
    now->back = true;
    now->cameBack = back;
    now->kept = kept;
    now->frames[back.frames] = PictureHash();
    now->music = fs::path(CurrentMusicFile()).filename().string();
    const uint32_t at = hl::Now() + 1;
    const auto target = now->targets.find(kept.frames - 1);
    now->script.Move(at, target != now->targets.end() ? target->second : 400);
    now->script.Key(at, plat::Key::Space, "Space", true);
    now->script.Stroke(at + 40, plat::Key::P, "P");
}

void Write(const Session& s, const fs::path& file) {
    std::ofstream out(file);
    auto result = [&](const char* name, const RecordingResult& r) {
        out << name << " " << r.score << " " << r.level << " " << r.frames << " " << r.inputFrames
            << " " << r.endState << "\n";
    };
    out << "closed " << s.closedAt << " " << s.closedLevel << " " << s.closedBalls << " "
        << s.closedItems << "\nend " << s.endAt << "\nfirst " << s.firstFlipShown << "\nmusic "
        << s.music << "\n";
    if (s.recorded) result("result", s.result);
    if (s.back) {
        result("back", s.cameBack);
        result("kept", s.kept);
    }
    for (const auto& [flip, hash] : s.frames) out << "frame " << flip << " " << hash << "\n";
    for (const auto& [flip, state] : s.states) out << "state " << flip << " " << state << "\n";
    for (const auto& [flip, x] : s.targets) out << "target " << flip << " " << x << "\n";
    std::ofstream(file.string() + ".script") << s.script.text;
}

bool Read(const fs::path& file, Session* s) {
    std::ifstream in(file);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        auto result = [&](RecordingResult* r) {
            words >> r->score >> r->level >> r->frames >> r->inputFrames >> r->endState;
        };
        uint32_t flip = 0;
        if (what == "closed") {
            words >> s->closedAt >> s->closedLevel >> s->closedBalls >> s->closedItems;
        } else if (what == "end") {
            words >> s->endAt;
        } else if (what == "first") {
            words >> s->firstFlipShown;
        } else if (what == "music") {
            words >> s->music;
        } else if (what == "result") {
            s->recorded = true;
            result(&s->result);
        } else if (what == "back") {
            s->back = true;
            result(&s->cameBack);
        } else if (what == "kept") {
            result(&s->kept);
        } else if (what == "frame" && words >> flip) {
            words >> s->frames[flip];
        } else if (what == "state" && words >> flip) {
            words >> s->states[flip];
        } else if (what == "target" && words >> flip) {
            words >> s->targets[flip];
        }
    }
    s->script.text = test_files::ReadText(file.string() + ".script");
    return true;
}

// One session in a process of its own, as a player's.
bool PlaySession(Part which, const fs::path& program, const fs::path& out, const Session& before,
                 uint32_t closeAfter, uint32_t endAfter) {
    return pilot::InOwnProcess([&] {
        Session s;
        s.targets = before.targets;
        part = which;
        now = &s;
        closeAt = closeAfter;
        endAt = endAfter;
        hl::Reset();
        hl::ResetDialog();
        hl::SetExecutableDirectory(program.string());
        frameShownObserver = WatchFrame;
        gameRecordedObserver = [](const RecordingResult& r) {
            now->recorded = true;
            now->result = r;
        };
        keptGameBackObserver = GameBack;
        if (which == Part::Continued) {
            s.script.Stroke(1000, plat::Key::C, "C");
        } else {
            s.script.Click(1000, 400, 225);
            s.script.Key(2000, plat::Key::Space, "Space", true);
        }
        TazzleMain();
        Write(s, out);
    });
}

std::string Bytes(const fs::path& file) {
    return test_files::ReadText(file);
}

std::string ResultLine(const RecordingResult& r) {
    return "score " + std::to_string(r.score) + ", level " + std::to_string(r.level) + ", frames " +
           std::to_string(r.frames);
}

class ContinueSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path data = test_files::GeneratedDataTree();
        if (data.empty()) GTEST_SKIP() << "no generated data tree";
        root_ = test_files::FreshFolderForTest("tazzle-continue-session");
        for (const char* name : {"unbroken", "broken", "runner-unbroken", "runner-broken"}) {
            const fs::path program = root_ / name;
            fs::create_directories(program);
            fs::copy(data / "data", program / "data", fs::copy_options::recursive);
            ASSERT_TRUE(replay_games::InstallLevels(program, TAZZLE_BINARY_DIR "/tazzle-levelc"));
        }
    }
    void TearDown() override {
        if (!root_.empty() && !HasFailure()) fs::remove_all(root_);
    }

    fs::path root_;
};

TEST_F(ContinueSessionTest, AGameLeftAndContinuedIsTheGamePlayedWithoutABreak) {
    Session unbroken;
    ASSERT_TRUE(PlaySession(Part::Unbroken, root_ / "unbroken", root_ / "unbroken.txt", {}, 0, 0));
    ASSERT_TRUE(Read(root_ / "unbroken.txt", &unbroken));
    ASSERT_NE(unbroken.closedAt, 0u) << "never two balls and an item in level 2";
    ASSERT_TRUE(unbroken.recorded);
    EXPECT_EQ(unbroken.endAt, unbroken.closedAt + kEndAfterClose) << "the game ended by itself";
    EXPECT_GE(unbroken.closedBalls, 2);

    // Closed there: the game is kept, and enters no score yet.
    Session closed;
    ASSERT_TRUE(PlaySession(Part::Closed, root_ / "broken", root_ / "closed.txt", unbroken,
                            unbroken.closedAt, 0));
    ASSERT_TRUE(Read(root_ / "closed.txt", &closed));
    EXPECT_FALSE(closed.recorded);
    const fs::path kept = root_ / "broken" / kKeptGameFileName;
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_FALSE(fs::exists(root_ / "broken" / "recordings"));
    const std::string keptBytes = Bytes(kept);

    Session continued;
    ASSERT_TRUE(PlaySession(Part::Continued, root_ / "broken", root_ / "continued.txt", closed, 0,
                            unbroken.endAt));
    ASSERT_TRUE(Read(root_ / "continued.txt", &continued));
    ASSERT_TRUE(continued.back) << "the game did not come back";
    // It came back to the state it was kept in, which is the unbroken game's at that
    // frame: the window closed right after the frame it came back to.
    const RecordingResult& back = continued.cameBack;
    EXPECT_EQ(back, continued.kept);
    EXPECT_EQ(back.frames, closed.closedAt + 1);
    ASSERT_TRUE(unbroken.states.count(back.frames));
    EXPECT_EQ(back.endState, unbroken.states[back.frames]);
    EXPECT_EQ(back.level, 2);
    EXPECT_EQ(continued.music, replay_games::kLevels[1].music) << "not the level's music";
    // Its first frame shown is that frame, as the unbroken game showed it, and so is every
    // frame after it, to the game's end.
    EXPECT_EQ(continued.firstFlipShown, back.frames);
    ASSERT_FALSE(continued.frames.empty());
    int compared = 0;
    for (const auto& [flip, hash] : continued.frames) {
        ASSERT_TRUE(unbroken.frames.count(flip)) << "frame " << flip;
        ASSERT_EQ(hash, unbroken.frames[flip]) << "frame " << flip << " differs";
        ++compared;
    }
    EXPECT_GT(compared, static_cast<int>(kEndAfterClose));
    EXPECT_EQ(continued.frames.rbegin()->first, unbroken.frames.rbegin()->first);
    // The same end, and the same recording, kept with the same entry of the table; the
    // kept game is gone with its end.
    ASSERT_TRUE(continued.recorded);
    EXPECT_EQ(continued.result, unbroken.result);
    const fs::path recording = replay_games::OnlyRecording(root_ / "unbroken");
    ASSERT_FALSE(recording.empty());
    const fs::path continuedRecording = root_ / "broken/recordings" / recording.filename();
    ASSERT_TRUE(fs::exists(continuedRecording));
    EXPECT_EQ(Bytes(continuedRecording), Bytes(recording));
    EXPECT_FALSE(fs::exists(kept));

    // The runner, given the scripts the sessions wrote down, plays the same games.
    auto runner = [&](const char* program, const char* name, const std::string& script,
                      const std::string& options = "") {
        fs::create_directories(root_ / name);
        return rs::RunRunner(root_ / program, root_ / name, script, 0, options);
    };
    const rs::RunResult whole = runner("runner-unbroken", "run-unbroken", unbroken.script.text);
    ASSERT_EQ(whole.exitCode, 0) << whole.errors;
    EXPECT_EQ(whole.games, std::vector<std::string>{"game: " + ResultLine(unbroken.result)});
    const rs::RunResult first = runner("runner-broken", "run-closed", closed.script.text);
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_TRUE(first.games.empty());
    EXPECT_EQ(Bytes(root_ / "runner-broken" / kKeptGameFileName), keptBytes);
    const rs::RunResult second = runner("runner-broken", "run-continued", continued.script.text);
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_EQ(second.games, whole.games);
    const fs::path runnerRecording = root_ / "runner-broken/recordings" / recording.filename();
    EXPECT_EQ(Bytes(runnerRecording), Bytes(recording));
    // And the continued game's recording plays back from its first frame, across the
    // break, to the same score and frames.
    const rs::RunResult replayed =
        runner("runner-broken", "run-replayed", "", "--replay '" + runnerRecording.string() + "'");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.errors;
    EXPECT_EQ(replayed.games, std::vector<std::string>{"replay: " + ResultLine(unbroken.result)});
}

}  // namespace
