#include "engine/kscreen.h"

#include "engine/kclock.h"
#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "engine/ksystem.h"
#include "platform/platform.h"

namespace {

// Process-wide screen state: there is one window and one KScreen per process.
int16_t screenWidth = 0;
int16_t screenHeight = 0;
int16_t screenDepth = 0;
bool fullScreen = false;
bool quitRequested = false;
bool windowCreated = false;
bool holdInBackground = true;
KGraphic* screenPicture = nullptr;
uint32_t lastFrameMark = 0;
void (*modeSwitchHandler)(bool windowed) = nullptr;
// The window handle the engine hands out: the platform keeps its own window, so any
// stable non-null token serves.
int windowToken = 0;

// Frames stay at least this far apart.
constexpr uint32_t kFrameMs = 14;

// Takes the outcome of handled messages: a close request, a window that went away, or
// a switch between window and full screen, which the game gets to hear of.
void NoteWindowState() {
    // Kept on purpose (docs/behaviour.md, "The close box only asks").
    if (plat::TakeCloseRequest()) quitRequested = true;
    if (windowCreated && !plat::WindowExists()) quitRequested = true;
    bool fullscreenNow = false;
    if (plat::TakeDisplayModeSwitch(&fullscreenNow)) {
        fullScreen = fullscreenNow;
        if (modeSwitchHandler != nullptr) modeSwitchHandler(!fullscreenNow);
    }
}

// Kept on purpose (docs/behaviour.md, "Frames 14 ms apart, never caught up"): the mark is
// read after the wait.
void WaitForFrameMark(uint32_t t0) {
    if (static_cast<uint32_t>(t0 - lastFrameMark) <= kFrameMs) {
        // One sleep to the instant the clock reads the mark, not a poll of the clock, so
        // that a waiting game holds no core; the test stays the clock's own reading.
        while (static_cast<uint32_t>(KClock::GetMilliseconds() - lastFrameMark) < kFrameMs) {
            plat::SleepUntilMilliseconds(lastFrameMark + kFrameMs);
        }
    }
    lastFrameMark = KClock::GetMilliseconds();
}

}  // namespace

KScreen::KScreen() {
    modeSwitchHandler = nullptr;
    holdInBackground = true;
    fullScreen = false;
    quitRequested = false;
    windowCreated = false;
    screenPicture = nullptr;
}

KScreen::~KScreen() {
    if (KGraphic::GetBackBuffer() == screenPicture) KGraphic::SetBackBuffer(nullptr);
    delete screenPicture;
    screenPicture = nullptr;
    RestoreDisplayMode();
    quitRequested = true;
}

bool KScreen::CreateGameWindow(int16_t width, int16_t height, int16_t depth, bool windowed,
                               const char* title) {
    screenWidth = width;
    screenHeight = height;
    KGraphic::SetScreenSize(width, height, depth);
    InitAppDirectory();
    screenDepth = depth;
    if (windowed) ChangeDisplayMode(-1, -1, 16);
    if (!plat::CreateGameWindow(title, width, height, !windowed)) return false;
    windowCreated = true;
    KControls::Init(&windowToken);

    fullScreen = !windowed;
    delete screenPicture;
    screenPicture = new KGraphic();
    screenPicture->CreatePrimarySurface(width, height, depth, fullScreen);
    screenPicture->Clear();
    KGraphic::SetBackBuffer(screenPicture);

    // Both buffers of a flipping chain start black.
    Flip();
    KGraphic::ClearBackBuffer(true);
    Flip();
    KGraphic::ClearBackBuffer(true);
    Flip();
    return true;
}

void KScreen::Flip() {
    uint32_t t0 = KClock::GetMilliseconds();
    plat::YieldThread();
    if (screenPicture != nullptr) screenPicture->Present();
    WaitForFrameMark(t0);
    PumpMessage();
    // While another application is in front, the game stands still; the clock runs on.
    // A quit request (the close box, the session ending) does not wait for the window
    // to come back to the front.
    while (holdInBackground && !quitRequested && plat::WindowExists() && !plat::IsForeground()) {
        plat::WaitMessage();
        NoteWindowState();
    }
    NoteWindowState();
}

void KScreen::SetHoldInBackground(bool hold) {
    holdInBackground = hold;
}

bool KScreen::HoldsInBackground() {
    return holdInBackground;
}

bool KScreen::IsInFront() {
    return plat::WindowExists() && plat::IsForeground();
}

void KScreen::PumpMessage() {
    plat::PumpOneMessage();
    NoteWindowState();
}

bool KScreen::IsQuitRequested() {
    return quitRequested;
}

bool KScreen::IsWindowed() {
    return !fullScreen;
}

void KScreen::SetWindowed(bool windowed) {
    plat::SetFullscreen(!windowed);
    NoteWindowState();
}

void KScreen::SetModeSwitchHandler(void (*handler)(bool windowed)) {
    modeSwitchHandler = handler;
}

void* KScreen::GetWindowHandle() {
    return windowCreated ? &windowToken : nullptr;
}

bool KScreen::ChangeDisplayMode(int16_t width, int16_t height, int16_t depth) {
    (void)width;
    (void)height;
    (void)depth;
    return false;
}

void KScreen::RestoreDisplayMode() {}
