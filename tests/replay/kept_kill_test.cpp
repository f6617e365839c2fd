// A game killed at any moment of play is still there to continue: the runner is killed
// (SIGKILL) at 20 random frames of one game (a pilot's, written down as a script), now
// and then while it writes the kept game, and each time the next start would offer a
// game no more than 10 s of play older than the kill, never a damaged file. The last one
// is continued, by a runner started afresh.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/ksystem.h"
#include "game/level/levelprogress.h"
#include "game/screens/gamerecording.h"
#include "game/screens/keptgame.h"
#include "game/shell/startup.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/inputframes.h"
#include "game/toolkit/settings.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_dialog.h"
#include "tests/common/test_files.h"
#include "tests/e2e/runner_session.h"
#include "tests/replay/pilot.h"

namespace {

namespace fs = std::filesystem;
namespace hl = plat::headless;
namespace rs = runner_session;

constexpr int kKills = 20;
// 10 s of play, in frames of 14 ms.
constexpr uint32_t kTenSeconds = 10000 / 14;
// Kills fall from the first frames of play to 21 s into the game: long enough for the
// game's first write and two after it, short enough for twenty sessions.
constexpr uint32_t kFirstKill = 100;
constexpr uint32_t kLastKill = 1500;

// The game: Play, Space held (it launches each ball and fires the gun), the bat steered
// under the ball by the pilot, in a session of its own written down as a script; the
// window closes a little after the last kill's frame.
std::string PilotedGame(const fs::path& program, const fs::path& scriptFile) {
    static pilot::Script* script = nullptr;
    const bool played = pilot::InOwnProcess([&] {
        pilot::Script s;
        script = &s;
        hl::Reset();
        hl::ResetDialog();
        hl::SetExecutableDirectory(program.string());
        frameShownObserver = [] {
            if (!InputFramesRunning()) return;
            const uint32_t at = hl::Now() + 1;
            const uint32_t flip = InputFramesFlipped();
            if (flip == kLastKill + 200) script->Close(at);
            if (flip <= kLastKill + 200) script->Move(at, pilot::Target(flip));
        };
        s.Click(1000, 400, 225);
        s.Key(2000, plat::Key::Space, "Space", true);
        TazzleMain();
        std::ofstream(scriptFile) << s.text;
    });
    return played ? test_files::ReadText(scriptFile) : std::string();
}

// The last frame of the game the runner had shown, from its --progress lines.
uint32_t LastFrameShown(const std::string& output) {
    uint32_t last = 0;
    size_t at = 0;
    while ((at = output.find("play: ", at)) != std::string::npos) {
        last = static_cast<uint32_t>(std::stoul(output.substr(at + 6)));
        at += 6;
    }
    return last;
}

// Runs the runner until it has shown frame `frame` of the game, and kills it after
// `delay` microseconds more. The last frame it showed, or 0 when it ended first.
uint32_t KillAt(const fs::path& program, const fs::path& folder, uint32_t frame, useconds_t delay) {
    const fs::path out = folder / "stdout.txt";
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return 0;
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 1);
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        const std::string runner = TAZZLE_BINARY_DIR "/tazzlewick-runner";
        execl(runner.c_str(), runner.c_str(), program.c_str(), (folder / "script.txt").c_str(),
              "--out", (folder / "shots").c_str(), "--progress", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    std::FILE* lines = fdopen(pipeEnds[0], "r");
    std::string output;
    char line[256];
    bool killed = false;
    while (std::fgets(line, sizeof line, lines) != nullptr) {
        output += line;
        if (!killed && std::strncmp(line, "play: ", 6) == 0 &&
            std::strtoul(line + 6, nullptr, 10) >= frame) {
            usleep(delay);
            kill(child, SIGKILL);
            killed = true;
        }
    }
    std::fclose(lines);
    int status = 0;
    waitpid(child, &status, 0);
    std::ofstream(out) << output;
    const bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return killed && wasKilled ? LastFrameShown(output) : 0;
}

bool AnyDamaged(const fs::path& program) {
    for (const auto& file : fs::directory_iterator(program)) {
        if (file.path().filename().string().find(".damaged") != std::string::npos) return true;
    }
    return false;
}

TEST(KeptGameKilled, AGameKilledAtAnyMomentIsThereToContinue) {
    const fs::path data = test_files::GeneratedDataTree();
    if (data.empty()) GTEST_SKIP() << "no generated data tree";
    const fs::path root = test_files::FreshFolderForTest("tazzle-kept-kill");
    const fs::path program = root / "program";
    rs::CopyDataTree(data, program);
    const fs::path folder = root / "session";
    fs::create_directories(folder);
    // The game lasts beyond the last kill: it is closed, not over, and so kept.
    const std::string game = PilotedGame(program, folder / "script.txt");
    ASSERT_FALSE(game.empty());
    ASSERT_TRUE(fs::exists(program / kKeptGameFileName)) << "the game ended before the kills";
    for (const char* left : {"highscores.raw", "recordings", kKeptGameFileName}) {
        fs::remove_all(program / left);
    }

    // The kept game is judged as the menu judges it, in this process.
    hl::Reset();
    hl::SetExecutableDirectory(program.string());
    InitAppDirectory();
    OpenSettings();
    levelCount = GetDataInt("levelcount");

    // Every other kill comes as the game writes the kept game, or about then: the frame
    // before one of its writes, and up to two milliseconds more. The first kill finds
    // where the writes fall: the game's first, then every kKeepEveryFrames.
    std::mt19937 random(24);
    std::uniform_int_distribution<uint32_t> moment(kFirstKill, kLastKill);
    std::uniform_int_distribution<uint32_t> write(1, (kLastKill - kFirstKill) / kKeepEveryFrames);
    std::uniform_int_distribution<useconds_t> delay(0, 2000);
    uint32_t firstWrite = 0;
    for (int round = 0; round < kKills; ++round) {
        const bool nearAWrite = round % 2 == 1;
        const uint32_t at = round == 0   ? kFirstKill
                            : nearAWrite ? firstWrite + write(random) * kKeepEveryFrames - 1
                                         : moment(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed at frame " + std::to_string(at));
        fs::remove(program / kKeptGameFileName);
        const uint32_t shown = KillAt(program, folder, at, round == 0 ? 0 : delay(random));
        ASSERT_GE(shown, at) << "the runner ended before the kill";
        const Recording* kept = ReadKeptGame();
        ASSERT_NE(kept, nullptr) << "no game to continue";
        // The runner may have gone one frame further than it said.
        EXPECT_LE(shown + 1 - kept->result.frames, kTenSeconds);
        EXPECT_LE(kept->result.frames, shown + 1);
        EXPECT_FALSE(AnyDamaged(program));
        if (round == 0) firstWrite = kept->result.frames;
    }

    // A new start offers it and goes on with it, from the frame it was kept at.
    const Recording* kept = ReadKeptGame();
    ASSERT_NE(kept, nullptr);
    const uint32_t keptFrames = kept->result.frames;
    fs::create_directories(root / "next");
    const rs::RunResult next = rs::RunRunner(
        program, root / "next", "1000 key C\n3000 key P\n4000 key Escape\n", 20000, "--progress");
    ASSERT_EQ(next.exitCode, 0) << next.errors;
    EXPECT_EQ(next.errors.find("damaged"), std::string::npos) << next.errors;
    const std::string shown = test_files::ReadText(root / "next/stdout.txt");
    const size_t first = shown.find("play: ");
    ASSERT_NE(first, std::string::npos) << "the kept game was not continued";
    EXPECT_EQ(std::stoul(shown.substr(first + 6)), keptFrames);
    EXPECT_FALSE(fs::exists(program / kKeptGameFileName)) << "the game ended, but stays kept";
    EXPECT_FALSE(AnyDamaged(program));
    // What a kill in mid-write left, the new start cleared.
    for (const auto& file : fs::directory_iterator(program)) {
        EXPECT_EQ(file.path().filename().string().find(".tmp."), std::string::npos) << file.path();
    }
    if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
