// tazzlewick-runner PROGRAM_DIR [SCRIPT] [--replay FILE] [--out DIR] [--until MS]
//                   [--game-shots N] [--progress] [--edit [FILE]]
// The whole game on the headless backend, driven by a script, at full speed; or one
// recording played back.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "apps/runner/script.h"
#include "apps/runner/scriptqueue.h"
#include "game/editor/editor.h"
#include "game/screens/gamerecording.h"
#include "game/shell/startup.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/inputframes.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_dialog.h"

namespace {

namespace hl = plat::headless;

int Usage() {
    std::fputs(
        "usage: tazzlewick-runner PROGRAM_DIR SCRIPT [--out DIR] [--until MS] [--game-shots N]\n"
        "                         [--progress] [--edit [FILE]]\n"
        "       tazzlewick-runner PROGRAM_DIR [SCRIPT] --replay FILE [--out DIR] [--until MS]\n"
        "                         [--game-shots N] [--progress]\n",
        stderr);
    return 2;
}

// Reads in binary mode, so the text arrives byte for byte; a carriage return before a newline is
// dropped later, when ParseScript splits the line into words. An empty file succeeds and gives an
// empty script. On failure the text is left untouched.
bool ReadFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    return true;
}

bool ParseNumber(const std::string& text, uint32_t* value) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    *value = static_cast<uint32_t>(std::stoul(text));
    return true;
}

// --game-shots: every Nth frame of each game recorded or replayed, by its number in the
// game, so that a game and its replay can be compared frame for frame.
struct GameShots {
    uint32_t every = 0;
    std::filesystem::path outDir;
    uint32_t games = 0;      // games begun so far in the session
    uint32_t lastFrame = 0;  // the frame of the current game at the last shot
};
GameShots gameShots;

void SaveGameShot() {
    const uint32_t frame = InputFramesFlipped();
    if (!InputFramesRunning()) return;
    // A game's frames count up from 1; a lower number is the next game.
    if (gameShots.games == 0 || frame <= gameShots.lastFrame) ++gameShots.games;
    gameShots.lastFrame = frame;
    if (frame % gameShots.every != 0) return;
    char name[64];
    std::snprintf(name, sizeof name, "game-%u-%06u.png", gameShots.games, frame);
    hl::SaveLastFrame((gameShots.outDir / name).string());
}

// --progress: each frame of a game shown, by its number in the game, as it is shown, so
// that a session killed meanwhile tells how far its game had come.
bool printProgress = false;

void WatchGameFrame() {
    if (gameShots.every != 0) SaveGameShot();
    if (printProgress && InputFramesRunning()) {
        std::printf("play: %u\n", InputFramesFlipped());
        std::fflush(stdout);
    }
}

void PrintGame(const char* what, const RecordingResult& r) {
    std::printf("%s: score %d, level %d, frames %u\n", what, r.score, r.level, r.frames);
    std::fflush(stdout);
}

// A shot whose time came after the last presented frame gets that last frame.
void SaveMissedShots(const RunnerScript& script, const std::filesystem::path& outDir) {
    for (const ScriptEvent& e : script.events) {
        if (e.action != ScriptAction::Shot) continue;
        const std::filesystem::path png = outDir / (e.name + ".png");
        std::error_code ec;
        // A time beyond the final clock means the run ended before the shot was due, so no picture
        // is made for it. The error code keeps exists from throwing; a failed query counts as no
        // file.
        if (!std::filesystem::exists(png, ec) && e.ms <= hl::Now()) {
            hl::SaveLastFrame(png.string());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string programDir = argv[1];
    std::string scriptPath;
    std::string replayPath;
    std::filesystem::path outDir = ".";
    bool hasUntil = false;
    uint32_t until = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--edit") {
            // As the game's own option: the file is optional.
            const bool file = i + 1 < argc && argv[i + 1][0] != '-';
            OpenInEditorAtStart(file ? argv[++i] : "");
        } else if (arg == "--until" && i + 1 < argc) {
            if (!ParseNumber(argv[++i], &until)) {
                std::fprintf(stderr, "tazzlewick-runner: bad --until \"%s\"\n", argv[i]);
                return 2;
            }
            hasUntil = true;
        } else if (arg == "--replay" && i + 1 < argc) {
            replayPath = argv[++i];
        } else if (arg == "--game-shots" && i + 1 < argc) {
            if (!ParseNumber(argv[++i], &gameShots.every) || gameShots.every == 0) {
                std::fprintf(stderr, "tazzlewick-runner: bad --game-shots \"%s\"\n", argv[i]);
                return 2;
            }
        } else if (arg == "--progress") {
            printProgress = true;
        } else if (i == 2 && arg.rfind("--", 0) != 0) {
            scriptPath = arg;
        } else {
            return Usage();
        }
    }
    if (scriptPath.empty() && replayPath.empty()) return Usage();

    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::canonical(programDir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "tazzlewick-runner: no program directory \"%s\"\n",
                     programDir.c_str());
        return 2;
    }
    RunnerScript script;
    if (!scriptPath.empty()) {
        std::string text;
        if (!ReadFile(scriptPath, &text)) {
            std::fprintf(stderr, "tazzlewick-runner: cannot read script \"%s\"\n",
                         scriptPath.c_str());
            return 2;
        }
        std::string error;
        if (!ParseScript(text, &script, &error)) {
            std::fprintf(stderr, "tazzlewick-runner: %s: %s\n", scriptPath.c_str(), error.c_str());
            return 2;
        }
    }
    std::filesystem::create_directories(outDir, ec);

    hl::Reset();
    hl::ResetDialog();
    // Every frame is checked against the one before: a change outside the tiles the
    // engine marked would leave a stale picture in a real window.
    hl::CheckChangedTiles(true);
    hl::SetExecutableDirectory(dir.string());
    if (script.hasDialogAnswer) hl::SetDialogAnswer(script.dialog);
    hl::SetMessageCallback([](const hl::MessageRecord& box) {
        std::printf("message: %s | %s\n", box.caption.c_str(), box.text.c_str());
        std::fflush(stdout);
    });
    QueueScript(script, outDir, hasUntil, until);
    gameShots.outDir = outDir;
    if (gameShots.every != 0 || printProgress) frameShownObserver = WatchGameFrame;
    gameRecordedObserver = [](const RecordingResult& result) { PrintGame("game", result); };

    int code = 0;
    if (replayPath.empty()) {
        code = TazzleMain();
    } else {
        ReplayShowing showing;
        code = TazzleReplayMain(replayPath.c_str(), &showing);
        if (!showing.refusal.empty()) {
            std::fprintf(stderr, "tazzlewick-runner: %s: %s\n", replayPath.c_str(),
                         showing.refusal.c_str());
        } else if (showing.played) {
            PrintGame("replay", showing.outcome.played);
            if (showing.outcome.stopped) {
                std::puts("replay: stopped before its end");
            } else if (!showing.outcome.matches) {
                std::puts("replay: does not match its recording");
                code = 1;
            }
        }
    }

    SaveMissedShots(script, outDir);
    if (hl::FramesChangedOutsideTheirTiles() != 0) {
        std::printf("frames changed outside their marked tiles: %llu\n",
                    static_cast<unsigned long long>(hl::FramesChangedOutsideTheirTiles()));
    }
    std::printf("frames: %llu\n", static_cast<unsigned long long>(hl::FrameCount()));
    std::printf("time: %u\n", hl::Now());
    return code;
}
