// continue_bench: how long a kept game takes to come back, for games of 1 minute, 10
// minutes and an hour of play, on the headless backend with the generated data.
//
// One game is played as a player plays it, from the main menu: Play, Space held (it
// launches each ball and fires the gun), the bat steered under the lowest falling ball.
// At 1 minute of play the window is closed, and the program ends with the game kept; a
// new start continues it with C, and the time from the menu frame that read C to the
// first frame of the game come back is the figure. The game then goes on (P), to be
// closed again at 10 minutes, and again at an hour. Prints, as "figure: NAME = VALUE
// UNIT": the time to come back and the kept file's size for each, and the time one
// write of the hour's file takes; leaves the hour's kept game as continue-1h.tzr in the
// folder it was run from, for the real program to continue (bench/run.sh). Run from the
// build folder, or with TAZZLE_DATA_DIR set.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/play/truncate.h"
#include "game/screens/gamerecording.h"
#include "game/screens/keptgame.h"
#include "game/shell/startup.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/inputframes.h"
#include "game/toolkit/rawfile.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_dialog.h"

namespace fs = std::filesystem;
namespace hl = plat::headless;

namespace {

using Clock = std::chrono::steady_clock;

// Frames of play, 14 ms each.
constexpr uint32_t kFramesPerMinute = 60000 / 14;

struct Stretch {
    const char* name;
    uint32_t frames;  // where the window is closed, in frames of the game
};
constexpr Stretch kStretches[] = {
    {"1min", kFramesPerMinute}, {"10min", 10 * kFramesPerMinute}, {"1h", 60 * kFramesPerMinute}};

// The stretch being played; past the last, nothing is closed.
size_t playing = 0;
bool closing = false;
bool inGame = false;
bool ended = false;  // the game ended before its stretch did
Clock::time_point lastMenuFrame;
Clock::time_point cameBack;
bool back = false;
RecordingResult backTo;

fs::path DataDir() {
    if (const char* env = std::getenv("TAZZLE_DATA_DIR")) return env;
    return TAZZLE_BINARY_DIR;
}

// Where the bat's left edge goes: under the lowest ball on its way down.
int32_t PilotTarget() {
    const Ball* chosen = nullptr;
    for (const Ball& b : gameState.balls) {
        if (!b.active) continue;
        if (chosen == nullptr || (b.vy > 0 && (chosen->vy <= 0 || b.y > chosen->y))) chosen = &b;
    }
    if (chosen == nullptr) return 400;
    const float width = BatFrameWidth(gameState.batKind);
    return TruncToInt(chosen->x + chosen->halfWidth - width / 2);
}

// At every frame shown: the pilot in a game, and the window closed at the stretch's end.
void WatchFrame() {
    const uint32_t at = hl::Now() + 1;
    if (!InputFramesRunning()) {
        if (!back) lastMenuFrame = Clock::now();
        // A game over, or all levels passed, before the hour: the program is closed.
        if (inGame && !closing) {
            ended = true;
            closing = true;
            hl::AddClose(at);
        }
        return;
    }
    inGame = true;
    hl::AddMouseMove(at, PilotTarget(), 300);
    if (!closing && playing < std::size(kStretches) &&
        InputFramesFlipped() >= kStretches[playing].frames) {
        hl::AddClose(at);
        closing = true;
    }
}

// One start of the program, the menu answered by script: ends when the window closes.
void Session(bool continuing) {
    hl::Reset();
    hl::ResetDialog();
    hl::SetExecutableDirectory(fs::current_path().string());
    hl::SetIdleLimit(0);
    closing = false;
    inGame = false;
    back = false;
    if (continuing) {
        hl::AddKey(1000, plat::Key::C, true);
        hl::AddKey(1040, plat::Key::C, false);
    } else {
        hl::AddMouseMove(1000, 400, 225);
        hl::AddButton(1000, true);
        hl::AddButton(1040, false);
        hl::AddKey(2000, plat::Key::Space, true);
    }
    TazzleMain();
}

// Once the game is back: it goes on, P ending its pause, Space held again.
void GameBack(const RecordingResult& to, const RecordingResult&) {
    cameBack = Clock::now();
    back = true;
    backTo = to;
    const uint32_t at = hl::Now() + 1;
    if (++playing == std::size(kStretches)) {
        hl::AddClose(at);
        closing = true;
        return;
    }
    hl::AddKey(at, plat::Key::P, true);
    hl::AddKey(at + 40, plat::Key::P, false);
    hl::AddKey(at + 60, plat::Key::Space, true);
}

void Figure(const std::string& name, double value, const char* unit) {
    std::printf("figure: %s = %.3f %s\n", name.c_str(), value, unit);
    std::fflush(stdout);
}

}  // namespace

int main() {
    const fs::path data = DataDir();
    if (!fs::exists(data / "tazzle.ini")) {
        std::fprintf(stderr, "continue_bench: no generated data tree in %s\n", data.c_str());
        return 1;
    }
    const fs::path program =
        fs::temp_directory_path() / ("tazzle-continue-bench-" + std::to_string(::getpid()));
    fs::create_directories(program);
    for (const char* entry : {"tazzle.ini", "data"}) {
        fs::copy(data / entry, program / entry, fs::copy_options::recursive);
    }
    const fs::path here = fs::current_path();
    fs::current_path(program);
    frameShownObserver = WatchFrame;
    keptGameBackObserver = GameBack;

    Session(false);
    int status = 0;
    for (const Stretch& stretch : kStretches) {
        const uintmax_t size = fs::exists(kKeptGameFileName) ? fs::file_size(kKeptGameFileName) : 0;
        Session(true);
        if (!back || ended) {
            std::fprintf(stderr, "continue_bench: the game of %s did not come back\n",
                         stretch.name);
            status = 1;
            break;
        }
        const double seconds = std::chrono::duration<double>(cameBack - lastMenuFrame).count();
        Figure(std::string("continue_") + stretch.name, seconds * 1000.0, "ms");
        Figure(std::string("continue_file_") + stretch.name, static_cast<double>(size) / 1024.0,
               "KiB");
        std::printf("note: the game at %s: level %d, score %d, %u frames\n", stretch.name,
                    backTo.level, backTo.score, backTo.frames);
    }
    // The hour's file written again, as the game keeps it every 10 s of play.
    std::vector<uint8_t> bytes;
    if (status == 0 && ReadFileUpTo(kKeptGameFileName, kMaxRecordingFileSize, &bytes)) {
        constexpr int kWrites = 20;
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kWrites; ++i) WriteKeptGame(bytes);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        Figure("continue_write_1h", seconds * 1000.0 / kWrites, "ms");
    }
    std::error_code ec;
    if (status == 0)
        fs::copy_file(kKeptGameFileName, here / "continue-1h.tzr",
                      fs::copy_options::overwrite_existing, ec);
    fs::current_path(here);
    fs::remove_all(program);
    return status;
}
