// What tests of real windows need of the X server beyond xdotool: a window manager
// of their own (openbox), another client's window that takes the input focus, the
// desktop's scale (the Xft.dpi resource) and a window's icon.
#pragma once

#include <sys/types.h>

#include <string>

#include "tests/sdl/x_desktop.h"

namespace x_desktop {

// Where a window's own area lies on the desktop, also inside a window manager's frame
// (which xdotool's geometry misplaces); false when the window cannot be read.
bool ClientArea(const std::string& display, const std::string& window, Geometry* g);

// openbox on the given display, for as long as the object lives.
class PrivateWindowManager {
  public:
    PrivateWindowManager() = default;
    PrivateWindowManager(const PrivateWindowManager&) = delete;
    PrivateWindowManager& operator=(const PrivateWindowManager&) = delete;
    ~PrivateWindowManager();
    // Starts it and waits until it manages the screen and maps new windows; false when
    // it does not.
    bool Start(const std::string& display);

  private:
    pid_t pid_ = -1;
};

// True while a window manager that follows the desktop conventions manages the screen.
bool WindowManagerRunning(const std::string& display);

// A window of another client that has the input focus while the object lives, as
// another application in front of the game.
class FocusThief {
  public:
    explicit FocusThief(const std::string& display);
    FocusThief(const FocusThief&) = delete;
    FocusThief& operator=(const FocusThief&) = delete;
    ~FocusThief();
    // True once the server has given it the focus.
    bool HasFocus();

  private:
    void* display_ = nullptr;  // the client's own connection (a Display*)
    unsigned long window_ = 0;
};

// Sets the desktop's Xft.dpi resource (96 for a scale of 1, 192 for 2), as desktops set
// it for their scale factor; clients started afterwards read it.
bool SetXftDpi(const std::string& display, int dpi);

// Asks the window manager to maximise the window (an X window id in decimal), as its
// maximise button does.
bool RequestMaximise(const std::string& display, const std::string& window);

// The size of the largest picture in the window's icon property; false without one.
bool WindowIconSize(const std::string& display, const std::string& window, int* width, int* height);

}  // namespace x_desktop
