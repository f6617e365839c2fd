// Message boxes, the executable's directory and the web browser, for the real game.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/common/executable_dir.h"
#include "platform/common/user_data_dir.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

extern char** environ;

namespace plat {

void ShowMessageBox(const char* caption, const char* text) {
    const char* c = caption != nullptr ? caption : "";
    const char* t = text != nullptr ? text : "";
    // TAZZLE_MESSAGES=stderr keeps unattended runs from waiting on a box nobody can close.
    const char* mode = std::getenv("TAZZLE_MESSAGES");
    bool toStderr = mode != nullptr && std::strcmp(mode, "stderr") == 0;
    if (toStderr ||
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, c, t, sdl::GameWindow()) != 0) {
        std::fprintf(stderr, "%s: %s\n", c, t);
    }
}

std::string ExecutableDirectory() {
    return common::ProcessExecutableDirectory();
}

std::string UserDataDirectory() {
    return common::XdgDataHome();
}

namespace {

// How long the opener is given to say that it failed. xdg-open either hands the page to
// a running browser and ends at once, or runs the browser itself and stays: an opener
// still running after the wait counts as a browser that started.
constexpr auto kOpenerVerdictWait = std::chrono::milliseconds(1500);

}  // namespace

bool OpenInBrowser(const char* path) {
    if (path == nullptr || path[0] == '\0') return false;
    // The path goes to xdg-open as one argument, never through a shell; a leading '-'
    // would be read as an option.
    std::string arg = path[0] == '-' ? std::string("./") + path : std::string(path);
    char program[] = "xdg-open";
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
    const auto end = std::chrono::steady_clock::now() + kOpenerVerdictWait;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR) return true;  // reaped elsewhere: no verdict to read
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Reap the opener in the background so it does not linger as a zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace plat
