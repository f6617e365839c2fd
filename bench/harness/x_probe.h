// What the session driver needs of the X server: finding the program's windows, telling
// whether a window shows anything yet, acting as the player through XTEST, and the time of
// every frame a window presents (XDamage).
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace desk {

// A window and where its client area lies on the desktop.
struct Placed {
    Window window = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The connection to the display of DISPLAY, with X errors (a window that went away between
// two requests) ignored rather than fatal.
class XProbe {
  public:
    XProbe() = default;
    ~XProbe();
    XProbe(const XProbe&) = delete;
    XProbe& operator=(const XProbe&) = delete;

    // Connects and checks for XTEST and DAMAGE; false (with the reason in Failure) otherwise.
    bool Open();
    const std::string& Failure() const { return failure_; }
    int ScreenWidth() const;
    int ScreenHeight() const;

    // The first viewable window named exactly so, anywhere in the tree (a window manager
    // puts clients in frames of its own).
    bool FindNamed(const char* name, Placed* found);
    // A sample of what the window shows: rows across its middle and its quarters, read
    // back, which is cheap enough to ask for every few milliseconds. Empty when the window
    // cannot be read.
    std::vector<uint32_t> Sample(const Placed& w);
    // A digest of the sample; it changes when the picture there changes.
    uint64_t Signature(const Placed& w);
    // True once a window manager has announced itself on the root window.
    bool HasWindowManager();
    // True once the window manager maps a new window within the time: a map request
    // that reaches it while it is still starting can go unanswered.
    bool WindowManagerMapsWindows(double seconds);

    // Pointer to a desktop position. The absolute move is followed by a one-pixel step there
    // and back: SDL reads a pointer moved by XTEST afresh only after raw motion, which
    // relative moves raise as a real mouse does.
    void MovePointer(int x, int y);
    void Button(bool down);
    // A key (a keysym such as XK_Return) pressed or released.
    void Key(unsigned long keysym, bool down);
    void Focus(Window w);

    // Handles the events that arrived (damage); waits at most waitMs for more first.
    void Pump(int waitMs);

    // Starts counting the frames the window presents; false without the extension.
    bool WatchFrames(Window w);
    // While recording, each frame's time is kept on both clocks (see FrameTimes).
    void RecordFrames(bool on);
    // Frame times of the recording since the last call, in milliseconds: the server's
    // timestamps (1 ms steps) and the monotonic clock when the driver read the frame's
    // first event (finer, but with the driver's own wake-up delays).
    void TakeFrameTimes(std::vector<double>* server, std::vector<double>* client);

  private:
    void TakeDamage(const XEvent& e);

    Display* display_ = nullptr;
    std::string failure_;
    int damageEvent_ = 0;
    unsigned long damage_ = 0;
    bool recording_ = false;
    bool anyDamage_ = false;
    unsigned long lastStamp_ = 0;
    std::vector<double> server_;
    std::vector<double> client_;
};

// True when more than a fiftieth of a sample is not black (a pointer or a stray pixel is not
// a picture).
bool ShowsContent(const std::vector<uint32_t>& sample);
// The share of the pixels of two samples of the same size that differ clearly (in any
// channel by more than a tenth); 1 when the sizes differ.
double Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);

// The monotonic clock in milliseconds.
double NowMs();

}  // namespace desk
