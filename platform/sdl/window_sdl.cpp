// The SDL game window: creation, window events, focus, close requests, switching
// between window and full screen, and presentation.
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "platform/common/executable_dir.h"
#include "platform/common/letterbox.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/wayland_keyboard_watch.h"
#include "platform/sdl/wayland_plain_window.h"

namespace plat {

namespace {

struct WindowState {
    SDL_Window* window = nullptr;
    int gameWidth = 0;
    int gameHeight = 0;
    bool foreground = true;
    bool closeRequested = false;
    bool fullscreen = false;
    bool modeSwitched = false;
    // Where the window was before it went full screen; zero size until then.
    SDL_Rect windowed{0, 0, 0, 0};
    // Moves left to put the window back at windowed once it is framed again.
    int placeTries = 0;
    bool videoStarted = false;
    // Why HasDisplay last said false.
    // The picture of the windows' icon; empty for the one beside the executable.
    std::string iconFile;
    std::string displayFailure;
    // Window events not yet handled, oldest first. Input events never go here.
    std::deque<SDL_Event> pending;
    // On Wayland, the seat's keyboards, and when the focus was last lost.
    sdl::WaylandKeyboardWatch keyboards;
    uint32_t focusLostAt = 0;
};

WindowState state;

// The end of the session: SDL turns SIGTERM and SIGINT into a quit request, and the
// hangup of a closed terminal or session comes the same way. The handler only notes
// it; the event loop asks the game to end through its usual path.
volatile sig_atomic_t hangupPending = 0;

void NoteHangup(int) {
    hangupPending = 1;
}

// Only where the hangup would end the program; one ignored (nohup) stays ignored.
void CatchHangup() {
    struct sigaction now {};
    if (sigaction(SIGHUP, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) return;
    struct sigaction caught {};
    caught.sa_handler = NoteHangup;
    sigemptyset(&caught.sa_mask);
    sigaction(SIGHUP, &caught, nullptr);
}

// A runaway event source must not grow the queue without end; the oldest events
// (focus changes are applied on arrival anyway) are dropped first.
constexpr size_t kMaxPending = 1024;

bool StartVideo() {
    if (state.videoStarted) return true;
    if (!sdl::InitVideo()) return false;
    state.videoStarted = true;
    return true;
}

// What an X server answers to a client's first request on a connected socket: it
// takes the client, asks for a credential, or refuses with a reason.
std::string GreetXServer(int fd) {
    // Little-endian, protocol 11.0, no authorisation.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (write(fd, setup, sizeof setup) != static_cast<ssize_t>(sizeof setup))
        return std::string("whose server takes no request: ") + std::strerror(errno);
    unsigned char reply[8 + 255] = {};
    size_t got = 0;
    size_t want = 8;
    while (got < want) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 5000) <= 0) return "whose server does not answer";
        const ssize_t n = read(fd, reply + got, want - got);
        if (n <= 0) return "whose server closes the connection unanswered";
        got += static_cast<size_t>(n);
        if (got == 8 && reply[0] == 0) want = 8 + reply[1];
    }
    if (reply[0] == 1) return "whose server takes a client";
    if (reply[0] == 2) return "whose server asks for a credential";
    return "whose server refuses a client: " +
           std::string(reinterpret_cast<const char*>(reply + 8), reply[1]);
}

// Whether a local X server listens for the display named in DISPLAY, told in a few
// words for the no-display message: SDL only says that its driver is unavailable.
std::string DescribeLocalXServer() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') return "DISPLAY is not set";
    std::string text = std::string("DISPLAY=") + display;
    const char* colon = std::strrchr(display, ':');
    const std::string host(display, colon != nullptr ? colon - display : 0);
    if (colon == nullptr || !(host.empty() || host == "unix")) return text;
    const int number = std::atoi(colon + 1);
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    // The server listens on an abstract socket of that name and on the file itself.
    for (const bool abstract : {true, false}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + (abstract ? 1 : 0), path.c_str(), path.size());
        const socklen_t length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) break;
        const bool reached = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
        const int error = errno;
        if (reached) {
            text += ", " + GreetXServer(fd);
            close(fd);
            return text;
        }
        close(fd);
        if (!abstract) text += std::string(", ") + path + ": " + std::strerror(error);
    }
    return text;
}

bool IsOurWindowEvent(const SDL_Event& e) {
    return e.type == SDL_WINDOWEVENT && state.window != nullptr &&
           e.window.windowID == SDL_GetWindowID(state.window);
}

// Full screen covers the display the window is on; a window manager does that on
// request, and without one the window is made that large and frameless itself.
void EnterFullScreen() {
    SDL_Window* w = state.window;
    SDL_GetWindowPosition(w, &state.windowed.x, &state.windowed.y);
    SDL_GetWindowSize(w, &state.windowed.w, &state.windowed.h);
    SDL_Rect desktop;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &desktop) == 0) {
        SDL_SetWindowBordered(w, SDL_FALSE);
        SDL_SetWindowPosition(w, desktop.x, desktop.y);
        SDL_SetWindowSize(w, desktop.w, desktop.h);
    }
    SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// Back to the window it was, or, for a game that started full screen, one of the
// game's size in the middle of its display.
void LeaveFullScreen() {
    SDL_Window* w = state.window;
    SDL_SetWindowFullscreen(w, 0);
    SDL_SetWindowBordered(w, SDL_TRUE);
    SDL_Rect place = state.windowed;
    const bool remembered = place.w > 0 && place.h > 0;
    if (!remembered) {
        const int display = SDL_GetWindowDisplayIndex(w);
        place = SDL_Rect{static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display)),
                         static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display)), state.gameWidth,
                         state.gameHeight};
    }
    SDL_SetWindowSize(w, place.w, place.h);
    SDL_SetWindowPosition(w, place.x, place.y);
    // A window manager frames the window again only after this move, which put the frame
    // where the window should be; once the frame is known the move is made again.
    state.placeTries = remembered ? 8 : 0;
}

// After a return from full screen the window moved or was framed: it goes back where it
// was until it is there (a few times at most, should a window manager insist), and is
// left alone from then on.
void KeepWindowedPlace() {
    if (state.placeTries <= 0 || state.fullscreen) return;
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(state.window, &x, &y);
    if (x == state.windowed.x && y == state.windowed.y) {
        state.placeTries = 0;
        return;
    }
    --state.placeTries;
    SDL_SetWindowPosition(state.window, state.windowed.x, state.windowed.y);
}

void SwitchDisplayMode() {
    if (state.fullscreen) {
        LeaveFullScreen();
    } else {
        EnterFullScreen();
    }
    state.fullscreen = !state.fullscreen;
    state.modeSwitched = true;
    sdl::RepaintWhole();
}

// F11, and Return with Alt, switch between window and full screen on the key's press.
void TakeModeSwitchKey(const SDL_KeyboardEvent& key) {
    if (key.repeat != 0) return;
    const SDL_Scancode code = key.keysym.scancode;
    const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
    if (code != SDL_SCANCODE_F11 && !(enter && (key.keysym.mod & KMOD_ALT) != 0)) return;
    sdl::SwallowKey(code);
    SwitchDisplayMode();
}

// Takes one event from SDL: focus changes apply at once (the foreground test reads the
// state now), window events and quit requests wait in the queue for PumpOneMessage,
// the keys that switch the display mode act at once, key presses are latched, and
// pointer events place the pointer. Other input is read by polling.
void Accept(const SDL_Event& e) {
    if (state.window != nullptr && e.type == SDL_KEYDOWN &&
        e.key.windowID == SDL_GetWindowID(state.window)) {
        sdl::NoteKeyPress(e.key);
        TakeModeSwitchKey(e.key);
        return;
    }
    if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        sdl::NoteInputEvent(e);
        return;
    }
    if (e.type == SDL_QUIT) {
        state.pending.push_back(e);
    } else if (IsOurWindowEvent(e)) {
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) sdl::NoteInputEvent(e);
        if (e.window.event == SDL_WINDOWEVENT_MOVED) KeepWindowedPlace();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) state.foreground = true;
        // The focus that goes with the seat's last keyboard is no loss: the window is
        // still the one in front, and its next keyboard comes to it.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && state.keyboards.HasKeyboard()) {
            state.foreground = false;
            state.focusLostAt = SDL_GetTicks();
        }
        // Every window event but the pointer coming and going and a window manager's
        // offer of the focus (made on every click under openbox) may come with lost
        // pixels (exposed, resized, shown, restored, a focus change under a compositor).
        const Uint8 event = e.window.event;
        if (event != SDL_WINDOWEVENT_ENTER && event != SDL_WINDOWEVENT_LEAVE &&
            event != SDL_WINDOWEVENT_TAKE_FOCUS) {
            sdl::RepaintWhole();
        }
        // Uncovered: the last frame goes again at once, since a game waiting in the
        // background sends no new one until it is in front again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            sdl::ShowLastFrameAgain();
        }
        state.pending.push_back(e);
    } else {
        return;
    }
    while (state.pending.size() > kMaxPending) state.pending.pop_front();
}

// How long after a loss of focus the news that the seat's last keyboard went may still
// explain it (the two come together, but may be read apart).
constexpr uint32_t kKeyboardGoneMs = 500;

void DrainEvents() {
    if (hangupPending != 0) {
        hangupPending = 0;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        state.pending.push_back(quit);
    }
    SDL_PumpEvents();
    // The seat's news first, so that a loss of focus read with it is judged by it.
    if (state.keyboards.TakeKeyboardsGone() && !state.foreground &&
        SDL_GetTicks() - state.focusLostAt < kKeyboardGoneMs) {
        state.foreground = true;
    }
    SDL_Event batch[64];
    for (;;) {
        int n = SDL_PeepEvents(batch, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (n <= 0) break;
        for (int i = 0; i < n; ++i) Accept(batch[i]);
    }
}

void Handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) state.closeRequested = true;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)
        state.closeRequested = true;
}

void DestroyWindow() {
    state.keyboards.Stop();
    sdl::StopPresenting();
    if (state.window != nullptr) SDL_DestroyWindow(state.window);
    state.window = nullptr;
    state.pending.clear();
}

// The fit of the game area in the window as it is now.
common::Letterbox CurrentLetterbox() {
    int ww = 0;
    int wh = 0;
    if (state.window != nullptr) SDL_GetWindowSize(state.window, &ww, &wh);
    return common::FitGameArea(ww, wh, state.gameWidth, state.gameHeight);
}

}  // namespace

namespace sdl {

SDL_Window* GameWindow() {
    return state.window;
}

void RefreshInput() {
    if (state.videoStarted) DrainEvents();
}

void WindowToGame(int wx, int wy, int* gx, int* gy) {
    common::WindowToGame(CurrentLetterbox(), wx, wy, gx, gy);
}

void GameToWindow(int gx, int gy, int* wx, int* wy) {
    common::GameToWindow(CurrentLetterbox(), gx, gy, wx, wy);
}

void SetGameIcon(SDL_Window* window) {
    const std::string path = state.iconFile.empty()
                                 ? common::ProcessExecutableDirectory() + "/resources/gameicon.bmp"
                                 : state.iconFile;
    SDL_Surface* icon = LoadPictureFile(path.c_str());
    if (icon == nullptr) return;
    SDL_SetColorKey(icon, SDL_TRUE, SDL_MapRGB(icon->format, 0, 0, 255));
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

bool InitVideo() {
    // Window surfaces are the display server's own (shared memory on X11); SDL would
    // otherwise back them with an OpenGL texture, which without a GPU means Mesa's
    // software rasteriser and its threads.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Wayland cannot move the pointer; SDL would fake a move of a hidden cursor (the
    // keys steering the bat) by locking the player's pointer in the window and reading
    // it relatively. The game keeps its own position instead.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_EMULATE_MOUSE_WARP, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    CatchHangup();
    return true;
}

void ShutdownVideo() {
    DestroyWindow();
    if (state.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    state.videoStarted = false;
}

bool ClientOriginOnDesktop(int* x, int* y) {
    if (state.window == nullptr) return false;
    SDL_GetWindowPosition(state.window, x, y);
    return true;
}

}  // namespace sdl

bool HasDisplay() {
    state.displayFailure.clear();
    if (!StartVideo()) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        state.displayFailure =
            std::string("SDL: ") + SDL_GetError() + "; " + DescribeLocalXServer() +
            (wayland != nullptr ? std::string("; WAYLAND_DISPLAY=") + wayland : std::string());
        return false;
    }
    // Without X11 or Wayland SDL quietly falls back to a driver that shows nothing;
    // that counts as no display unless someone asked for it by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    const bool blind = driver != nullptr &&
                       (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (blind && !(wanted != nullptr && std::strcmp(wanted, driver) == 0)) {
        state.displayFailure =
            std::string("SDL found only its ") + driver + " driver; " + DescribeLocalXServer();
        return false;
    }
    return true;
}

void SetWindowIconFile(const char* path) {
    state.iconFile = path != nullptr ? path : "";
}

std::string DisplayFailure() {
    return state.displayFailure;
}

bool CreateGameWindow(const char* title, int width, int height, bool fullscreen) {
    if (width <= 0 || height <= 0 || !StartVideo()) return false;
    DestroyWindow();
    // A game that loses focus in full screen pauses; it must not also minimise itself.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | sdl::PlainWindowFlags();
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
    if (fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Full screen is a window manager's doing; without one the window keeps the size
        // it was made with, so it is made as large as the desktop and without a frame.
        SDL_Rect desktop;
        if (SDL_GetDisplayBounds(0, &desktop) == 0) {
            place = desktop;
            flags |= SDL_WINDOW_BORDERLESS;
        }
    }
    state.window =
        SDL_CreateWindow(title != nullptr ? title : "", place.x, place.y, place.w, place.h, flags);
    if (state.window == nullptr) return false;
    if (!sdl::StartPresenting(state.window, width, height, fullscreen)) {
        DestroyWindow();
        return false;
    }
    state.gameWidth = width;
    state.gameHeight = height;
    state.foreground = true;
    state.closeRequested = false;
    state.fullscreen = fullscreen;
    state.modeSwitched = false;
    state.windowed = SDL_Rect{0, 0, 0, 0};
    state.placeTries = 0;
    // Smaller than half the game's size its pictures and texts cannot be made out.
    SDL_SetWindowMinimumSize(state.window, width / 2, height / 2);
    sdl::SetGameIcon(state.window);
    sdl::StartInput(state.window);
    state.keyboards.Start(state.window);
    SDL_RaiseWindow(state.window);
    DrainEvents();
    return true;
}

bool WindowExists() {
    return state.window != nullptr;
}

bool IsForeground() {
    if (state.window == nullptr) return false;
    DrainEvents();
    return state.foreground;
}

bool PumpOneMessage() {
    if (state.window == nullptr) return false;
    DrainEvents();
    if (state.pending.empty()) return false;
    SDL_Event e = state.pending.front();
    state.pending.pop_front();
    Handle(e);
    return true;
}

void WaitMessage() {
    if (state.window == nullptr) return;
    DrainEvents();
    while (state.pending.empty() && state.window != nullptr) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100) != 0) Accept(e);
        DrainEvents();
    }
    if (state.pending.empty()) return;
    SDL_Event e = state.pending.front();
    state.pending.pop_front();
    Handle(e);
}

bool TakeCloseRequest() {
    bool was = state.closeRequested;
    state.closeRequested = false;
    return was;
}

bool TakeDisplayModeSwitch(bool* fullscreen) {
    if (state.window != nullptr) DrainEvents();
    const bool was = state.modeSwitched;
    state.modeSwitched = false;
    if (was && fullscreen != nullptr) *fullscreen = state.fullscreen;
    return was;
}

void SetFullscreen(bool fullscreen) {
    if (state.window != nullptr && fullscreen != state.fullscreen) SwitchDisplayMode();
}

void PresentFrame(const uint16_t* pixels, int width, int height, const uint8_t* changedTiles) {
    if (state.window == nullptr) return;
    sdl::PresentToWindow(pixels, width, height, changedTiles);
    sdl::InputFrameShown();
}

void SetCursorVisible(bool visible) {
    if (!state.videoStarted) return;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace plat
