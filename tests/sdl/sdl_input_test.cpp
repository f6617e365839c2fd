// Input through the real SDL backend: virtual gamepads and joysticks seen through
// plat::ReadJoystick and KControls, and keys pressed with xdotool on a window of a
// private Xvfb desktop seen through KControls::IsKeyDown.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/kcontrols.h"
#include "engine/kscreen.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_testing.h"
#include "tests/sdl/virtual_gamepad.h"
#include "tests/sdl/x_desktop.h"

// SDL's session-bus helper keeps an allocation of libdbus alive to the end of the
// process; that is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

using namespace std::chrono_literals;

// Joysticks that exist only inside SDL: a gamepad that SDL maps, and a plain joystick
// that it does not.
class VirtualJoystickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // A real device would take index 0, which is the one the game opens.
        if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a joystick is plugged in";
    }
    void TearDown() override {
        KControls::ReleaseJoystick(0);
        plat::CloseJoystick(0);
        Unplug();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    static SDL_VirtualJoystickDesc Gamepad() { return virtual_gamepad::Description(); }
    // A joystick of two axes, four buttons and a hat, which no mapping names.
    static SDL_VirtualJoystickDesc PlainStick() {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        d.naxes = 2;
        d.nbuttons = 4;
        d.nhats = 1;
        d.name = "Tazzle plain stick";
        return d;
    }

    void Plug(const SDL_VirtualJoystickDesc& desc) {
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_EQ(index_, 0) << SDL_GetError();
        device_ = SDL_JoystickOpen(index_);
        ASSERT_NE(device_, nullptr) << SDL_GetError();
    }
    void Unplug() {
        if (device_ != nullptr) SDL_JoystickClose(device_);
        device_ = nullptr;
        if (index_ >= 0 && SDL_JoystickIsVirtual(index_)) SDL_JoystickDetachVirtual(index_);
        index_ = -1;
    }

    void SetAxis(int axis, Sint16 value) {
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(device_, axis, value), 0);
    }
    void SetButton(int button, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(device_, button, down ? 1 : 0), 0);
    }
    void SetHat(Uint8 value) { ASSERT_EQ(SDL_JoystickSetVirtualHat(device_, 0, value), 0); }

    // What the engine's platform reads now.
    struct Reading {
        bool ok = false;
        uint32_t x = 0;
        uint32_t buttons = 0;
    };
    static Reading Read() {
        Reading r;
        r.ok = plat::ReadJoystick(0, &r.x, &r.buttons);
        return r;
    }

    int index_ = -1;
    SDL_Joystick* device_ = nullptr;
};

struct StickCase {
    Sint16 stick;  // the left stick's x
    bool padLeft;  // the D-pad
    bool padRight;
    uint32_t x;  // the engine's reading
    bool left;   // and what steers
    bool right;
};

// The left stick and the D-pad steer; a stick at 70 % of its travel steers as well as one
// at its end, one near the centre does not, and the D-pad wins over the stick.
TEST_F(VirtualJoystickTest, AGamepadSteersWithItsLeftStickAndItsDpad) {
    ASSERT_NO_FATAL_FAILURE(Plug(Gamepad()));
    ASSERT_TRUE(SDL_IsGameController(0));
    ASSERT_TRUE(KControls::CaptureJoystick(0));
    const StickCase cases[] = {
        {-32768, false, false, 0, true, false},      // fully left
        {-22938, false, false, 9830, true, false},   // 70 % left
        {-4000, false, false, 28768, false, false},  // resting off the centre
        {0, false, false, 32768, false, false},      // centre
        {22937, false, false, 55705, false, true},   // 70 % right
        {32767, false, false, 65535, false, true},   // fully right
        {0, true, false, 0, true, false},            // the D-pad alone
        {0, false, true, 65535, false, true},        //
        {32767, true, false, 0, true, false},        // the D-pad against the stick
        {-32768, true, true, 0, true, false},        // both ways: the stick
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stick << " " << c.padLeft << c.padRight);
        ASSERT_NO_FATAL_FAILURE(SetAxis(SDL_CONTROLLER_AXIS_LEFTX, c.stick));
        ASSERT_NO_FATAL_FAILURE(SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, c.padLeft));
        ASSERT_NO_FATAL_FAILURE(SetButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, c.padRight));
        const Reading r = Read();
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.buttons, 0u);
        EXPECT_EQ(KControls::IsJoystickLeft(0), c.left);
        EXPECT_EQ(KControls::IsJoystickRight(0), c.right);
    }
    // The other stick does not steer.
    ASSERT_NO_FATAL_FAILURE(SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false));
    ASSERT_NO_FATAL_FAILURE(SetButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false));
    ASSERT_NO_FATAL_FAILURE(SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    ASSERT_NO_FATAL_FAILURE(SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    EXPECT_FALSE(KControls::IsJoystickRight(0));
}

// The face buttons and the shoulder buttons fire; Start, Back and the sticks' clicks
// do not, whatever their place among the device's buttons.
TEST_F(VirtualJoystickTest, AGamepadFiresWithItsFaceAndShoulderButtons) {
    ASSERT_NO_FATAL_FAILURE(Plug(Gamepad()));
    ASSERT_TRUE(KControls::CaptureJoystick(0));
    const struct {
        SDL_GameControllerButton button;
        uint32_t bits;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, 0x01},
        {SDL_CONTROLLER_BUTTON_B, 0x02},
        {SDL_CONTROLLER_BUTTON_X, 0x04},
        {SDL_CONTROLLER_BUTTON_Y, 0x08},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x10},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x20},
        {SDL_CONTROLLER_BUTTON_START, 0},
        {SDL_CONTROLLER_BUTTON_BACK, 0},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        ASSERT_NO_FATAL_FAILURE(SetButton(c.button, true));
        EXPECT_EQ(Read().buttons, c.bits);
        EXPECT_EQ(KControls::IsJoystickButtonDown(0, 0xFFFFFFFFu), c.bits != 0);
        ASSERT_NO_FATAL_FAILURE(SetButton(c.button, false));
        EXPECT_EQ(Read().buttons, 0u);
    }
    ASSERT_NO_FATAL_FAILURE(SetButton(SDL_CONTROLLER_BUTTON_A, true));
    ASSERT_NO_FATAL_FAILURE(SetButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true));
    EXPECT_EQ(Read().buttons, 0x21u);
}

// Read as a gamepad, the same pad names its buttons for the screens: the faces, Back and
// Start, the D-pad's four ways, and the left stick's beyond a quarter of its travel; the
// shoulders and the right stick are none of them.
TEST_F(VirtualJoystickTest, AGamepadNamesItsButtonsAndDirections) {
    ASSERT_NO_FATAL_FAILURE(Plug(Gamepad()));
    ASSERT_TRUE(KControls::CaptureJoystick(0));
    const struct {
        SDL_GameControllerButton button;
        uint32_t bit;
    } buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, kPadA},
        {SDL_CONTROLLER_BUTTON_B, kPadB},
        {SDL_CONTROLLER_BUTTON_X, kPadX},
        {SDL_CONTROLLER_BUTTON_Y, kPadY},
        {SDL_CONTROLLER_BUTTON_BACK, kPadBack},
        {SDL_CONTROLLER_BUTTON_START, kPadStart},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadRight},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0},
    };
    for (const auto& c : buttons) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        ASSERT_NO_FATAL_FAILURE(SetButton(c.button, true));
        EXPECT_EQ(KControls::GetGamepadButtons(0), c.bit);
        ASSERT_NO_FATAL_FAILURE(SetButton(c.button, false));
    }
    const struct {
        SDL_GameControllerAxis axis;
        Sint16 value;
        uint32_t bits;
    } sticks[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -9000, kPadLeft}, {SDL_CONTROLLER_AXIS_LEFTX, 9000, kPadRight},
        {SDL_CONTROLLER_AXIS_LEFTY, -9000, kPadUp},   {SDL_CONTROLLER_AXIS_LEFTY, 9000, kPadDown},
        {SDL_CONTROLLER_AXIS_LEFTY, 4000, 0},         {SDL_CONTROLLER_AXIS_RIGHTY, 32767, 0},
    };
    for (const auto& c : sticks) {
        SCOPED_TRACE(testing::Message() << c.axis << " at " << c.value);
        ASSERT_NO_FATAL_FAILURE(SetAxis(c.axis, c.value));
        EXPECT_EQ(KControls::GetGamepadButtons(0), c.bits);
        ASSERT_NO_FATAL_FAILURE(SetAxis(c.axis, 0));
    }
    KControls::ReleaseJoystick(0);
    ASSERT_NO_FATAL_FAILURE(SetButton(SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_EQ(KControls::GetGamepadButtons(0), 0u);  // not captured
}

// A device no mapping names is read as it is: its first axis, its first hat, its
// buttons in their own order.
TEST_F(VirtualJoystickTest, AnUnmappedJoystickReadsItsFirstAxisHatAndButtons) {
    ASSERT_NO_FATAL_FAILURE(Plug(PlainStick()));
    ASSERT_FALSE(SDL_IsGameController(0));
    ASSERT_TRUE(KControls::CaptureJoystick(0));
    const struct {
        Sint16 axis;
        Uint8 hat;
        uint32_t x;
    } cases[] = {
        {-32768, SDL_HAT_CENTERED, 0}, {-24576, SDL_HAT_CENTERED, 8192},
        {0, SDL_HAT_CENTERED, 32768},  {32767, SDL_HAT_CENTERED, 65535},
        {0, SDL_HAT_LEFTUP, 0},        {0, SDL_HAT_RIGHT, 65535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axis << " hat " << int{c.hat});
        ASSERT_NO_FATAL_FAILURE(SetAxis(0, c.axis));
        ASSERT_NO_FATAL_FAILURE(SetHat(c.hat));
        EXPECT_EQ(Read().x, c.x);
    }
    for (int button = 0; button < 4; ++button) {
        ASSERT_NO_FATAL_FAILURE(SetButton(button, true));
        EXPECT_EQ(Read().buttons, 1u << button) << button;
        ASSERT_NO_FATAL_FAILURE(SetButton(button, false));
    }
}

// A mapping handed to SDL in SDL_GAMECONTROLLERCONFIG makes a pad of the plain stick:
// its second axis steers and its last button fires.
TEST_F(VirtualJoystickTest, AMappingFromTheEnvironmentIsUsed) {
    ASSERT_NO_FATAL_FAILURE(Plug(PlainStick()));
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(0), guid, sizeof guid);
    Unplug();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The database names devices without the checksum of their name (bytes 2 and 3).
    std::string id = guid;
    id.replace(4, 4, "0000");
    const std::string mapping = id + ",Tazzle plain stick,leftx:a1,a:b3,";
    setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
    const int started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    ASSERT_EQ(started, 0) << SDL_GetError();
    ASSERT_NO_FATAL_FAILURE(Plug(PlainStick()));
    ASSERT_TRUE(SDL_IsGameController(0)) << mapping;
    ASSERT_TRUE(KControls::CaptureJoystick(0));
    ASSERT_NO_FATAL_FAILURE(SetAxis(0, -32768));
    ASSERT_NO_FATAL_FAILURE(SetAxis(1, 32767));
    ASSERT_NO_FATAL_FAILURE(SetButton(3, true));
    const Reading r = Read();
    EXPECT_EQ(r.x, 65535u);
    EXPECT_EQ(r.buttons, 0x1u);
}

// "Use gamepad" captures joystick 0 at start-up; a pad plugged in later, or pulled out
// and plugged in again, is read from then on, and nothing is held while it is out.
TEST_F(VirtualJoystickTest, APadPluggedInAfterTheCaptureIsPickedUp) {
    EXPECT_FALSE(KControls::CaptureJoystick(0));
    EXPECT_FALSE(Read().ok);
    EXPECT_FALSE(KControls::IsJoystickButtonDown(0, ~0u));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(Plug(Gamepad()));
        ASSERT_NO_FATAL_FAILURE(SetAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768));
        ASSERT_NO_FATAL_FAILURE(SetButton(SDL_CONTROLLER_BUTTON_A, true));
        EXPECT_TRUE(KControls::IsJoystickLeft(0));
        EXPECT_TRUE(KControls::IsJoystickButtonDown(0, 1));
        Unplug();
        EXPECT_FALSE(Read().ok);
        EXPECT_FALSE(KControls::IsJoystickLeft(0));
        EXPECT_FALSE(KControls::IsJoystickButtonDown(0, ~0u));
    }
    // Released, a pad plugged in is not read; joystick 1 is not there.
    KControls::ReleaseJoystick(0);
    ASSERT_NO_FATAL_FAILURE(Plug(Gamepad()));
    ASSERT_NO_FATAL_FAILURE(SetButton(SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_FALSE(KControls::IsJoystickButtonDown(0, 1));
    EXPECT_FALSE(KControls::CaptureJoystick(1));
    EXPECT_FALSE(KControls::IsJoystickButtonDown(1, 1));
    KControls::ReleaseJoystick(1);
}

// Keys pressed on the game window with xdotool, held and let go.
struct KeyCase {
    const char* keysym;  // as xdotool names it
    uint8_t code;        // the engine key that must read down
    uint8_t other;       // a key that must stay up meanwhile
};

// A game window on a private Xvfb desktop, with the input focus.
class SdlDesktopTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"/usr/bin/Xvfb", "/usr/bin/xdotool"}) {
            if (!x_desktop::Installed(tool)) GTEST_SKIP() << tool << " is not installed";
        }
        ASSERT_TRUE(server_.Start(1024, 768));
        display_ = server_.Display();
        setenv("DISPLAY", display_.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("TAZZLE_MESSAGES", "stderr", 1);
        screen_ = std::make_unique<KScreen>();
        ASSERT_TRUE(screen_->CreateGameWindow(800, 600, 16, true, "Tazzle key probe"));
        window_ = x_desktop::FindWindow(display_, "^Tazzle key probe$");
        ASSERT_FALSE(window_.empty());
        // No window manager gives the focus; the test does, as a click on the window
        // would.
        x_desktop::Xdotool(display_, "windowfocus --sync " + window_);
    }
    void TearDown() override {
        screen_.reset();
        plat::sdl::ShutdownVideo();  // before the display server goes
    }

    // Polls IsKeyDown(code) until it reads want; false when it never does.
    bool KeyReads(uint8_t code, bool want) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        do {
            if (KControls::IsKeyDown(code) == want) return true;
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

    x_desktop::PrivateXServer server_;
    std::string display_;
    std::string window_;
    std::unique_ptr<KScreen> screen_;
};

class SdlKeyboardTest : public SdlDesktopTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SdlKeyboardTest, AKeyReadsDownWhileHeldAndUpOnceLetGo) {
    const KeyCase& c = GetParam();
    ASSERT_TRUE(KeyReads(c.code, false));
    int status = -1;
    x_desktop::Xdotool(display_, std::string("keydown ") + c.keysym, &status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(KeyReads(c.code, true)) << c.keysym << " never read down";
    // Held: it stays down, with no messages pumped, and the other key stays up.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(KControls::IsKeyDown(c.code));
    EXPECT_FALSE(KControls::IsKeyDown(c.other));
    x_desktop::Xdotool(display_, std::string("keyup ") + c.keysym, &status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(KeyReads(c.code, false)) << c.keysym << " still reads down";
}

// The two mouse buttons read apart: the editor paints with the left and erases with the
// right.
TEST_F(SdlDesktopTest, MouseButtonsReadApart) {
    x_desktop::Xdotool(display_, "mousemove --window " + window_ + " 200 200");
    const struct {
        int button;  // as xdotool numbers them
        bool (*down)();
        bool (*other)();
    } buttons[] = {{1, KControls::IsMouseButtonDown, KControls::IsRightMouseButtonDown},
                   {3, KControls::IsRightMouseButtonDown, KControls::IsMouseButtonDown}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        auto reads = [&](bool want) {
            const auto end = std::chrono::steady_clock::now() + 10s;
            do {
                if (b.down() == want) return true;
                std::this_thread::sleep_for(10ms);
            } while (std::chrono::steady_clock::now() < end);
            return false;
        };
        ASSERT_TRUE(reads(false));
        x_desktop::Xdotool(display_, "mousedown " + std::to_string(b.button));
        EXPECT_TRUE(reads(true));
        EXPECT_FALSE(b.other());
        x_desktop::Xdotool(display_, "mouseup " + std::to_string(b.button));
        EXPECT_TRUE(reads(false));
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, SdlKeyboardTest,
                         ::testing::Values(KeyCase{"space", K_SPACE, K_RETURN},
                                           KeyCase{"Left", K_LEFT, K_RIGHT},
                                           KeyCase{"Escape", K_ESCAPE, K_SPACE},
                                           KeyCase{"a", K_A, K_B}, KeyCase{"F5", K_F5, K_F6},
                                           // folded: the keypad's Enter is Return,
                                           // either shift is both
                                           KeyCase{"KP_Enter", K_RETURN, K_SPACE},
                                           KeyCase{"Shift_R", K_LSHIFT, K_LCONTROL}),
                         [](const ::testing::TestParamInfo<KeyCase>& param) {
                             std::string name = param.param.keysym;
                             for (char& ch : name) {
                                 if (ch == '_') ch = 'x';
                             }
                             return name;
                         });

}  // namespace
