// KControls on the headless backend: the key table, the mouse and the joystick.
#include "engine/kcontrols.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/headless/headless.h"

namespace h = plat::headless;
using plat::Key;

namespace {

// Queues key, mouse and joystick events on the headless backend's simulated clock, then asks
// KControls' static calls what they see. The event queue, the clock and the cursor state belong to
// the backend and are shared by all tests, so the fixture resets them before and after each one.
// Joystick captures are made through static calls with no object that ends with a test, so ids 0
// and 1 are released as well. An event is placed at the current time or earlier when the next
// query has to see it; only the key wait looks ahead to a later one.
class ControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        h::Reset();
        KControls::ReleaseJoystick(0);
        KControls::ReleaseJoystick(1);
    }
    void TearDown() override { h::Reset(); }

    // Holds key from now on and tells whether the engine code reads it as down.
    bool ReadsDown(uint8_t code, Key held) {
        // Press and release are both queued at the current time, so the key is not still held when
        // the next caller asks.
        h::AddKey(h::Now(), held, true);
        bool down = KControls::IsKeyDown(code);
        h::AddKey(h::Now(), held, false);
        KControls::IsKeyDown(code);
        return down;
    }
};

TEST_F(ControlsTest, KeyTableNamesEveryCodeOnce) {
    struct Entry {
        uint8_t code;
        Key key;
    };
    const Entry samples[] = {
        {K_LEFT, Key::Left},
        {K_UP, Key::Up},
        {K_DOWN, Key::Down},
        {K_RIGHT, Key::Right},
        {K_SPACE, Key::Space},
        {K_RETURN, Key::Return},
        {K_RCONTROL, Key::RControl},
        {K_LCONTROL, Key::LControl},
        {K_F1, Key::F1},
        {K_F12, Key::F12},
        {K_BACKSPACE, Key::Backspace},
        {K_ESCAPE, Key::Escape},
        {K_A, Key::A},
        {K_Z, Key::Z},
        {K_0, Key::Num0},
        {K_9, Key::Num9},
        {K_NUMPAD0, Key::Pad0},
        {K_NUMPAD9, Key::Pad9},
        {K_MULTIPLY, Key::PadMultiply},
        {K_DIVIDE, Key::PadDivide},
        {K_CLEAR, Key::PadClear},
        {K_ALT, Key::LAlt},
        {K_LWIN, Key::LWin},
        {K_SCROLL, Key::ScrollLock},
        {K_SEMICOLON, Key::Semicolon},
        {K_PLUS, Key::Equals},
        {K_BACKQUOTE, Key::Backquote},
        {K_APOSTROPHE, Key::Apostrophe},
    };
    // The code is widened to int for the failure message, since a uint8_t would be streamed as a
    // character.
    for (const Entry& e : samples)
        EXPECT_EQ(KControls::GetPlatformKey(e.code), e.key) << int{e.code};
    // insert() reports false for a key that is already in the set. Together with the check against
    // None this proves that the codes below K_KEYCOUNT map one to one onto real keys.
    std::set<Key> seen;
    for (int code = 0; code < K_KEYCOUNT; ++code) {
        Key key = KControls::GetPlatformKey(static_cast<uint8_t>(code));
        EXPECT_NE(key, Key::None) << code;
        EXPECT_TRUE(seen.insert(key).second) << "code " << code << " repeats a key";
    }
    // The first code past the table has to give None and not whatever lies behind the last entry.
    EXPECT_EQ(KControls::GetPlatformKey(K_KEYCOUNT), Key::None);
}

TEST_F(ControlsTest, EveryCodeReadsItsOwnKey) {
    for (int code = 0; code < K_KEYCOUNT; ++code) {
        auto c = static_cast<uint8_t>(code);
        // The key to press comes from GetPlatformKey, so this ties the table to what IsKeyDown
        // looks at.
        EXPECT_TRUE(ReadsDown(c, KControls::GetPlatformKey(c))) << code;
        EXPECT_FALSE(KControls::IsKeyDown(c)) << code;
    }
    EXPECT_FALSE(KControls::IsKeyDown(200));
}

// Left and right shift, and left and right control, fold onto one key each; so does Alt.
// The keypad's Enter reads as Return.
TEST_F(ControlsTest, ShiftControlAndAltReadEitherSide) {
    EXPECT_TRUE(ReadsDown(K_RETURN, Key::PadEnter));
    EXPECT_TRUE(ReadsDown(K_LSHIFT, Key::RShift));
    EXPECT_TRUE(ReadsDown(K_RSHIFT, Key::LShift));
    EXPECT_TRUE(ReadsDown(K_LCONTROL, Key::RControl));
    EXPECT_TRUE(ReadsDown(K_RCONTROL, Key::LControl));
    EXPECT_TRUE(ReadsDown(K_ALT, Key::RAlt));
    // The negative cases show that folding stays within a pair. A query that answered true for any
    // held key would pass the six checks above.
    EXPECT_FALSE(ReadsDown(K_LSHIFT, Key::LControl));
    EXPECT_FALSE(ReadsDown(K_A, Key::B));
}

TEST_F(ControlsTest, WaitKeyUpReturnsAtTheRelease) {
    h::AddKey(0, Key::Space, true);
    h::AddKey(300, Key::Space, false);
    KControls::WaitKeyUp(K_SPACE);
    EXPECT_EQ(h::Now(), 300u);
    KControls::WaitKeyUp(K_SPACE);  // already up: one poll, no wait
    EXPECT_EQ(h::Now(), 300u);
}

TEST_F(ControlsTest, MouseIsReadAndSetInGameAreaCoordinates) {
    h::AddMouseMove(0, -10, 650);
    h::AddButton(0, true);
    // A position left of the game area comes back as it is, negative and not clamped to 0.
    EXPECT_EQ(KControls::GetMouseX(), -10);
    EXPECT_EQ(KControls::GetMouseY(), 650);
    EXPECT_TRUE(KControls::IsMouseButtonDown());
    KControls::SetMousePosition(400, 300);
    EXPECT_EQ(KControls::GetMouseX(), 400);
    EXPECT_EQ(KControls::GetMouseY(), 300);
}

// Visibility is a plain on or off state. If calls were counted, three shows and one hide would
// leave the cursor visible.
TEST_F(ControlsTest, CursorVisibilityFollowsTheLastCall) {
    KControls::ShowMouseCursor();
    KControls::ShowMouseCursor();
    KControls::ShowMouseCursor();
    KControls::HideMouseCursor();
    EXPECT_FALSE(h::IsCursorVisible());
    KControls::ShowMouseCursor();
    EXPECT_TRUE(h::IsCursorVisible());
}

TEST_F(ControlsTest, JoystickQueriesNeedACapture) {
    EXPECT_FALSE(KControls::IsJoystickLeft(0));
    h::AddJoystick(0, 0, 0, 0xFFFFFFFF);
    h::SetJoystickConnected(0, true);
    EXPECT_FALSE(KControls::IsJoystickLeft(0));  // plugged in, not captured
    EXPECT_FALSE(KControls::IsJoystickButtonDown(0, 1));
    EXPECT_FALSE(KControls::CaptureJoystick(5));
    EXPECT_FALSE(KControls::IsJoystickRight(-1));
}

// "Use gamepad" captures joystick 0 at start-up, when the pad may not be plugged in yet.
TEST_F(ControlsTest, APadPluggedInAfterTheCaptureIsRead) {
    EXPECT_FALSE(KControls::CaptureJoystick(0));  // none plugged in
    h::AddJoystick(h::Now(), 0, 0, 0x2);
    EXPECT_FALSE(KControls::IsJoystickLeft(0));
    EXPECT_FALSE(KControls::IsJoystickButtonDown(0, 0x2));
    h::SetJoystickConnected(0, true);
    EXPECT_TRUE(KControls::IsJoystickLeft(0));
    EXPECT_TRUE(KControls::IsJoystickButtonDown(0, 0x2));
    h::SetJoystickConnected(0, false);  // pulled out: nothing is held
    EXPECT_FALSE(KControls::IsJoystickLeft(0));
    h::SetJoystickConnected(0, true);  // and back
    EXPECT_TRUE(KControls::IsJoystickLeft(0));
    KControls::ReleaseJoystick(0);
    EXPECT_FALSE(KControls::IsJoystickLeft(0));
}

struct AxisCase {
    uint32_t x;
    bool left;
    bool right;
};

// Pushed means beyond a quarter of the travel from the centre, so that a stick that
// stops short of its end still steers and one resting a little off the centre does not.
TEST_F(ControlsTest, TheStickSteersBeyondTheDeadZoneAroundItsCentre) {
    h::SetJoystickConnected(1, true);
    ASSERT_TRUE(KControls::CaptureJoystick(1));
    const AxisCase cases[] = {
        {0, true, false},       // the left end
        {9830, true, false},    // 70 % of the way left
        {16384, true, false},   // half way left
        {24576, true, false},   // the edge of the dead zone
        {24577, false, false},  // inside it
        {30000, false, false},  // resting a little off the centre
        {32767, false, false},  // the centre
        {40959, false, false},  //
        {40960, false, true},   // the dead zone's right edge
        {55705, false, true},   // 70 % of the way right
        {65535, false, true},   // the right end
    };
    for (const AxisCase& c : cases) {
        h::AddJoystick(h::Now(), 1, c.x, 0);
        EXPECT_EQ(KControls::IsJoystickLeft(1), c.left) << c.x;
        EXPECT_EQ(KControls::IsJoystickRight(1), c.right) << c.x;
    }
    h::AddJoystick(h::Now(), 1, 32767, 0x4);
    EXPECT_TRUE(KControls::IsJoystickButtonDown(1, 0x4 | 0x1));
    EXPECT_FALSE(KControls::IsJoystickButtonDown(1, 0x1 | 0x2));
    KControls::ReleaseJoystick(1);
    EXPECT_FALSE(KControls::IsJoystickButtonDown(1, 0x4));
}

// A held frame answers every query, whatever the live input says, until it is let go;
// the live input stays readable meanwhile, and a cursor move reaches the real cursor
// only when the frame asks for it.
TEST_F(ControlsTest, AHeldFrameAnswersEveryQueryUntilItIsLetGo) {
    h::SetJoystickConnected(0, true);
    ASSERT_TRUE(KControls::CaptureJoystick(0));
    h::AddKey(h::Now(), Key::Left, true);
    h::AddMouseMove(h::Now(), 100, 110);
    h::AddButton(h::Now(), true);
    h::AddJoystick(h::Now(), 0, 0, 0x5);
    KInputFrame frame;
    frame.keys[K_P] = true;
    frame.mouseX = 5;
    frame.mouseY = 6;
    frame.joysticks[0].right = true;
    frame.joysticks[0].buttons = 0x2;

    for (const bool moveCursor : {false, true}) {
        SCOPED_TRACE(moveCursor);
        KControls::HoldInputFrame(frame, moveCursor);
        EXPECT_TRUE(KControls::IsInputFrameHeld());
        EXPECT_FALSE(KControls::IsKeyDown(K_LEFT));
        EXPECT_TRUE(KControls::IsKeyDown(K_P));
        KControls::WaitKeyUp(K_P);  // returns: the frame does not change inside it
        EXPECT_EQ(KControls::GetMouseX(), 5);
        EXPECT_EQ(KControls::GetMouseY(), 6);
        EXPECT_FALSE(KControls::IsMouseButtonDown());
        EXPECT_FALSE(KControls::IsJoystickLeft(0));
        EXPECT_TRUE(KControls::IsJoystickRight(0));
        EXPECT_TRUE(KControls::IsJoystickButtonDown(0, 0x2));
        EXPECT_FALSE(KControls::IsJoystickButtonDown(0, 0x5));
        EXPECT_FALSE(KControls::IsJoystickRight(1));
        EXPECT_FALSE(KControls::IsJoystickRight(7));

        KControls::SetMousePosition(50, 60);
        EXPECT_EQ(KControls::GetMouseX(), 50);
        EXPECT_EQ(KControls::GetMouseY(), 60);
        constexpr uint8_t kNamed[] = {K_LEFT};
        const KInputFrame live = KControls::ReadLiveInput(kNamed);
        EXPECT_TRUE(live.keys[K_LEFT]);
        EXPECT_EQ(live.keys.count(), 1u);
        EXPECT_EQ(live.mouseX, moveCursor ? 50 : 100);
        EXPECT_EQ(live.mouseY, moveCursor ? 60 : 110);
        EXPECT_TRUE(live.mouseButton);
        EXPECT_TRUE(live.joysticks[0].left);
        EXPECT_EQ(live.joysticks[0].buttons, 0x5u);

        KControls::ReleaseInputFrame();
        EXPECT_FALSE(KControls::IsInputFrameHeld());
        EXPECT_TRUE(KControls::IsKeyDown(K_LEFT));
        EXPECT_FALSE(KControls::IsKeyDown(K_P));
        EXPECT_EQ(KControls::GetMouseX(), moveCursor ? 50 : 100);
        EXPECT_TRUE(KControls::IsMouseButtonDown());
        EXPECT_TRUE(KControls::IsJoystickLeft(0));
        h::AddMouseMove(h::Now(), 100, 110);
        ASSERT_EQ(KControls::GetMouseX(), 100);
    }
}

}  // namespace
