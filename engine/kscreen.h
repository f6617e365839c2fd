// KScreen: the single game window, frame presentation, pacing and message pumping.
#pragma once

#include <cstdint>

class KScreen {
  public:
    KScreen();
    ~KScreen();
    KScreen(const KScreen&) = delete;
    KScreen& operator=(const KScreen&) = delete;

    // Opens the window and the screen surfaces; false when no window can be made.
    bool CreateGameWindow(int16_t width, int16_t height, int16_t depth, bool windowed,
                          const char* title);
    // Presents the back buffer, keeps frames 14 ms apart, pumps one message and
    // blocks while the window is not in front (a quit request ends the wait), unless
    // holding in the background is off.
    void Flip();
    // Whether Flip holds while the window is in the background (the default); a game
    // that pauses by itself when it loses the focus turns it off while it plays.
    void SetHoldInBackground(bool hold);
    bool HoldsInBackground();
    // True while the window has the input focus.
    bool IsInFront();
    // Handles at most one pending message; never blocks.
    void PumpMessage();
    // True once the window was closed.
    bool IsQuitRequested();
    // False while the game fills the screen; the player switches with F11 or Alt+Enter.
    bool IsWindowed();
    // Switches as F11 does (the handler hears of it); nothing when it is so already.
    void SetWindowed(bool windowed);
    // handler(windowed) runs in Flip or PumpMessage after each such switch; none by default.
    void SetModeSwitchHandler(void (*handler)(bool windowed));
    // The game window; null until created.
    void* GetWindowHandle();
    // The desktop's display mode is never changed on this platform: always false.
    bool ChangeDisplayMode(int16_t width, int16_t height, int16_t depth);
    // Nothing was recorded, so nothing to restore.
    void RestoreDisplayMode();
};
