// The session driver's desktop on an X server: XTEST for the player's input, XDamage for
// the frames.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/harness/desk_probe.h"

namespace desk {

// The connection to the display of DISPLAY, with X errors (a window that went away between
// two requests) ignored rather than fatal. Frames are the window's XDamage reports.
class XProbe : public Probe {
  public:
    XProbe() = default;
    ~XProbe() override;
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;

    // Connects and checks for XTEST and DAMAGE.
    bool Open() override;
    int ScreenWidth() const override;
    int ScreenHeight() const override;
    // Anywhere in the tree (a window manager puts clients in frames of its own); read back
    // cheaply enough to ask for every few milliseconds.
    bool FindNamed(const char* name, Placed* found) override;
    std::vector<uint32_t> Sample(const Placed& w) override;
    // True once a window manager has announced itself on the root window.
    bool HasWindowManager();
    // True once the window manager maps a new window within the time: a map request
    // that reaches it while it is still starting can go unanswered.
    bool WindowManagerMapsWindows(double seconds);

    // Input goes through XTEST. The absolute move is followed by a one-pixel step there
    // and back: SDL reads a pointer moved by XTEST afresh only after raw motion, which
    // relative moves raise as a real mouse does.
    void MovePointer(int x, int y) override;
    void Button(bool down) override;
    void Key(KeyName key, bool down) override;
    void Focus(const Placed& w) override;

    void Pump(int waitMs) override;
    bool WatchFrames(const Placed& w) override;

  private:
    void TakeDamage(const XEvent& e);

    Display* display_ = nullptr;
    int damageEvent_ = 0;
    unsigned long damage_ = 0;
    bool anyDamage_ = false;
    unsigned long lastStamp_ = 0;
};

}  // namespace desk
