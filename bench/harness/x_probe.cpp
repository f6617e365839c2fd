/*
 * Drives and measures a window through one X connection. Open must succeed first, since the other
 * methods use its display and the damage event base it records. Input requests are flushed at
 * once, so they take effect without a Pump. Frames come the other way: WatchFrames asks the server
 * for damage reports, Pump takes them off the queue, and TakeDamage merges those of one picture
 * before noting a frame.
 */
#include "bench/harness/x_probe.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace desk {

namespace {

// Damage reports of one presented frame come within a millisecond or two of each other
// (one put of the picture, perhaps in strips); frames are 13 ms or more apart.
constexpr unsigned long kFrameGapMs = 4;

// Xlib's default handler ends the process. With this one a failed request simply returns its
// failure value, which the callers check. Xlib ignores the result.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// Searches depth first for a viewable window whose WM_NAME equals name. A window is tested before
// its children, so an outer match wins over an inner one, and found is written only on a match.
bool Search(Display* d, Window parent, const char* name, Placed* found) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(d, parent, &root, &up, &children, &count) == 0) return false;
    bool hit = false;
    for (unsigned i = 0; i < count && !hit; ++i) {
        XWindowAttributes a;
        // A window that vanished since the query gives 0 here. Skipping an unviewable window skips
        // its children too, which cannot be viewable either.
        if (XGetWindowAttributes(d, children[i], &a) == 0 || a.map_state != IsViewable) continue;
        char* title = nullptr;
        if (XFetchName(d, children[i], &title) != 0 && title != nullptr) {
            if (std::strcmp(title, name) == 0) {
                Window ignored = 0;
                found->window = children[i];
                found->width = a.width;
                found->height = a.height;
                // Attributes give a position relative to the parent, so the window's own origin is
                // translated to the root. A borderless client at 4,24 in a frame at 100,50 is
                // found at 104,74.
                XTranslateCoordinates(d, children[i], DefaultRootWindow(d), 0, 0, &found->x,
                                      &found->y, &ignored);
                hit = true;
            }
            XFree(title);
        }
        if (!hit) hit = Search(d, children[i], name, found);
    }
    if (children != nullptr) XFree(children);
    return hit;
}

}  // namespace

XProbe::~XProbe() {
    if (display_ != nullptr) XCloseDisplay(display_);
}

bool XProbe::Open() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        const char* name = std::getenv("DISPLAY");
        failure_ = std::string("cannot connect to the X display ") +
                   (name != nullptr ? name : "(DISPLAY is not set)");
        return false;
    }
    // The handler holds for the whole process, not just this connection.
    XSetErrorHandler(IgnoreErrors);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (XTestQueryExtension(display_, &event, &error, &major, &minor) == 0) {
        failure_ = "the X server has no XTEST extension";
        return false;
    }
    // Extension event numbers are assigned by the server, so the base is kept for Pump to
    // recognize damage events.
    if (XDamageQueryExtension(display_, &damageEvent_, &error) == 0) {
        failure_ = "the X server has no DAMAGE extension";
        return false;
    }
    return true;
}

int XProbe::ScreenWidth() const {
    return DisplayWidth(display_, DefaultScreen(display_));
}

int XProbe::ScreenHeight() const {
    return DisplayHeight(display_, DefaultScreen(display_));
}

bool XProbe::FindNamed(const char* name, Placed* found) {
    return Search(display_, DefaultRootWindow(display_), name, found);
}

std::vector<uint32_t> XProbe::Sample(const Placed& w) {
    std::vector<uint32_t> pixels;
    if (w.width <= 0 || w.height < 8) return pixels;
    for (int quarter = 1; quarter <= 3; ++quarter) {
        // Only two rows are fetched per band, which keeps the transfer small. The area must lie
        // inside the window, or the request fails; at height 8 the last band is rows 6 and 7.
        XImage* image = XGetImage(display_, w.window, 0, w.height * quarter / 4, w.width, 2,
                                  AllPlanes, ZPixmap);
        // Bands already read are dropped, so the caller gets all three or nothing.
        if (image == nullptr) return {};
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < w.width; x += 2) {
                pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
            }
        }
        XDestroyImage(image);
    }
    return pixels;
}

bool XProbe::HasWindowManager() {
    // True asks for the atom only if it exists. If no client has ever named it, no window manager
    // can have set the property.
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &items, &after, &data);
    if (data != nullptr) XFree(data);
    // A property that is not set also reads as Success, but with no items, so the count decides.
    return status == Success && items == 1;
}

// Each round polls 50 times at 10 ms, about half a second, so 2 seconds allow four rounds. Zero or
// less makes no attempt and returns false.
bool XProbe::WindowManagerMapsWindows(double seconds) {
    const Window probe =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 16, 16, 0, 0, 0);
    XSelectInput(display_, probe, StructureNotifyMask);
    bool mapped = false;
    // The request is made again every half second until one is answered.
    for (int round = 0; !mapped && round < seconds * 2; ++round) {
        XMapWindow(display_, probe);
        XFlush(display_);
        for (int i = 0; i < 50 && !mapped; ++i) {
            XEvent e;
            // Takes only this window's MapNotify and leaves other events, such as damage reports,
            // queued for Pump.
            mapped = XCheckTypedWindowEvent(display_, probe, MapNotify, &e);
            if (!mapped) usleep(10000);
        }
        if (!mapped) XUnmapWindow(display_, probe);
    }
    XDestroyWindow(display_, probe);
    XFlush(display_);
    return mapped;
}

void XProbe::MovePointer(int x, int y) {
    // Screen -1 means the one the pointer is on. The last argument of the XTEST calls is a delay,
    // and CurrentTime is 0, so nothing is held back.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XTestFakeRelativeMotionEvent(display_, 1, 0, CurrentTime);
    XTestFakeRelativeMotionEvent(display_, -1, 0, CurrentTime);
    XFlush(display_);
}

void XProbe::Button(bool down) {
    XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
    XFlush(display_);
}

void XProbe::Key(KeyName key, bool down) {
    const KeySym keysym = key == KeyName::Return ? XK_Return : XK_Escape;
    // XTEST presses physical keys, so the symbol is looked up in the server's current keyboard
    // map.
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XFlush(display_);
}

void XProbe::Focus(const Placed& w) {
    // Should the window go away, the focus falls back to whatever window is under the pointer.
    XSetInputFocus(display_, w.window, RevertToPointerRoot, CurrentTime);
    XFlush(display_);
}

void XProbe::Pump(int waitMs) {
    // Events may already sit in Xlib's own queue, where poll cannot see them, so the socket is
    // waited on only when that queue is empty.
    if (XPending(display_) == 0 && waitMs > 0) {
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        poll(&fd, 1, waitMs);
    }
    while (XPending(display_) > 0) {
        XEvent e;
        XNextEvent(display_, &e);
        if (e.type == damageEvent_ + XDamageNotify) TakeDamage(e);
    }
}

bool XProbe::WatchFrames(const Placed& w) {
    // Raw rectangles are reported for every drawing; the other levels fall silent until the damage
    // is subtracted, which is not done here.
    damage_ = XDamageCreate(display_, w.window, XDamageReportRawRectangles);
    // Waits until the server has handled the request, so drawing from here on is reported. False
    // keeps the events already queued.
    XSync(display_, False);
    return damage_ != 0;
}

void XProbe::TakeDamage(const XEvent& e) {
    const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(e);
    // The first report has no predecessor, hence the flag. The gap runs from the previous report,
    // so stamps 500, 502, 505 and 520 give frames at 500 and 520 only.
    const bool newFrame = !anyDamage_ || damage.timestamp - lastStamp_ >= kFrameGapMs;
    anyDamage_ = true;
    lastStamp_ = damage.timestamp;
    if (newFrame) NoteFrame(static_cast<double>(damage.timestamp));
}

}  // namespace desk
