// Input through the real SDL backend: a virtual gamepad seen through plat::ReadJoystick
// and KControls, and keys pressed with xdotool on a window of a private Xvfb desktop
// seen through KControls::IsKeyDown.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/kcontrols.h"
#include "engine/kscreen.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_testing.h"
#include "tests/sdl/x_desktop.h"

// SDL's session-bus helper keeps an allocation of libdbus alive to the end of the
// process; that is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

using namespace std::chrono_literals;

// A gamepad that exists only inside SDL, as joystick 0.
class VirtualGamepadTest : public ::testing::Test {
  protected:
    static constexpr int kButtons = 12;

    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // A real device would take index 0, which is the one the game opens.
        if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a joystick is plugged in";
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, kButtons, 0);
        ASSERT_EQ(index_, 0) << SDL_GetError();
        pad_ = SDL_JoystickOpen(index_);
        ASSERT_NE(pad_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        KControls::ReleaseJoystick(0);
        plat::CloseJoystick(0);
        if (pad_ != nullptr) SDL_JoystickClose(pad_);
        if (index_ >= 0 && SDL_JoystickIsVirtual(index_)) SDL_JoystickDetachVirtual(index_);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    void SetAxis(Sint16 value) { ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad_, 0, value), 0); }
    void SetButton(int button, bool down) {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0), 0);
    }

    int index_ = -1;
    SDL_Joystick* pad_ = nullptr;
};

struct AxisCase {
    Sint16 axis;
    uint32_t x;
    bool left;
    bool right;
};

TEST_F(VirtualGamepadTest, TheStickReadsOnTheEnginesScaleAndOnlyItsEndsCount) {
    ASSERT_TRUE(plat::OpenJoystick(0));
    ASSERT_TRUE(KControls::CaptureJoystick(0));
    const AxisCase cases[] = {
        {-32768, 0, true, false},      // fully left
        {-32767, 1, true, false},      //
        {-24576, 8192, false, false},  // three quarters left: neither
        {0, 32768, false, false},      // centre
        {24576, 57344, false, false},  // three quarters right
        {32767, 65535, false, true},   // fully right
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.axis);
        ASSERT_NO_FATAL_FAILURE(SetAxis(c.axis));
        uint32_t x = 0;
        uint32_t buttons = 99;
        ASSERT_TRUE(plat::ReadJoystick(0, &x, &buttons));
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(buttons, 0u);
        EXPECT_EQ(KControls::IsJoystickLeft(0), c.left);
        EXPECT_EQ(KControls::IsJoystickRight(0), c.right);
    }
}

TEST_F(VirtualGamepadTest, ButtonNIsBitNMinusOne) {
    ASSERT_TRUE(KControls::CaptureJoystick(0));
    for (int button : {0, 1, 5, kButtons - 1}) {
        SCOPED_TRACE(button);
        const uint32_t bit = 1u << button;
        ASSERT_NO_FATAL_FAILURE(SetButton(button, true));
        uint32_t x = 0;
        uint32_t buttons = 0;
        ASSERT_TRUE(plat::ReadJoystick(0, &x, &buttons));
        EXPECT_EQ(buttons, bit);
        EXPECT_TRUE(KControls::IsJoystickButtonDown(0, bit));
        EXPECT_TRUE(KControls::IsJoystickButtonDown(0, bit | 1u << 20));
        EXPECT_FALSE(KControls::IsJoystickButtonDown(0, ~bit));
        ASSERT_NO_FATAL_FAILURE(SetButton(button, false));
        EXPECT_FALSE(KControls::IsJoystickButtonDown(0, bit));
    }
    // Two at once make both bits.
    ASSERT_NO_FATAL_FAILURE(SetButton(0, true));
    ASSERT_NO_FATAL_FAILURE(SetButton(3, true));
    uint32_t x = 0;
    uint32_t buttons = 0;
    ASSERT_TRUE(plat::ReadJoystick(0, &x, &buttons));
    EXPECT_EQ(buttons, 0x9u);
}

TEST_F(VirtualGamepadTest, QueriesAreFalseUncapturedReleasedAndUnplugged) {
    ASSERT_NO_FATAL_FAILURE(SetAxis(-32768));
    ASSERT_NO_FATAL_FAILURE(SetButton(0, true));
    EXPECT_FALSE(KControls::IsJoystickLeft(0));
    EXPECT_FALSE(KControls::IsJoystickButtonDown(0, 1));

    ASSERT_TRUE(KControls::CaptureJoystick(0));
    EXPECT_TRUE(KControls::IsJoystickLeft(0));
    EXPECT_TRUE(KControls::IsJoystickButtonDown(0, 1));
    // Joystick 1 is not there.
    EXPECT_FALSE(KControls::CaptureJoystick(1));
    EXPECT_FALSE(KControls::IsJoystickButtonDown(1, 1));

    KControls::ReleaseJoystick(0);
    EXPECT_FALSE(KControls::IsJoystickLeft(0));
    EXPECT_FALSE(KControls::IsJoystickButtonDown(0, 1));

    // Pulled out while captured: it can no longer be read, so nothing is held.
    ASSERT_TRUE(KControls::CaptureJoystick(0));
    SDL_JoystickClose(pad_);
    pad_ = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index_), 0);
    index_ = -1;
    uint32_t x = 0;
    uint32_t buttons = 0;
    EXPECT_FALSE(plat::ReadJoystick(0, &x, &buttons));
    EXPECT_FALSE(KControls::IsJoystickLeft(0));
    EXPECT_FALSE(KControls::IsJoystickRight(0));
    EXPECT_FALSE(KControls::IsJoystickButtonDown(0, ~0u));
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
