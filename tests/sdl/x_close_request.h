// The close box of a window as a window manager works it, for tests on a desktop
// without one.
#pragma once

#include <string>

namespace x_desktop {

// Asks the window (an X window id in decimal) to close, as a click on its close box
// does: a WM_DELETE_WINDOW message of the window-manager protocol. False when the
// display cannot be opened or the id is not a number.
bool RequestClose(const std::string& display, const std::string& window);

// The width of the largest picture in the window's _NET_WM_ICON (the icon a desktop
// shows for it); 0 when it has none or the display cannot be opened.
int IconWidth(const std::string& display, const std::string& window);

}  // namespace x_desktop
