// What the tests of kept games share: a pilot that steers the bat under the ball, the
// input it makes written down as a runner script while it is added to the headless
// backend, and a session of the game played in a process of its own.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/play/truncate.h"
#include "platform/headless/headless.h"

namespace pilot {

namespace hl = plat::headless;

// A key is down for one frame's reading: pressed just after one, let go before the next
// but one.
constexpr uint32_t kKeyMs = 20;

// Where the bat's left edge goes at a frame of the game: under the lowest ball on its
// way down, hit left, middle or right in turn.
inline int32_t Target(uint32_t flip) {
    const Ball* chosen = nullptr;
    for (const Ball& b : gameState.balls) {
        if (!b.active) continue;
        if (chosen == nullptr || (b.vy > 0 && (chosen->vy <= 0 || b.y > chosen->y))) chosen = &b;
    }
    if (chosen == nullptr) return 400;
    const float aims[] = {-0.3f, 0.0f, 0.3f};
    const float width = BatFrameWidth(gameState.batKind);
    return TruncToInt(chosen->x + chosen->halfWidth - width / 2 + aims[(flip / 180) % 3] * width);
}

// Input for the headless backend, each event also written down as a line of a runner
// script, so that the runner can be given the same session.
struct Script {
    std::string text;

    void Line(uint32_t at, const std::string& line) {
        text += std::to_string(at) + " " + line + "\n";
    }
    void Move(uint32_t at, int32_t x, int32_t y = 300) {
        hl::AddMouseMove(at, x, y);
        Line(at, "move " + std::to_string(x) + " " + std::to_string(y));
    }
    void Click(uint32_t at, int32_t x, int32_t y) {
        hl::AddMouseMove(at, x, y);
        hl::AddButton(at, true);
        hl::AddButton(at + 40, false);
        Line(at, "click " + std::to_string(x) + " " + std::to_string(y));
    }
    void Key(uint32_t at, plat::Key key, const char* name, bool down) {
        hl::AddKey(at, key, down);
        Line(at, std::string(down ? "hold " : "release ") + name);
    }
    void Stroke(uint32_t at, plat::Key key, const char* name) {
        Key(at, key, name, true);
        Key(at + kKeyMs, key, name, false);
    }
    void Close(uint32_t at) {
        hl::AddClose(at);
        Line(at, "close");
    }
};

// Runs body in a child process, as a start of the program of its own: the game's
// process-wide state begins afresh, as it does for a player. True when it ended well.
inline bool InOwnProcess(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        body();
        std::fflush(nullptr);
        _exit(0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace pilot
