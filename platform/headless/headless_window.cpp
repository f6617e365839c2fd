// The headless window: no display, messages from the script, frames kept in memory.
#include "platform/headless/headless_state.h"

namespace plat {

using headless::detail::Get;

bool HasDisplay() {
    return true;
}

std::string DisplayFailure() {
    return {};
}

void SetWindowIconFile(const char* path) {
    (void)path;
}

bool CreateGameWindow(const char* title, int width, int height, bool fullscreen) {
    auto& s = Get();
    // A refused size leaves any existing window and its state as they were.
    if (width <= 0 || height <= 0) return false;
    s.windowCreated = true;
    s.windowExists = true;
    s.foreground = true;
    s.closeRequested = false;
    s.pendingCloses = 0;
    s.title = title != nullptr ? title : "";
    s.width = width;
    s.height = height;
    s.fullscreen = fullscreen;
    s.modeSwitched = false;
    // Swallowed keys and latched taps from before are dropped, but keys still held stay held and
    // so read down in the new window.
    s.swallowed.fill(false);
    s.keyTaps.Clear();
    s.buttonTaps.Clear();
    return true;
}

bool WindowExists() {
    return Get().windowExists;
}

// Applies due events without ticking, so a loop on this call alone never moves the clock.
bool IsForeground() {
    headless::detail::ApplyDueEvents();
    return Get().windowExists && Get().foreground;
}

bool PumpOneMessage() {
    auto& s = Get();
    // Comes first, so that a close falling due now is handled by this very call. Closes are the
    // only events that count as messages here.
    headless::detail::ApplyDueEvents();
    if (!s.windowExists || s.pendingCloses == 0) return false;
    --s.pendingCloses;
    s.closeRequested = true;
    return true;
}

// Waits by moving the clock, not by sleeping. At reading 100 with the next event at 250 it jumps
// 150 ms. It returns after that event even if it was only a key; a close already pending is taken
// without a jump.
void WaitMessage() {
    auto& s = Get();
    if (!s.windowExists) return;
    headless::detail::ApplyDueEvents();
    if (s.pendingCloses == 0) {
        if (s.events.empty()) {
            // Nothing will ever come: behave as if the user closed the window and it went.
            s.closeRequested = true;
            s.windowExists = false;
            return;
        }
        const uint32_t next = s.events.front().time;
        const uint32_t now = headless::detail::NowMs();
        if (static_cast<uint32_t>(next - s.origin) > static_cast<uint32_t>(now - s.origin)) {
            headless::detail::JumpAhead(next - now);
        }
    }
    PumpOneMessage();
}

// Applies no events itself: a scripted close shows up here only after PumpOneMessage or
// WaitMessage has handled it.
bool TakeCloseRequest() {
    auto& s = Get();
    bool was = s.closeRequested;
    s.closeRequested = false;
    return was;
}

// Several switches between two calls are reported as one, with the mode they ended in.
bool TakeDisplayModeSwitch(bool* fullscreen) {
    auto& s = Get();
    headless::detail::ApplyDueEvents();
    const bool was = s.modeSwitched;
    s.modeSwitched = false;
    if (was && fullscreen != nullptr) *fullscreen = s.fullscreen;
    return was;
}

void SetFullscreen(bool fullscreen) {
    auto& s = Get();
    if (!s.windowExists || s.fullscreen == fullscreen) return;
    s.fullscreen = fullscreen;
    s.modeSwitched = true;
}

void SetCursorVisible(bool visible) {
    Get().cursorVisible = visible;
}

}  // namespace plat
