// desktop_session: the real program measured as a player meets it, on the X display of
// DISPLAY, or natively on the Wayland desktop of WAYLAND_DISPLAY (sway: SWAYSOCK). It starts the
// game from a program directory with SDL's default audio driver and answers the welcome dialog,
// several times over; the last start goes on: it leaves the main menu still, lets the attract show
// run, plays a game with the bat steered by the pointer and ends the program with SIGTERM. Along
// the way it prints, as lines "figure: NAME = VALUE UNIT":
//   the time from exec to the drawn dialog and from Play to the first menu frame (medians),
//   the processor time of the game (and of the X server) in each stretch,
//   the intervals between the frames the game window presents (XDamage; on Wayland the
//   compositor's copies of the window once it changed, at their presentation times),
//   the peak resident memory and the most threads the game had,
//   the time from a press on Continue to the first frame of the game continued.
// Input goes through XTEST, as xdotool sends it (on Wayland a virtual pointer of this
// process's own, keys through wtype), from this process: a helper process per pointer step
// would load the machine that is being measured.
//
// desktop_session --program DIR --name NAME [--fullscreen] [--wayland] [--server-pid PID]
//                 [--short]
//                 [--times DIR]   (each stretch's frame times, both clocks, in DIR)
//                 [--kept FILE]   (a kept game of an hour, continued after the session's own)
// desktop_session --wait-for-wm SECONDS   (until a window manager runs and maps windows)
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/harness/interval_stats.h"
#include "bench/harness/proc_stats.h"
#include "bench/harness/wayland_probe.h"
#include "bench/harness/x_probe.h"

namespace {

using desk::NowMs;

struct Options {
    std::string program;
    std::string name;
    bool fullScreen = false;
    bool wayland = false;
    bool brief = false;
    pid_t server = -1;
    std::string times;  // a folder for each stretch's frame times, or none
    std::string kept;   // an hour's kept game to continue, or none
};

// How long each stretch lasts; the short form only shows that every step still works.
struct Timing {
    int starts;  // the program is started this many times; the last start goes on to play
    int menuSettleMs;
    int menuMs;
    int attractMs;  // 0: the attract show is left out
    int playMs;
};
constexpr Timing kFull{5, 500, 5000, 8000, 10000};
constexpr Timing kShort{1, 200, 1000, 0, 2000};

// The menu starts its attract show after this much idleness; its level then loads behind
// the panel.
constexpr int kAttractIdleMs = 8000;
constexpr int kAttractLoadMs = 2500;
// Frames are held 14 ms apart: the intervals a player should see.
constexpr double kIntervalLow = 13.5;
constexpr double kIntervalHigh = 15.5;
// The menu stands still this long before its first frame is looked for among the samples.
// (Its first frames can come more than a second after the window, on a loaded machine.)
constexpr double kMenuSettleMs = 1000;
// Game-area places: a rest off every menu button, the Play button, the bat's row.
constexpr int kRestX = 700;
constexpr int kRestY = 100;
constexpr int kPlayX = 400;
constexpr int kPlayY = 225;
// Continue, beside the level selector while a game is kept.
constexpr int kContinueX = 505;
constexpr int kContinueY = 320;
constexpr int kBatY = 500;

// How long one start took, in milliseconds.
struct StartTimes {
    double dialog = 0.0;  // exec to the drawn welcome dialog
    double window = 0.0;  // Play to the game window mapped
    double menu = 0.0;    // Play to the first menu frame
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

pid_t gamePid = -1;

void EndGame() {
    if (gamePid > 0) {
        kill(gamePid, SIGKILL);
        waitpid(gamePid, nullptr, 0);
        gamePid = -1;
    }
}

void OnSignal(int) {
    if (gamePid > 0) kill(gamePid, SIGKILL);
    _exit(1);
}

class Session {
  public:
    explicit Session(const Options& o)
        : o_(o),
          timing_(o.brief ? kShort : kFull),
          owned_(o.wayland ? std::unique_ptr<desk::Probe>(std::make_unique<desk::WaylandProbe>())
                           : std::make_unique<desk::XProbe>()),
          desktop_(*owned_) {}

    int Run();

  private:
    [[noreturn]] void Fail(const std::string& what);
    void Figure(const std::string& key, double value, const char* unit);
    void Note(const std::string& text);
    bool StoreChoices();
    void StartGame();
    bool GameRunning();
    // Pumps X events for ms milliseconds, calling step (with the time passed) every few
    // milliseconds; fails when the game ends meanwhile.
    void Wait(double ms, const std::function<void(double)>& step = nullptr);
    // A stretch measured: the processor time of the game and the X server, and the frames.
    void Measure(const std::string& phase, double ms, bool intervals,
                 const std::function<void(double)>& step = nullptr);
    void FindGameWindow();
    void PointerAt(int gx, int gy);
    // Holds the button down on (gx, gy) until the window shows that the game took it.
    void ClickUntilTaken(int gx, int gy);
    StartTimes AnswerDialog();
    // The start-up times of several starts (a start is the one figure that varies most).
    void Start();
    void Attract();
    void Play();
    // Asks the program to end with SIGTERM and waits for it; the time it took.
    double Quit();
    void Finish();
    // Starts the program again and continues its kept game: the time from the press on
    // Continue to the first frame of the game; a negative time when none came.
    double Continue();
    void ContinueKeptGames();

    const Options o_;
    const Timing timing_;
    std::unique_ptr<desk::Probe> owned_;
    desk::Probe& desktop_;
    desk::Placed game_;
    std::string log_;
    double started_ = 0.0;    // when the game was started
    double lastInput_ = 0.0;  // the last pointer move on the menu
    long threadsMost_ = 0;
    double lastThreadLook_ = 0.0;
};

void Session::Fail(const std::string& what) {
    std::fprintf(stderr, "desktop_session: %s: %s\n", o_.name.c_str(), what.c_str());
    std::ifstream in(log_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // ALSA's complaints about the missing sound card say nothing of what went wrong.
        if (line.rfind("ALSA lib ", 0) != 0) lines.push_back(line);
    }
    if (!lines.empty()) {
        std::fprintf(stderr, "the game's last words (%s):\n", log_.c_str());
        const size_t from = lines.size() > 12 ? lines.size() - 12 : 0;
        for (size_t i = from; i < lines.size(); ++i)
            std::fprintf(stderr, "  %s\n", lines[i].c_str());
    }
    EndGame();
    std::exit(1);
}

void Session::Figure(const std::string& key, double value, const char* unit) {
    std::printf("figure: %s_%s = %.6g %s\n", o_.name.c_str(), key.c_str(), value, unit);
    std::fflush(stdout);
}

void Session::Note(const std::string& text) {
    std::printf("note: %s: %s\n", o_.name.c_str(), text.c_str());
    std::fflush(stdout);
}

// "Play Full Screen" and "Use gamepad" as the dialog reads them: the byte of fullscreen.stt
// is 0 for full screen, 1 for a window.
bool Session::StoreChoices() {
    const std::string data = o_.program + "/data/";
    std::ofstream full(data + "fullscreen.stt", std::ios::binary);
    full.put(o_.fullScreen ? '\0' : '\1');
    std::ofstream pad(data + "gamepad.stt", std::ios::binary);
    pad.put('\0');
    return full.good() && pad.good();
}

void Session::StartGame() {
    log_ = o_.program + "/game.log";
    const std::string exe = o_.program + "/tazzlewick";
    if (access(exe.c_str(), X_OK) != 0) Fail("no program at " + exe);
    started_ = NowMs();
    gamePid = fork();
    if (gamePid == 0) {
        // The game goes when the driver goes, however the driver ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (o_.wayland) {
            setenv("SDL_VIDEODRIVER", "wayland", 1);
            unsetenv("DISPLAY");
        } else {
            setenv("SDL_VIDEODRIVER", "x11", 1);
            unsetenv("WAYLAND_DISPLAY");
        }
        unsetenv("SDL_AUDIODRIVER");  // SDL's default choice, as a player has it
        setenv("TAZZLE_MESSAGES", "stderr", 1);
        const int out = open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int none = open("/dev/null", O_RDONLY);
        if (out < 0 || none < 0) _exit(126);
        dup2(none, 0);
        dup2(out, 1);
        dup2(out, 2);
        execl(exe.c_str(), "tazzlewick", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (gamePid < 0) Fail("cannot start the game");
}

bool Session::GameRunning() {
    if (gamePid <= 0) return false;
    int status = 0;
    if (waitpid(gamePid, &status, WNOHANG) == gamePid) {
        gamePid = -1;
        return false;
    }
    return true;
}

void Session::Wait(double ms, const std::function<void(double)>& step) {
    const double start = NowMs();
    for (double now = start; now - start < ms; now = NowMs()) {
        if (!GameRunning()) Fail("the game ended by itself");
        if (now - lastThreadLook_ >= 100.0) {
            threadsMost_ = std::max(threadsMost_, desk::StatusField(gamePid, "Threads"));
            lastThreadLook_ = now;
        }
        if (step) step(now - start);
        desktop_.Pump(static_cast<int>(std::clamp(ms - (now - start), 0.0, 5.0)));
    }
}

// The time of every frame of a stretch, a line each: the server's clock, the driver's (ms).
// A frame equal to the one before sends nothing, and so has no line.
void WriteTimes(const std::string& path, const std::vector<double>& server,
                const std::vector<double>& client) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return;
    for (size_t i = 0; i < server.size() && i < client.size(); ++i) {
        std::fprintf(f, "%.3f %.3f\n", server[i], client[i]);
    }
    std::fclose(f);
}

void Session::Measure(const std::string& phase, double ms, bool intervals,
                      const std::function<void(double)>& step) {
    desk::CpuMeter game;
    desk::CpuMeter server;
    std::vector<double> serverTimes;
    std::vector<double> clientTimes;
    desktop_.Pump(0);
    desktop_.TakeFrameTimes(&serverTimes, &clientTimes);
    desktop_.RecordFrames(true);
    game.Start(gamePid);
    if (o_.server > 0) server.Start(o_.server);
    const double start = NowMs();
    Wait(ms, step);
    const double seconds = (NowMs() - start) / 1000.0;
    const double gameCpu = game.StopPercent();
    const double serverCpu = o_.server > 0 ? server.StopPercent() : -1.0;
    desktop_.RecordFrames(false);
    desktop_.TakeFrameTimes(&serverTimes, &clientTimes);

    if (!o_.times.empty())
        WriteTimes(o_.times + "/" + phase + "-frames.txt", serverTimes, clientTimes);
    Figure(phase + "_cpu", gameCpu, "% of one core");
    if (serverCpu >= 0.0) Figure(phase + "_server_cpu", serverCpu, "% of one core");
    Figure(phase + "_fps", static_cast<double>(serverTimes.size()) / seconds, "frames/s");
    if (!intervals) return;
    const desk::IntervalStats s = desk::Summarise(serverTimes, kIntervalLow, kIntervalHigh);
    const desk::IntervalStats c = desk::Summarise(clientTimes, kIntervalLow, kIntervalHigh);
    if (s.intervals == 0) {
        Note(phase + ": fewer than two frames presented");
        return;
    }
    Figure(phase + "_interval_median", s.median, "ms");
    Figure(phase + "_interval_p1", s.p1, "ms");
    Figure(phase + "_interval_p99", s.p99, "ms");
    Figure(phase + "_interval_max", s.max, "ms");
    Figure(phase + "_within", s.withinPercent, "% of intervals");
    Figure(phase + "_interval_p99_client", c.p99, "ms");
    Figure(phase + "_within_client", c.withinPercent, "% of intervals");
}

void Session::FindGameWindow() {
    if (!desktop_.FindNamed("Tazzlewick", &game_)) Fail("the game window is gone");
}

void Session::PointerAt(int gx, int gy) {
    // The 800 x 600 game area, scaled to fit with its aspect kept and centred.
    const double scale = std::min(game_.width / 800.0, game_.height / 600.0);
    const double left = game_.x + (game_.width - 800.0 * scale) / 2.0;
    const double top = game_.y + (game_.height - 600.0 * scale) / 2.0;
    desktop_.MovePointer(static_cast<int>(left + gx * scale), static_cast<int>(top + gy * scale));
}

void Session::ClickUntilTaken(int gx, int gy) {
    PointerAt(gx, gy);
    Wait(300);  // the hover picture is drawn before the press
    const uint64_t before = desktop_.Signature(game_);
    desktop_.Button(true);
    const double pressed = NowMs();
    bool taken = false;
    // A press and release between two frames would never be seen: hold it until the
    // picture changes, as a hand holds it on a slow machine.
    while (!taken && NowMs() - pressed < 15000) {
        Wait(20);
        taken = NowMs() - pressed >= 150 && desktop_.Signature(game_) != before;
    }
    desktop_.Button(false);
    if (!taken)
        Fail("the press at (" + std::to_string(gx) + ", " + std::to_string(gy) +
             ") was never taken: the window did not change in 15 s");
}

StartTimes Session::AnswerDialog() {
    StartTimes times;
    desk::Placed dialog;
    for (;;) {
        if (!GameRunning()) Fail("the game ended before its welcome dialog showed");
        if (desktop_.FindNamed("Welcome to Tazzlewick !", &dialog) &&
            desk::ShowsContent(desktop_.Sample(dialog))) {
            break;
        }
        if (NowMs() - started_ > 60000) Fail("no welcome dialog within 60 s");
        usleep(2000);
    }
    times.dialog = NowMs() - started_;
    Wait(300);  // a person reads the dialog before answering it

    // Return presses the default button, Play. Keys go to the window with the focus: with
    // no window manager about, the pointer on the dialog and an explicit focus see to it.
    // The game window is then read every few milliseconds until it has shown the same
    // picture for a while; the first menu frame is the first sample that already showed it.
    struct Look {
        double at;
        std::vector<uint32_t> sample;
    };
    std::vector<Look> looks;
    double pressed = 0.0;
    int presses = 0;
    double mapped = -1.0;
    double changed = -1.0;
    for (;;) {
        const double now = NowMs();
        const bool dialogShown = desktop_.FindNamed("Welcome to Tazzlewick !", &dialog);
        if (presses == 0 || (dialogShown && mapped < 0.0 && now - pressed > 3000)) {
            if (dialogShown) {
                desktop_.MovePointer(dialog.x + dialog.width / 2, dialog.y + dialog.height / 2);
                desktop_.Focus(dialog);
            }
            desktop_.Key(desk::KeyName::Return, true);
            pressed = NowMs();
            desktop_.Key(desk::KeyName::Return, false);
            ++presses;
        }
        if (desktop_.FindNamed("Tazzlewick", &game_)) {
            if (mapped < 0.0) mapped = now;
            std::vector<uint32_t> sample = desktop_.Sample(game_);
            if (looks.empty() || desk::Difference(sample, looks.back().sample) >= 0.05) {
                changed = now;
            }
            looks.push_back(Look{now, std::move(sample)});
            if (desk::ShowsContent(looks.back().sample) && now - changed > kMenuSettleMs) break;
        }
        if (!GameRunning()) Fail("the game ended after Play was pressed");
        if (now - pressed > 60000) Fail("no menu frame within 60 s of Play");
        usleep(2000);
    }
    // Samples that differ from the settled menu by a few pixels (the pointer) show it too.
    double menu = -1.0;
    for (const Look& look : looks) {
        if (desk::Difference(look.sample, looks.back().sample) < 0.05) {
            menu = look.at;
            break;
        }
    }
    if (presses > 1) Note("Return was pressed " + std::to_string(presses) + " times");
    times.window = mapped - pressed;
    times.menu = menu - pressed;
    return times;
}

void Session::Start() {
    std::vector<double> dialog;
    std::vector<double> window;
    std::vector<double> menu;
    for (int i = 0; i < timing_.starts; ++i) {
        if (i > 0) Quit();
        StartGame();
        const StartTimes t = AnswerDialog();
        dialog.push_back(t.dialog);
        window.push_back(t.window);
        menu.push_back(t.menu);
    }
    Figure("exec_to_dialog", Median(dialog), "ms");
    Figure("play_to_window", Median(window), "ms");
    Figure("play_to_menu", Median(menu), "ms");
    Figure("play_to_menu_slowest", *std::max_element(menu.begin(), menu.end()), "ms");
    if (timing_.starts > 1) Note("medians of " + std::to_string(timing_.starts) + " starts");
}

void Session::Attract() {
    const uint64_t menu = desktop_.Signature(game_);
    Wait(std::max(0.0, lastInput_ + kAttractIdleMs + kAttractLoadMs - NowMs()));
    if (desktop_.Signature(game_) == menu) Fail("the attract show did not start after 8 s idle");
    Measure("attract", timing_.attractMs, true);
    desktop_.Key(desk::KeyName::Escape, true);  // ends the demonstration
    Wait(200);
    desktop_.Key(desk::KeyName::Escape, false);
    Wait(1500);
}

void Session::Play() {
    ClickUntilTaken(kPlayX, kPlayY);
    Wait(2500);  // level 1 loads and the panel opens over it
    // The bat follows the pointer across the playfield and back; a click now and then
    // launches a ball that was lost.
    double lastClick = -1e9;
    double lastMove = -1e9;
    bool down = false;
    auto steer = [&](double t) {
        const double x = 400.0 + 300.0 * std::sin(2.0 * std::numbers::pi * t / 1700.0);
        if (t - lastMove >= 10.0) {
            PointerAt(static_cast<int>(x), kBatY);
            lastMove = t;
        }
        if (!down && t - lastClick >= 1500.0) {
            desktop_.Button(true);
            down = true;
            lastClick = t;
        } else if (down && t - lastClick >= 60.0) {
            desktop_.Button(false);
            down = false;
        }
    };
    Measure("play", timing_.playMs, true, steer);
    if (down) desktop_.Button(false);
}

double Session::Quit() {
    // SDL turns SIGTERM into a quit request: every screen unwinds and the program ends.
    kill(gamePid, SIGTERM);
    const double asked = NowMs();
    int status = 0;
    while (waitpid(gamePid, &status, WNOHANG) == 0) {
        if (NowMs() - asked > 20000) Fail("still running 20 s after SIGTERM");
        usleep(10000);
    }
    gamePid = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Note("the game ended with " + std::string(WIFEXITED(status) ? "status " : "signal ") +
             std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status)));
    }
    return NowMs() - asked;
}

void Session::Finish() {
    Figure("peak_rss", static_cast<double>(desk::StatusField(gamePid, "VmHWM")) / 1024.0, "MB");
    Figure("threads_most", static_cast<double>(threadsMost_), "threads");
    Figure("quit_time", Quit(), "ms");
}

double Session::Continue() {
    StartGame();
    AnswerDialog();
    Wait(kMenuSettleMs);
    FindGameWindow();
    // A press on Continue, held until the game shows: it is taken as it goes down (keys sent
    // through wtype on Wayland come with a keyboard of their own and a wait). The game is
    // another picture than the menu almost everywhere; the menu's cursor changes a corner
    // of it at most.
    PointerAt(kContinueX, kContinueY);
    Wait(300);
    const std::vector<uint32_t> menu = desktop_.Sample(game_);
    desktop_.Button(true);
    const double pressed = NowMs();
    constexpr double kAnotherPicture = 0.3;
    double shown = -1.0;
    while (shown < 0.0 && NowMs() - pressed < 20000) {
        Wait(2);
        if (desk::Difference(desktop_.Sample(game_), menu) >= kAnotherPicture) {
            shown = NowMs() - pressed;
        }
    }
    desktop_.Button(false);
    Quit();
    return shown;
}

void Session::ContinueKeptGames() {
    const std::string file = o_.program + "/continue.tzr";
    if (access(file.c_str(), R_OK) != 0) Fail("SIGTERM in play kept no game");
    // On Wayland the Return that answers the welcome dialog comes to the menu as well, late
    // (wtype brings a keyboard of its own, and takes it away), and starts a game at Play,
    // which takes the kept game's place before Continue can be pressed.
    if (o_.wayland) {
        Note("the kept game is not continued on Wayland: the dialog's Return starts a game");
        return;
    }
    const double own = Continue();
    if (own < 0.0) Fail("the game SIGTERM kept did not come back within 20 s");
    Figure("continue_sigterm", own, "ms");
    if (o_.kept.empty()) return;
    std::ifstream from(o_.kept, std::ios::binary);
    std::ofstream(file, std::ios::binary) << from.rdbuf();
    const double hour = Continue();
    if (hour < 0.0) {
        Note("the hour's kept game did not come back within 20 s");
    } else {
        Figure("continue_1h", hour, "ms");
    }
}

int Session::Run() {
    if (!desktop_.Open()) Fail(desktop_.Failure());
    if (!StoreChoices()) Fail("cannot write the choices into " + o_.program + "/data");
    Start();

    // A full-screen window takes the desktop's size once the window manager has placed it.
    const double placed = NowMs();
    while (o_.fullScreen && NowMs() - placed < 5000 &&
           (game_.width != desktop_.ScreenWidth() || game_.height != desktop_.ScreenHeight())) {
        Wait(50);
        FindGameWindow();
    }
    if (o_.fullScreen && game_.width != desktop_.ScreenWidth()) {
        Fail("the window is " + std::to_string(game_.width) + "x" + std::to_string(game_.height) +
             ", not the desktop's " + std::to_string(desktop_.ScreenWidth()) + "x" +
             std::to_string(desktop_.ScreenHeight()) + ": full screen did not take");
    }
    Note("desktop " + std::to_string(desktop_.ScreenWidth()) + "x" +
         std::to_string(desktop_.ScreenHeight()) + ", game window " + std::to_string(game_.width) +
         "x" + std::to_string(game_.height));
    if (!desktop_.WatchFrames(game_)) Fail("cannot watch the window's frames");

    PointerAt(kRestX, kRestY);
    lastInput_ = NowMs();
    Wait(timing_.menuSettleMs);
    Measure("menu", timing_.menuMs, false);
    if (timing_.attractMs > 0) Attract();
    Play();
    Finish();
    ContinueKeptGames();
    return 0;
}

int WaitForWindowManager(double seconds) {
    desk::XProbe x;
    if (!x.Open()) {
        std::fprintf(stderr, "desktop_session: %s\n", x.Failure().c_str());
        return 1;
    }
    const double start = NowMs();
    while (!x.HasWindowManager()) {
        if (NowMs() - start > seconds * 1000.0) {
            std::fprintf(stderr, "desktop_session: no window manager within %.0f s\n", seconds);
            return 1;
        }
        usleep(20000);
    }
    if (!x.WindowManagerMapsWindows(seconds)) {
        std::fprintf(stderr, "desktop_session: the window manager maps no window\n");
        return 1;
    }
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: desktop_session --program DIR --name NAME [--fullscreen] [--wayland] "
                 "[--server-pid PID] [--short] [--times DIR] [--kept FILE]\n"
                 "       desktop_session --wait-for-wm SECONDS\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--wait-for-wm" && hasValue) return WaitForWindowManager(std::atof(argv[i + 1]));
        if (a == "--program" && hasValue) {
            o.program = argv[++i];
        } else if (a == "--name" && hasValue) {
            o.name = argv[++i];
        } else if (a == "--server-pid" && hasValue) {
            o.server = static_cast<pid_t>(std::atoi(argv[++i]));
        } else if (a == "--fullscreen") {
            o.fullScreen = true;
        } else if (a == "--wayland") {
            o.wayland = true;
        } else if (a == "--short") {
            o.brief = true;
        } else if (a == "--times" && hasValue) {
            o.times = argv[++i];
        } else if (a == "--kept" && hasValue) {
            o.kept = argv[++i];
        } else {
            return Usage();
        }
    }
    if (o.program.empty() || o.name.empty()) return Usage();
    signal(SIGTERM, OnSignal);
    signal(SIGINT, OnSignal);
    signal(SIGHUP, OnSignal);
    std::atexit(EndGame);
    Session session(o);
    return session.Run();
}
