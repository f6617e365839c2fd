// The headless backend's state, its script of timed events and the virtual clock.
#include <algorithm>
#include <iterator>

#include "platform/headless/headless_state.h"

namespace plat::headless {

namespace detail {

// The state is built on the first call and then stays at one address: Reset assigns into it, so
// references taken earlier remain valid.
State& Get() {
    static State state;
    return state;
}

namespace {

bool Held(Key key) {
    return Get().keys[static_cast<size_t>(key)];
}

// Bit i stands for kTapModifiers[i], the order the key latch was built with: RShift and LAlt held
// give 1<<1 | 1<<4 = 18.
uint32_t HeldModifiers() {
    uint32_t bits = 0;
    for (size_t i = 0; i < std::size(kTapModifiers); ++i) {
        if (Held(kTapModifiers[i])) bits |= 1u << i;
    }
    return bits;
}

// F11, and Return with Alt, switch the game window between window and full screen as
// they go down, as on a desktop.
void TakeModeSwitchKey(Key key) {
    // Runs on a fresh press, before Apply marks the key as held. Alt must already be down, so
    // Return first and Alt second switches nothing.
    State& s = Get();
    const bool enter = key == Key::Return || key == Key::PadEnter;
    const bool alt = Held(Key::LAlt) || Held(Key::RAlt);
    if (!s.windowExists || !(key == Key::F11 || (enter && alt))) return;
    s.swallowed[static_cast<size_t>(key)] = true;
    // Apply has just latched this press; unless it is forgotten, IsKeyDown could still report it
    // as a tap although the key is swallowed.
    s.keyTaps.Forget(static_cast<size_t>(key));
    s.fullscreen = !s.fullscreen;
    s.modeSwitched = true;
}

void Apply(const Event& e) {
    State& s = Get();
    switch (e.kind) {
        case EventKind::KeyDown:
        case EventKind::KeyUp: {
            size_t index = static_cast<size_t>(e.key);
            if (index == 0 || index >= s.keys.size()) break;
            const bool down = e.kind == EventKind::KeyDown;
            // A second KeyDown without a KeyUp between them is no new press: it neither latches
            // again nor toggles full screen back.
            if (down && !s.keys[index]) {
                s.keyTaps.Press(index, HeldModifiers());
                TakeModeSwitchKey(e.key);
            }
            if (!down) s.swallowed[index] = false;
            s.keys[index] = down;
            break;
        }
        case EventKind::MouseMove:
            s.mouseX = e.x;
            s.mouseY = e.y;
            break;
        case EventKind::ButtonDown:
            // Index 0 of buttonTaps is the left button and 1 the right; the mask is 0 because
            // buttons carry no modifiers.
            if (!s.leftButton) s.buttonTaps.Press(0, 0);
            s.leftButton = true;
            break;
        case EventKind::ButtonUp:
            s.leftButton = false;
            break;
        case EventKind::RightButtonDown:
        case EventKind::RightButtonUp:
            if (e.kind == EventKind::RightButtonDown && !s.rightButton) s.buttonTaps.Press(1, 0);
            s.rightButton = e.kind == EventKind::RightButtonDown;
            break;
        case EventKind::JoyAxis:
            if (e.joystick == 0 || e.joystick == 1) s.joysticks[e.joystick].x = e.value;
            break;
        case EventKind::JoyButtons:
            if (e.joystick == 0 || e.joystick == 1) s.joysticks[e.joystick].buttons = e.value;
            break;
        case EventKind::PadButtons:
            if (e.joystick == 0 || e.joystick == 1) s.joysticks[e.joystick].pad = e.value;
            break;
        case EventKind::Close:
            // Only counted here: PumpOneMessage turns one pending close per call into a close
            // request. A close that falls due while there is no window is dropped.
            if (s.windowExists) ++s.pendingCloses;
            break;
        case EventKind::FocusLost:
            s.foreground = false;
            break;
        case EventKind::FocusGained:
            s.foreground = true;
            break;
    }
}

// Past the idle limit a script that left a key held must not keep a busy wait going.
void CheckIdle() {
    State& s = Get();
    // A limit of 0 turns the check off. Once triggered it stays quiet until AddEvent clears the
    // flag.
    if (s.idleTriggered || s.idleLimit == 0 || !s.events.empty()) return;
    // The unsigned difference holds across the wrap: a last event at 0xFFFFFF00 and a reading of
    // 0x100 are 0x200, or 512 ms, apart.
    if (static_cast<uint32_t>(NowMs() - s.lastEventTime) < s.idleLimit) return;
    s.idleTriggered = true;
    s.keys.fill(false);
    s.swallowed.fill(false);
    s.keyTaps.Clear();
    s.buttonTaps.Clear();
    s.leftButton = false;
    s.rightButton = false;
    for (auto& j : s.joysticks) j.buttons = j.pad = 0;
    if (s.windowExists) {
        // The request outlives the window, so TakeCloseRequest still reports it once after
        // WindowExists has turned false.
        s.closeRequested = true;
        s.windowExists = false;
    }
}

}  // namespace

// With the origin at 4294967000, an event at 200 lies 496 ms on, so a reading of 4294967100, 100
// ms on, leaves it queued. An event timed before the origin counts as nearly 2^32 ms ahead.
void ApplyDueEvents() {
    State& s = Get();
    // Times count from the script's origin (the clock at Reset or SetNow), so a script
    // may run across the wrap of the 32-bit clock.
    while (!s.events.empty() && static_cast<uint32_t>(s.events.front().time - s.origin) <=
                                    static_cast<uint32_t>(NowMs() - s.origin)) {
        Event e = s.events.front();
        s.events.pop_front();
        s.lastEventTime = e.time;
        Apply(e);
    }
    // Comes after the loop, so that events just applied have renewed lastEventTime and emptied the
    // queue before the idle time is measured.
    CheckIdle();
}

// Reads without ticking, so the event code can ask for the time without moving it.
uint32_t NowMs() {
    return static_cast<uint32_t>(Get().micros / 1000u);
}

// A thousand polls move the millisecond reading on by one; a loop that only polls therefore still
// reaches the next event.
void Tick() {
    ++Get().micros;
    ApplyDueEvents();
}

void JumpAhead(uint32_t ms) {
    State& s = Get();
    // Cuts off the started millisecond: at 5999 microseconds, a jump of 3 gives (5 + 3) * 1000 =
    // 8000. Every event passed on the way is applied in order.
    s.micros = (s.micros / 1000u + ms) * 1000u;
    ApplyDueEvents();
}

}  // namespace detail

using detail::Get;

void Reset() {
    Get() = detail::State();
}

// Only queues: an event already due waits for the next poll or other call that applies events.
void AddEvent(const Event& event) {
    auto& events = Get().events;
    uint32_t base = Get().origin;
    // Keep the queue sorted by time from the origin; later additions of equal time go last.
    auto it = std::upper_bound(
        events.begin(), events.end(), event, [base](const Event& a, const Event& b) {
            return static_cast<uint32_t>(a.time - base) < static_cast<uint32_t>(b.time - base);
        });
    events.insert(it, event);
    // New input starts the idle check afresh, but a window it has already closed stays gone until
    // CreateGameWindow.
    Get().idleTriggered = false;
}

void AddKey(uint32_t time, Key key, bool down) {
    Event e;
    e.time = time;
    e.kind = down ? EventKind::KeyDown : EventKind::KeyUp;
    e.key = key;
    AddEvent(e);
}

void AddMouseMove(uint32_t time, int x, int y) {
    Event e;
    e.time = time;
    e.kind = EventKind::MouseMove;
    e.x = x;
    e.y = y;
    AddEvent(e);
}

void AddButton(uint32_t time, bool down) {
    Event e;
    e.time = time;
    e.kind = down ? EventKind::ButtonDown : EventKind::ButtonUp;
    AddEvent(e);
}

void AddRightButton(uint32_t time, bool down) {
    Event e;
    e.time = time;
    e.kind = down ? EventKind::RightButtonDown : EventKind::RightButtonUp;
    AddEvent(e);
}

// Two events of equal time, axis first. One pass of ApplyDueEvents takes both, so no poll sees the
// new axis with the old buttons.
void AddJoystick(uint32_t time, int joystick, uint32_t x, uint32_t buttons) {
    Event e;
    e.time = time;
    e.joystick = joystick;
    e.kind = EventKind::JoyAxis;
    e.value = x;
    AddEvent(e);
    e.kind = EventKind::JoyButtons;
    e.value = buttons;
    AddEvent(e);
}

// The word replaces all the pad's bits, so a button left out of it is released.
void AddGamepad(uint32_t time, int joystick, uint32_t padButtons) {
    Event e;
    e.time = time;
    e.joystick = joystick;
    e.kind = EventKind::PadButtons;
    e.value = padButtons;
    AddEvent(e);
}

void AddClose(uint32_t time) {
    Event e;
    e.time = time;
    e.kind = EventKind::Close;
    AddEvent(e);
}

void AddFocus(uint32_t time, bool inFront) {
    Event e;
    e.time = time;
    e.kind = inFront ? EventKind::FocusGained : EventKind::FocusLost;
    AddEvent(e);
}

size_t PendingEventCount() {
    return Get().events.size();
}

uint32_t Now() {
    return detail::NowMs();
}

// Belongs before the AddEvent calls, since queued events are not sorted again for the new origin.
void SetNow(uint32_t ms) {
    Get().micros = static_cast<uint64_t>(ms) * 1000u;
    Get().origin = ms;
    Get().lastEventTime = ms;
}

void SetIdleLimit(uint32_t ms) {
    Get().idleLimit = ms;
}

// Independent of OpenJoystick, in either order; reads succeed only while the joystick is both open
// and connected.
void SetJoystickConnected(int id, bool connected) {
    if (id != 0 && id != 1) return;
    Get().joysticks[id].connected = connected;
}

bool IsCursorVisible() {
    return Get().cursorVisible;
}
// Stays true after the window has gone, unlike WindowExists, until Reset.
bool WindowCreated() {
    return Get().windowCreated;
}
std::string WindowTitle() {
    return Get().title;
}
bool WindowFullscreen() {
    return Get().fullscreen;
}

}  // namespace plat::headless
