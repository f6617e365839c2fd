// The real SDL backend natively on Wayland, on a private sway desktop: the window shows
// the frame as a full conversion gives it after small changes and whole ones, and
// scaled with its aspect kept once resized, through buffers of our own and without
// OpenGL; the pointer is read from the window's own events.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/platform/picture_files.h"
#include "tests/sdl/game_program.h"
#include "tests/sdl/wayland/wayland_desktop.h"

// SDL's session-bus helper keeps an allocation of libdbus alive to the end of the
// process, and SDL's Wayland driver never frees what it makes of the compositor's first
// answers (in the round trip of its start); those are the libraries', not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:wl_display_roundtrip_queue\n";
}
// The whole stack of each allocation, through SDL's frames (built without frame pointers),
// so that the suppression above finds the round trip.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

namespace {

using x_desktop::Geometry;
using x_desktop::Picture565;

bool Loaded(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(library) != std::string::npos) return true;
    }
    return false;
}

class WaylandWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string missing = wayland_desktop::MissingTool();
        if (!missing.empty()) GTEST_SKIP() << missing << " is not installed";
        if (!x_desktop::Installed("/usr/bin/convert")) GTEST_SKIP() << "convert is missing";
        if (!desktop.Start(1024, 768)) GTEST_SKIP() << "sway cannot start: " << desktop.Failure();
        desktop.Enter();
        setenv("SDL_VIDEODRIVER", "wayland", 1);
        setenv("TAZZLE_MESSAGES", "stderr", 1);
        const std::string dir = picture_files::UniqueDir();
        const std::string sprite = dir + "/sprite.bmp";
        ASSERT_TRUE(picture_files::RunConvert(
            "-size 40x20 xc:'rgb(0,0,255)' -fill 'rgb(255,0,0)' -draw 'rectangle 5,4 14,15'"
            " -type truecolor BMP3:'" +
            sprite + "'"));
        ASSERT_TRUE(plat::HasDisplay()) << plat::DisplayFailure();
        screen = std::make_unique<KScreen>();
        ASSERT_TRUE(screen->CreateGameWindow(800, 600, 16, true, "Tazzlewick"));
        picture = std::make_unique<KGraphic>();
        picture->LoadPicture(sprite.c_str(), 0x001F, 0x001F);
        ASSERT_TRUE(picture->HasSurface());
        ASSERT_TRUE(WaitForWindow(800, 600));
    }
    void TearDown() override {
        picture.reset();
        screen.reset();
        plat::sdl::ShutdownVideo();  // before the compositor goes
    }

    // Pumps the window's messages until the compositor shows it at w x h; its place.
    bool WaitForWindow(int w, int h) {
        for (int attempt = 0; attempt < 300; ++attempt) {
            while (plat::PumpOneMessage()) {
            }
            if (desktop.FindWindow("Tazzlewick", &place) && place.width == w && place.height == h)
                return true;
            plat::SleepMs(50);
        }
        return false;
    }

    // Flips (handling the window's messages) until the window shows the back buffer;
    // the pixels that differ on the last read.
    long FlipUntilShown() {
        long wrong = -1;
        for (int attempt = 0; attempt < 30 && wrong != 0; ++attempt) {
            screen->Flip();
            while (plat::PumpOneMessage()) {
            }
            plat::SleepMs(100);
            const Picture565 want = game_program::Scaled(
                KGraphic::GetBackBuffer()->GetSurfacePixels(), place.width, place.height);
            const Picture565 shown = desktop.Screenshot(place);
            wrong = shown.width == want.width ? x_desktop::Differences(shown, want) : -1;
        }
        return wrong;
    }

    wayland_desktop::PrivateCompositor desktop;
    std::unique_ptr<KScreen> screen;
    std::unique_ptr<KGraphic> picture;
    Geometry place;
};

TEST_F(WaylandWindowTest, TheFrameShowsWholeAfterSmallAndWholeChangesWithoutOpenGl) {
    EXPECT_TRUE(plat::sdl::PresentsThroughOwnWaylandBuffers());
    KGraphic::GetBackBuffer()->EditPixels([](uint16_t* back) {
        for (int i = 0; i < 800 * 600; ++i) back[i] = static_cast<uint16_t>(i * 37);
    });
    EXPECT_EQ(FlipUntilShown(), 0) << "the first whole frame";
    // The sprite steps across the frame, as a ball does, a frame a step.
    for (int step = 0; step < 12; ++step) {
        picture->BlitTransparent(0, 0, 40, 20, 30 + step * 61, 20 + step * 47);
        screen->Flip();
    }
    EXPECT_EQ(FlipUntilShown(), 0) << "after small changes";
    KGraphic::GetBackBuffer()->EditPixels([](uint16_t* back) {
        for (int i = 0; i < 800 * 600; ++i) back[i] = static_cast<uint16_t>(0xFFFF - i * 11);
    });
    EXPECT_EQ(FlipUntilShown(), 0) << "after a whole change";
    EXPECT_FALSE(Loaded("libEGL")) << "OpenGL was loaded";
}

// The compositor resizes the window: the frame fills it scaled with its aspect kept,
// between black bars, and small changes after that still show whole.
TEST_F(WaylandWindowTest, AResizedWindowShowsTheFrameScaled) {
    KGraphic::GetBackBuffer()->EditPixels([](uint16_t* back) {
        for (int i = 0; i < 800 * 600; ++i) back[i] = static_cast<uint16_t>(i * 37);
    });
    ASSERT_EQ(FlipUntilShown(), 0);
    desktop.Swaymsg("'[title=\"^Tazzlewick$\"] resize set width 1000 px height 640 px'");
    ASSERT_TRUE(WaitForWindow(1000, 640)) << place.width << "x" << place.height;
    EXPECT_EQ(FlipUntilShown(), 0) << "scaled";
    for (int step = 0; step < 6; ++step) {
        picture->BlitTransparent(0, 0, 40, 20, 100 + step * 97, 80 + step * 71);
        screen->Flip();
    }
    EXPECT_EQ(FlipUntilShown(), 0) << "scaled, after small changes";
}

}  // namespace

// The pointer as the compositor moves it, no button pressed: the window's own events
// place it, a click quicker than a frame still reads as a press for one frame, and once it has
// left the window it reads 16 pixels past the edge where it left.
TEST_F(WaylandWindowTest, ThePointerFollowsPlainMovesAndReadsPastTheEdgeWhereItLeft) {
    wayland_desktop::VirtualPointer pointer;
    ASSERT_TRUE(pointer.Start(std::string(TAZZLE_BINARY_DIR) + "/tazzle-wayland-pointer", desktop,
                              1024, 768));
    auto reads = [](int x, int y) {
        for (int i = 0; i < 200; ++i) {
            if (KControls::GetMouseX() == x && KControls::GetMouseY() == y) return true;
            plat::SleepMs(20);
        }
        return false;
    };
    ASSERT_TRUE(pointer.Move(place.x + 123, place.y + 45));
    EXPECT_TRUE(reads(123, 45)) << KControls::GetMouseX() << "," << KControls::GetMouseY();
    ASSERT_TRUE(pointer.Move(place.x + 700, place.y + 500));
    EXPECT_TRUE(reads(700, 500)) << KControls::GetMouseX() << "," << KControls::GetMouseY();
    ASSERT_TRUE(pointer.Click());
    plat::SleepMs(50);
    EXPECT_TRUE(KControls::IsMouseButtonDown()) << "the quick click was lost";
    // A tap reads down for the rest of its frame, and up once the next frame is shown.
    const std::vector<uint16_t> frame(800 * 600, 0);
    plat::PresentFrame(frame.data(), 800, 600);
    EXPECT_FALSE(KControls::IsMouseButtonDown()) << "the click reads as held";
    ASSERT_TRUE(pointer.Move(place.x + 900, place.y + 500));
    EXPECT_TRUE(reads(799 + 16, 500)) << KControls::GetMouseX() << "," << KControls::GetMouseY();
}
