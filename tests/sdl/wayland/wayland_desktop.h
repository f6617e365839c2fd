// A private Wayland desktop for tests of the real SDL backend: sway on its headless
// backend with the pixman renderer (no GPU, no seat of devices), a pointer of the test's
// own (tazzle-wayland-pointer), keys through wtype's virtual keyboards, and the screen
// read back with grim. sway refuses to run as root: a root test runs it as an unused
// user, in a runtime folder of its own that the root test still reaches.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/sdl/x_desktop.h"

namespace wayland_desktop {

using x_desktop::Geometry;
using x_desktop::Picture565;

// The tools this desktop needs; the first one missing, or empty when all are there.
inline std::string MissingTool() {
    for (const char* tool : {"/usr/bin/sway", "/usr/bin/swaymsg", "/usr/bin/setpriv",
                             "/usr/bin/wtype", "/usr/bin/grim", "/usr/bin/python3"}) {
        if (!x_desktop::Installed(tool)) return tool;
    }
    return {};
}

class PrivateCompositor {
  public:
    PrivateCompositor() = default;
    PrivateCompositor(const PrivateCompositor&) = delete;
    PrivateCompositor& operator=(const PrivateCompositor&) = delete;
    ~PrivateCompositor() { Stop(); }

    // Starts sway with one output of width x height at refresh Hz and waits until it
    // takes clients; false with Failure() saying why when it cannot start. Every window
    // floats at the size it asks for, without a frame.
    bool Start(int width, int height, int refresh = 60) {
        char pattern[] = "/tmp/tazzle-wayland-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return Fail("no runtime folder");
        runtime_ = pattern;
        // The user sway runs as: ourselves, or for root one that owns nothing.
        const bool root = geteuid() == 0;
        const uid_t user = root ? kSpareUid : geteuid();
        if (root && chown(runtime_.c_str(), user, user) != 0) return Fail("cannot chown");
        chmod(runtime_.c_str(), 0700);
        const std::string config = runtime_ + "/config";
        {
            std::ofstream out(config);
            out << "output HEADLESS-1 mode " << width << "x" << height << "@" << refresh
                << "Hz position 0 0\n"
                << "default_border none\ndefault_floating_border none\n"
                << "for_window [title=\".*\"] floating enable\n"
                << "focus_follows_mouse no\n";
        }
        chmod(config.c_str(), 0644);
        const std::string log = runtime_ + "/sway.log";
        pid_ = fork();
        if (pid_ == 0) {
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            const std::string id = std::to_string(user);
            const std::string runtimeVar = "XDG_RUNTIME_DIR=" + runtime_;
            const std::string homeVar = "HOME=" + runtime_;
            const char* env[] = {"PATH=/usr/bin:/bin",
                                 runtimeVar.c_str(),
                                 homeVar.c_str(),
                                 "WLR_BACKENDS=headless",
                                 "WLR_RENDERER=pixman",
                                 "WLR_LIBINPUT_NO_DEVICES=1",
                                 nullptr};
            // The server goes when the test goes, however the test ends; setpriv sets
            // the signal after it changed the user, which would clear it.
            std::vector<const char*> args = {"setpriv", "--pdeathsig", "TERM"};
            if (root) {
                args.insert(args.end(),
                            {"--reuid", id.c_str(), "--regid", id.c_str(), "--clear-groups"});
            }
            args.insert(args.end(), {"/usr/bin/sway", "-c", config.c_str(), nullptr});
            execve("/usr/bin/setpriv", const_cast<char* const*>(args.data()),
                   const_cast<char* const*>(env));
            _exit(127);
        }
        if (pid_ < 0) return Fail("cannot fork");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return Fail("sway ended at its start:\n" + Tail(log));
            }
            if (FindSockets()) {
                int status = -1;
                Swaymsg("-t get_version", &status);
                if (status == 0) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return Fail("sway took no client within a minute:\n" + Tail(log));
    }

    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        if (!runtime_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(runtime_, ec);
        }
        runtime_.clear();
    }

    const std::string& Failure() const { return failure_; }
    const std::string& RuntimeDir() const { return runtime_; }
    const std::string& Display() const { return display_; }
    // The variables a client of this desktop needs, as shell assignments.
    std::string Environment() const {
        return "XDG_RUNTIME_DIR='" + runtime_ + "' WAYLAND_DISPLAY='" + display_ + "' SWAYSOCK='" +
               ipc_ + "'";
    }
    // Makes this process (and what it starts) a client of this desktop.
    void Enter() const {
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        setenv("WAYLAND_DISPLAY", display_.c_str(), 1);
        setenv("SWAYSOCK", ipc_.c_str(), 1);
        unsetenv("DISPLAY");
    }

    // swaymsg with the arguments; what it printed.
    std::string Swaymsg(const std::string& args, int* status = nullptr) const {
        return x_desktop::Capture(Environment() + " timeout 20 /usr/bin/swaymsg " + args + " 2>&1",
                                  status);
    }

    // Keys through wtype (its arguments: "-k Return", "-M alt -k Return -m alt"). Each
    // run brings a keyboard of its own and takes it away at its end, so the keys wait
    // until a client has had time to take the new keyboard.
    bool Keys(const std::string& args) const {
        int status = -1;
        x_desktop::Capture(
            Environment() + " timeout 20 /usr/bin/wtype -s 300 " + args + " -s 200 2>&1", &status);
        return status == 0;
    }

    // The window's own area on the desktop, for the first window of that title; false
    // while there is none.
    bool FindWindow(const std::string& title, Geometry* g) const {
        static const char* const kScript =
            "import json,sys\n"
            "def walk(n):\n"
            "    for c in n.get('nodes', []) + n.get('floating_nodes', []):\n"
            "        yield c\n"
            "        yield from walk(c)\n"
            "for n in walk(json.load(sys.stdin)):\n"
            "    if n.get('name') == sys.argv[1] and n.get('pid'):\n"
            "        r, w = n['rect'], n['window_rect']\n"
            "        print(r['x'] + w['x'], r['y'] + w['y'], w['width'], w['height'])\n"
            "        break\n";
        const std::string script = runtime_ + "/find.py";
        if (!std::filesystem::exists(script)) std::ofstream(script) << kScript;
        int status = -1;
        const std::string out =
            x_desktop::Capture(Environment() +
                                   " timeout 20 /usr/bin/swaymsg -r -t get_tree 2>/dev/null | "
                                   "/usr/bin/python3 '" +
                                   script + "' '" + title + "'",
                               &status);
        return std::sscanf(out.c_str(), "%d %d %d %d", &g->x, &g->y, &g->width, &g->height) == 4;
    }

    // The part g of the desktop as 5-6-5 pixels; empty when it cannot be read.
    Picture565 Screenshot(const Geometry& g) const {
        const std::string file = runtime_ + "/screen.ppm";
        std::remove(file.c_str());
        const std::string area = std::to_string(g.x) + "," + std::to_string(g.y) + " " +
                                 std::to_string(g.width) + "x" + std::to_string(g.height);
        int status = -1;
        x_desktop::Capture(Environment() + " timeout 20 /usr/bin/grim -t ppm -g '" + area + "' '" +
                               file + "' 2>&1",
                           &status);
        if (status != 0) return {};
        return x_desktop::ReadPictureFile(file);
    }

  private:
    // A user id that owns no file and runs nothing else: sway runs as root no more.
    static constexpr uid_t kSpareUid = 65534;

    bool Fail(const std::string& why) {
        failure_ = why;
        Stop();
        return false;
    }
    static std::string Tail(const std::string& file) {
        const std::vector<unsigned char> bytes = x_desktop::ReadBytes(file);
        const size_t from = bytes.size() > 1500 ? bytes.size() - 1500 : 0;
        return std::string(bytes.begin() + static_cast<long>(from), bytes.end());
    }
    // The compositor's socket and its IPC socket, once both are there.
    bool FindSockets() {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(runtime_, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos) {
                display_ = name;
            }
            if (name.rfind("sway-ipc.", 0) == 0) ipc_ = entry.path().string();
        }
        return !display_.empty() && !ipc_.empty();
    }

    pid_t pid_ = -1;
    std::string runtime_;
    std::string display_;
    std::string ipc_;
    std::string failure_;
};

// The test's own pointer on the desktop: tazzle-wayland-pointer, steered line by line.
class VirtualPointer {
  public:
    VirtualPointer() = default;
    VirtualPointer(const VirtualPointer&) = delete;
    VirtualPointer& operator=(const VirtualPointer&) = delete;
    ~VirtualPointer() {
        if (in_ != nullptr) std::fclose(in_);
        if (out_ != nullptr) std::fclose(out_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Starts it on the desktop, whose size it must know; false when it has no pointer.
    bool Start(const std::string& program, const PrivateCompositor& desktop, int width,
               int height) {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(toChild[0], 0);
            dup2(fromChild[1], 1);
            close(toChild[1]);
            close(fromChild[0]);
            desktop.Enter();
            const std::string w = std::to_string(width);
            const std::string h = std::to_string(height);
            execl(program.c_str(), "tazzle-wayland-pointer", w.c_str(), h.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        in_ = fdopen(toChild[1], "w");
        out_ = fdopen(fromChild[0], "r");
        return pid_ > 0 && Answer() == "ready";
    }

    bool Move(int x, int y) { return Say("move " + std::to_string(x) + " " + std::to_string(y)); }
    bool Press() { return Say("press"); }
    bool Release() { return Say("release"); }
    // Pressed and let go at once: both reach the window in the same moment.
    bool Click() { return Say("click"); }

  private:
    bool Say(const std::string& line) {
        if (in_ == nullptr) return false;
        std::fprintf(in_, "%s\n", line.c_str());
        std::fflush(in_);
        return Answer() == "ok";
    }
    std::string Answer() {
        char line[128];
        if (out_ == nullptr || std::fgets(line, sizeof line, out_) == nullptr) return {};
        std::string s(line);
        if (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }

    pid_t pid_ = -1;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
};

}  // namespace wayland_desktop
