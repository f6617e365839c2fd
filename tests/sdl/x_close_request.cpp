/*
 * Sends one window a close message over an X connection of its own, opened and closed within the
 * call.
 */
#include "tests/sdl/x_close_request.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace x_desktop {

// The id must be decimal to its last character and not zero, so "12a" and "0" return false before
// a connection is opened. With NoEventMask the event goes to the client that created the window;
// true means it was sent, not that the window has closed.
bool RequestClose(const std::string& display, const std::string& window) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(window.c_str(), &end, 10);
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
    const Status sent = XSendEvent(x, static_cast<Window>(id), False, NoEventMask, &event);
    XSync(x, False);
    XCloseDisplay(x);
    return sent != 0;
}

}  // namespace x_desktop
