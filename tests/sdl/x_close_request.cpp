/*
 * Talks to the X server through Xlib: a decimal window id becomes a number, a connection is opened
 * for the one question or request and closed again, so nothing is kept between calls.
 */
#include "tests/sdl/x_close_request.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace x_desktop {

bool RequestClose(const std::string& display, const std::string& window) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(window.c_str(), &end, 10);
    // strtoul stops at the first character it cannot read, so end must lie on the terminator:
    // "12ab" is refused, and so is "0", which X takes as no window.
    if (window.empty() || end == nullptr || *end != '\0' || id == 0) return false;
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(id);
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server hands the event to the client that created the window,
    // whatever that client selected.
    const Status sent = XSendEvent(x, static_cast<Window>(id), False, NoEventMask, &event);
    XSync(x, False);
    XCloseDisplay(x);
    return sent != 0;
}

int IconWidth(const std::string& display, const std::string& window) {
    const unsigned long id = std::strtoul(window.c_str(), nullptr, 10);
    if (id == 0) return 0;
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    int widest = 0;
    const Atom icon = XInternAtom(x, "_NET_WM_ICON", False);
    if (XGetWindowProperty(x, static_cast<Window>(id), icon, 0, 1 << 20, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        // Pictures one after another: width, height, then width x height pixels.
        const auto* values = reinterpret_cast<const long*>(data);
        // Xlib returns 32-bit items as longs. Icons of 16x16 and 32x32 give count 1284: at goes 0,
        // 258, 1284, and widest ends as 32.
        for (unsigned long at = 0; at + 2 <= count;) {
            const long w = values[at];
            const long h = values[at + 1];
            if (w <= 0 || h <= 0) break;
            if (w > widest) widest = static_cast<int>(w);
            at += 2 + static_cast<unsigned long>(w * h);
        }
    }
    if (data != nullptr) XFree(data);
    XCloseDisplay(x);
    return widest;
}

}  // namespace x_desktop
