/*
 * Runs openbox on a test's display and does through Xlib what a desktop around the game would do:
 * take the focus, set the font resolution, maximise a window, read its place and icon. Start first
 * waits until the manager has announced itself and then until it maps a probe window, both against
 * one deadline. The functions that take a display name open a connection of their own and close
 * it, while FocusThief holds one for its lifetime. Reads that may meet a vanished window swap in
 * IgnoreErrors meanwhile.
 */
#include "tests/sdl/x_window_tools.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace x_desktop {

namespace {

Display* Open(const std::string& display) {
    return XOpenDisplay(display.c_str());
}

// The first 32-bit value of a window property of type WINDOW or CARDINAL; false without.
bool FirstValue(Display* x, Window w, const char* name, Atom type, unsigned long* value) {
    // A property of another type comes back with its real type and no data, so the type is
    // compared as well as the status. *value is written only when a value was found.
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(x, w, XInternAtom(x, name, False), 0, 1, False, type,
                                          &actual, &format, &count, &after, &data);
    const bool found = status == Success && actual == type && format == 32 && count == 1;
    if (found) *value = reinterpret_cast<unsigned long*>(data)[0];
    if (data != nullptr) XFree(data);
    return found;
}

// X errors (a window gone meanwhile) are answers here, not reasons to end the test.
int IgnoreErrors(Display*, XErrorEvent*) {
    // Xlib's default handler would end the process; the failed request still shows in the return
    // value of the call that made it.
    return 0;
}

// True once the window manager maps a new window of ours. A map request that reaches
// openbox while it is still starting can go unanswered, leaving the window unmapped
// for good (and a client that waits for it, as SDL does, waiting for ever); so the
// request is made again until one is answered or the time is up.
bool MapsNewWindows(const std::string& display, std::chrono::steady_clock::time_point end) {
    Display* x = Open(display);
    if (x == nullptr) return false;
    const Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 16, 16, 0, 0, 0);
    // Selected before the first map request, or the MapNotify awaited below would not be reported.
    XSelectInput(x, probe, StructureNotifyMask);
    bool mapped = false;
    while (!mapped && std::chrono::steady_clock::now() < end) {
        XMapWindow(x, probe);
        XFlush(x);
        const auto retry = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (!mapped && std::chrono::steady_clock::now() < retry) {
            XEvent e;
            // This check does not block, so both the half-second retry and the overall deadline
            // are kept.
            if (XCheckTypedWindowEvent(x, probe, MapNotify, &e)) {
                mapped = true;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        // Mapping a window that is already mapped does nothing, so the probe is put back to
        // unmapped before the next request.
        if (!mapped) XUnmapWindow(x, probe);
    }
    XDestroyWindow(x, probe);
    XCloseDisplay(x);
    return mapped;
}

}  // namespace

PrivateWindowManager::~PrivateWindowManager() {
    // A failed fork leaves -1 here, and kill with -1 would signal every process the user may
    // signal.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

bool PrivateWindowManager::Start(const std::string& display) {
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        setenv("DISPLAY", display.c_str(), 1);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execl("/usr/bin/openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied
        // from the test, and the parent sees the child end instead of waiting out the minute.
        _exit(127);
    }
    if (pid_ < 0) return false;
    // A loaded machine gets time; one that never takes the screen fails the start.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!WindowManagerRunning(display)) {
        // waitpid gives 0 while openbox still runs; anything else ends the wait early.
        if (std::chrono::steady_clock::now() > end || waitpid(pid_, nullptr, WNOHANG) != 0) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return MapsNewWindows(display, end);
}

bool WindowManagerRunning(const std::string& display) {
    Display* x = Open(display);
    if (x == nullptr) return false;
    // The handler belongs to the whole process, not to this connection, so the previous one is put
    // back before returning.
    const auto previous = XSetErrorHandler(IgnoreErrors);
    unsigned long check = 0;
    unsigned long self = 0;
    // The manager's own window names itself: a stale property of one that ended does not.
    const bool running =
        FirstValue(x, DefaultRootWindow(x), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &check) &&
        FirstValue(x, check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &self) && self == check;
    // Closing syncs with the server, so it comes before the handler is restored: late errors still
    // reach IgnoreErrors.
    XCloseDisplay(x);
    XSetErrorHandler(previous);
    return running;
}

// The connection stays open after the constructor, because closing it would destroy the window and
// lose the focus. When the display cannot be opened, display_ stays null and the other methods
// check for that.
FocusThief::FocusThief(const std::string& display) {
    Display* x = Open(display);
    display_ = x;
    if (x == nullptr) return;
    window_ = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 200, 100, 0, 0,
                                  WhitePixel(x, DefaultScreen(x)));
    XStoreName(x, window_, "Another application");
    // Without this the loop below would wait for ever for its MapNotify.
    XSelectInput(x, window_, StructureNotifyMask);
    XMapRaised(x, window_);
    // Focus can be given only to a window that is viewable.
    for (XEvent e;;) {
        XNextEvent(x, &e);
        if (e.type == MapNotify) break;
    }
    XSetInputFocus(x, window_, RevertToParent, CurrentTime);
    // Waits until the server has handled the focus request, so the focus has been asked for by the
    // time the constructor returns.
    XSync(x, False);
}

FocusThief::~FocusThief() {
    auto* x = static_cast<Display*>(display_);
    if (x == nullptr) return;
    XDestroyWindow(x, window_);
    XCloseDisplay(x);
}

bool FocusThief::HasFocus() {
    auto* x = static_cast<Display*>(display_);
    if (x == nullptr) return false;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    return focus == window_;
}

// Replaces the whole resource string, so other resources set there are dropped. Xlib reads it when
// a client connects, so it has to be set before the program under test opens the display. A dpi of
// 144 gives 13 bytes, counted without the terminator.
bool SetXftDpi(const std::string& display, int dpi) {
    Display* x = Open(display);
    if (x == nullptr) return false;
    const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
    XChangeProperty(x, DefaultRootWindow(x), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.c_str()),
                    static_cast<int>(resources.size()));
    XSync(x, False);
    XCloseDisplay(x);
    return true;
}

bool ClientArea(const std::string& display, const std::string& window, Geometry* g) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(window.c_str(), &end, 10);
    if (window.empty() || end == nullptr || *end != '\0' || id == 0) return false;
    Display* x = Open(display);
    if (x == nullptr) return false;
    const auto previous = XSetErrorHandler(IgnoreErrors);
    XWindowAttributes attributes{};
    Window child = None;
    int rootX = 0;
    int rootY = 0;
    // The attributes give a position relative to the parent, which is the manager's frame once the
    // window is reparented, so the window's own corner is translated to the root. A client at 1,20
    // in a borderless frame at 100,50 gives 101,70.
    const bool read =
        XGetWindowAttributes(x, id, &attributes) != 0 &&
        XTranslateCoordinates(x, id, DefaultRootWindow(x), 0, 0, &rootX, &rootY, &child) != 0;
    XCloseDisplay(x);
    XSetErrorHandler(previous);
    if (!read) return false;
    *g = Geometry{rootX, rootY, attributes.width, attributes.height};
    return true;
}

// True means only that the request was sent; the manager may act later or not at all, so a caller
// has to wait for the new size.
bool RequestMaximise(const std::string& display, const std::string& window) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(window.c_str(), &end, 10);
    if (window.empty() || end == nullptr || *end != '\0' || id == 0) return false;
    Display* x = Open(display);
    if (x == nullptr) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(x, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // add
    event.xclient.data.l[1] =
        static_cast<long>(XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] =
        static_cast<long>(XInternAtom(x, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = 1;  // from an application
    // Sent to the root window with the substructure masks, since that is where a window manager
    // listens; the window meant is named inside the event.
    const Status sent = XSendEvent(x, DefaultRootWindow(x), False,
                                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(x, False);
    XCloseDisplay(x);
    return sent != 0;
}

// Gives the size of the widest icon, the first one on a tie. Both sizes become 0 when no icon is
// read, but stay untouched when the id is malformed or the display cannot be opened.
bool WindowIconSize(const std::string& display, const std::string& window, int* width,
                    int* height) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(window.c_str(), &end, 10);
    if (window.empty() || end == nullptr || *end != '\0') return false;
    Display* x = Open(display);
    if (x == nullptr) return false;
    const auto previous = XSetErrorHandler(IgnoreErrors);
    Atom actual = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(x, id, XInternAtom(x, "_NET_WM_ICON", False), 0, 1 << 20, False,
                           XA_CARDINAL, &actual, &format, &count, &after, &data);
    bool found = false;
    *width = 0;
    *height = 0;
    if (status == Success && actual == XA_CARDINAL && format == 32) {
        // Pictures one after another: width, height, then width x height pixels.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long at = 0; at + 2 <= count;) {
            const unsigned long w = values[at];
            const unsigned long h = values[at + 1];
            // Stops at a picture whose pixels run past the data. With count 258 a 16x16 icon just
            // fits, as 0 + 2 + 256 is not above 258; with 257 it is left out.
            if (w == 0 || h == 0 || at + 2 + w * h > count) break;
            if (static_cast<int>(w) > *width) {
                *width = static_cast<int>(w);
                *height = static_cast<int>(h);
            }
            found = true;
            at += 2 + w * h;
        }
    }
    if (data != nullptr) XFree(data);
    XCloseDisplay(x);
    XSetErrorHandler(previous);
    return found;
}

}  // namespace x_desktop
