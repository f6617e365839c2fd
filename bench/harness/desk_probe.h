// What the session driver needs of a desktop: finding the program's windows, telling
// whether a window shows anything yet, acting as the player, and the time of every frame
// a window presents. An X server (x_probe.h) and a wlroots compositor (wayland_probe.h)
// each provide it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desk {

// A window (the desktop's own id for it) and where its client area lies on the desktop.
struct Placed {
    unsigned long window = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The keys a session presses: Return answers the welcome dialog, Escape ends the
// attract show.
enum class KeyName { Return, Escape };

class Probe {
  public:
    virtual ~Probe() = default;

    // Connects; false (with the reason in Failure) when the desktop cannot serve.
    virtual bool Open() = 0;
    const std::string& Failure() const { return failure_; }
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;

    // The first shown window named exactly so.
    virtual bool FindNamed(const char* name, Placed* found) = 0;
    // A sample of what the window shows: rows across its middle and its quarters, every
    // other pixel, 0x00RRGGBB. Empty when the window cannot be read.
    virtual std::vector<uint32_t> Sample(const Placed& w) = 0;
    // A digest of the sample; it changes when the picture there changes.
    uint64_t Signature(const Placed& w);

    // The pointer to a desktop position, as a plain move of the mouse.
    virtual void MovePointer(int x, int y) = 0;
    virtual void Button(bool down) = 0;
    virtual void Key(KeyName key, bool down) = 0;
    // Gives the window the keyboard, where the desktop lets a client do so.
    virtual void Focus(const Placed& w) = 0;

    // Handles what the desktop sent (frames); waits at most waitMs for more first.
    virtual void Pump(int waitMs) = 0;
    // Starts counting the frames the window presents; false when that cannot be done.
    virtual bool WatchFrames(const Placed& w) = 0;
    // While recording, each frame's time is kept on both clocks (see TakeFrameTimes).
    void RecordFrames(bool on);
    // Frame times of the recording since the last call, in milliseconds: the desktop's
    // own (the X server's timestamps, the compositor's presentation times) and the
    // monotonic clock when the driver read the frame (with its own wake-up delays).
    void TakeFrameTimes(std::vector<double>* server, std::vector<double>* client);

  protected:
    // A frame seen at the desktop's time (ms), kept while recording; a frame the driver
    // asked for (askedMs, its clock) before the recording began belongs to none.
    void NoteFrame(double serverMs, double askedMs = -1.0);

    std::string failure_;

  private:
    bool recording_ = false;
    double recordingSince_ = 0.0;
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
