// The real SDL backend on a private Xvfb display: pictures blitted by the engine and
// flipped show the expected pixels on the X server's screen.
#include <dlfcn.h>
#include <execinfo.h>
#include <gtest/gtest.h>
#include <link.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "platform/common/frame_scaler.h"
#include "platform/common/letterbox.h"
#include "platform/common/pixel_format.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/platform/picture_files.h"
#include "tests/sdl/x_desktop.h"
#include "tests/sdl/x_window_tools.h"

// SDL's session-bus helper keeps an allocation of libdbus alive to the end of the
// process; that is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace pf = picture_files;

namespace {

// Whether this machine gives out shared memory at all (a container may not): without
// it the presenter's own path cannot serve, whatever the X server offers.
bool MachineSharesMemory() {
    const int id = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
    if (id < 0) return false;
    shmctl(id, IPC_RMID, nullptr);
    return true;
}

// A test that runs out of time says where it stood before it ends: a wait inside the
// display library shows in the stack, where gtest alone would print nothing.
void ReportHang(int) {
    static const char text[] = "\nthe test ran out of time; it stood here:\n";
    (void)!write(2, text, sizeof text - 1);
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), 2);
    signal(SIGALRM, SIG_DFL);
    raise(SIGALRM);
}

// Keeps every library loaded now until the process ends: the GL driver that SDL's
// renderer loads keeps blocks it never frees, which the leak check would report once
// the driver is unloaded with SDL's video.
void KeepLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

bool Near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -8 || d > 8) return false;
    }
    return true;
}

// A desktop pixel to look at and the colour it must show.
struct Probe {
    int x;
    int y;
    uint32_t rgb;
};

class SdlWindowTest : public ::testing::Test {
  protected:
    void StartDesktop(int width, int height) {
        if (!x_desktop::Installed("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        if (!x_desktop::Installed("/usr/bin/import"))
            GTEST_SKIP() << "ImageMagick's import is missing";
        // A wedged display must fail the test, not hang it.
        void* warm[1];
        backtrace(warm, 1);  // loads what backtrace needs before a signal can come
        signal(SIGALRM, ReportHang);
        alarm(240);
        desktopW = width;
        desktopH = height;
        ASSERT_TRUE(server.Start(width, height, serverOptions));
        if (withWindowManager) {
            if (!x_desktop::Installed("/usr/bin/openbox")) GTEST_SKIP() << "openbox is missing";
            ASSERT_TRUE(windowManager.Start(server.Display()));
        }
        setenv("DISPLAY", (displayHost + server.Display()).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("TAZZLE_MESSAGES", "stderr", 1);
        dir = pf::UniqueDir();
        // A 40 x 20 picture: pure blue all round, a red block and a green line inside.
        sprite = dir + "/sprite.bmp";
        ASSERT_TRUE(pf::RunConvert(
            "-size 40x20 xc:'rgb(0,0,255)' -fill 'rgb(255,0,0)' -draw 'rectangle 5,4 14,15'"
            " -fill 'rgb(0,255,0)' -draw 'rectangle 20,0 22,19' -type truecolor BMP3:'" +
            sprite + "'"));
    }
    void TearDown() override {
        picture.reset();
        screen.reset();
        plat::sdl::ShutdownVideo();  // before the display server goes
        alarm(0);
    }

    // The frame as the window shows it at a size of its own (window pixels, 0x00RRGGBB).
    static std::vector<uint32_t> ScaledBackBuffer(int w, int h) {
        std::vector<uint32_t> want(static_cast<size_t>(w) * h);
        plat::common::FrameScaler scaler(800, 600, w, h, plat::common::TargetFormat{});
        auto* bytes = reinterpret_cast<uint8_t*>(want.data());
        scaler.FillBars(bytes, w * 4);
        scaler.Scale(KGraphic::GetBackBuffer()->GetSurfacePixels(), bytes, w * 4,
                     scaler.GameArea());
        return want;
    }

    // The X server's whole screen as 0x00RRGGBB.
    std::vector<uint32_t> ReadScreen() {
        std::string raw = dir + "/screen.rgb";
        std::remove(raw.c_str());
        std::string cmd = "/usr/bin/import -display " + server.Display() +
                          " -window root -depth 8 rgb:'" + raw + "' 2>/dev/null";
        if (std::system(cmd.c_str()) != 0) return {};
        std::vector<unsigned char> bytes = pf::ReadBytes(raw);
        std::vector<uint32_t> pixels(bytes.size() / 3);
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = (uint32_t{bytes[i * 3]} << 16) | (uint32_t{bytes[i * 3 + 1]} << 8) |
                        bytes[i * 3 + 2];
        }
        return pixels;
    }

    // Draws with draw() and flips until the screen shows every probe (the X server may
    // take a moment); the first mismatch of the last try otherwise.
    template <typename Draw, typename Probes>
    std::string ShowAndCheck(Draw draw, Probes probes) {
        std::string mismatch = "the screen could not be read";
        for (int attempt = 0; attempt < 30; ++attempt) {
            draw();
            screen->Flip();
            plat::SleepMs(100);
            std::vector<uint32_t> shown = ReadScreen();
            if (shown.size() != static_cast<size_t>(desktopW) * desktopH) continue;
            mismatch.clear();
            for (const Probe& p : probes()) {
                uint32_t got = shown[static_cast<size_t>(p.y) * desktopW + p.x];
                if (!Near(got, p.rgb)) {
                    char text[96];
                    std::snprintf(text, sizeof(text), "desktop %d,%d: %06x, expected %06x", p.x,
                                  p.y, got, p.rgb);
                    mismatch = text;
                    break;
                }
            }
            if (mismatch.empty()) return mismatch;
        }
        return mismatch;
    }

    // The game's frame: white, the sprite keyed at (300, 200) and opaque at (0, 0).
    void DrawFrame() {
        KGraphic::GetBackBuffer()->EditPixels([](uint16_t* back) {
            for (int i = 0; i < 800 * 600; ++i) back[i] = 0xFFFF;
        });
        picture->BlitTransparent(0, 0, 40, 20, 300, 200);
        picture->Blit(0, 0, 40, 20, 0, 0);
    }

    // A desktop of the given size with the game's screen on it and the sprite loaded.
    void OpenGame(int width, int height, bool windowed) {
        StartDesktop(width, height);
        if (IsSkipped() || HasFatalFailure()) return;
        // A machine may have no TCP on its loopback; that says nothing of the game.
        if (!displayHost.empty() && !plat::HasDisplay())
            GTEST_SKIP() << "the X server cannot be reached over TCP: " << plat::DisplayFailure();
        ASSERT_TRUE(plat::HasDisplay());
        screen = std::make_unique<KScreen>();
        ASSERT_TRUE(screen->CreateGameWindow(800, 600, 16, windowed, "Tazzlewick"));
        picture = std::make_unique<KGraphic>();
        picture->LoadPicture(sprite.c_str(), 0x001F, 0x001F);
        ASSERT_TRUE(picture->HasSurface());
    }

    // Takes steps (a flip, a round of messages) until the desktop's area (x, y, w, h)
    // equals want (0x00RRGGBB, w x h); the number of pixels that differ on the last try.
    template <typename Step>
    long StepUntilShown(Step step, int x, int y, int w, int h, const std::vector<uint32_t>& want) {
        long wrong = -1;
        for (int attempt = 0; attempt < 30 && wrong != 0; ++attempt) {
            step();
            plat::SleepMs(100);
            const std::vector<uint32_t> shown = ReadScreen();
            if (shown.size() != static_cast<size_t>(desktopW) * desktopH) continue;
            wrong = 0;
            for (int j = 0; j < h; ++j) {
                for (int i = 0; i < w; ++i) {
                    if (shown[static_cast<size_t>(y + j) * desktopW + x + i] !=
                        want[static_cast<size_t>(j) * w + i]) {
                        ++wrong;
                    }
                }
            }
        }
        return wrong;
    }

    // The back buffer as a full conversion shows it, 0x00RRGGBB.
    static std::vector<uint32_t> BackBufferShown() {
        const uint16_t* back = KGraphic::GetBackBuffer()->GetSurfacePixels();
        std::vector<uint32_t> want(800 * 600);
        for (int i = 0; i < 800 * 600; ++i) {
            want[i] = (plat::common::Red8(back[i]) << 16) | (plat::common::Green8(back[i]) << 8) |
                      plat::common::Blue8(back[i]);
        }
        return want;
    }

    x_desktop::PrivateXServer server;
    // What the server is started with, and the host part of the display's name (empty:
    // the local socket).
    std::vector<std::string> serverOptions;
    std::string displayHost;
    bool withWindowManager = false;
    x_desktop::PrivateWindowManager windowManager;
    std::unique_ptr<KScreen> screen;
    std::unique_ptr<KGraphic> picture;
    int desktopW = 0;
    int desktopH = 0;
    std::string dir;
    std::string sprite;
};

TEST_F(SdlWindowTest, TransparentBlitShowsInTheWindow) {
    ASSERT_NO_FATAL_FAILURE(OpenGame(1024, 768, true));
    if (IsSkipped()) return;

    int ox = 0;
    int oy = 0;
    ASSERT_TRUE(plat::sdl::ClientOriginOnDesktop(&ox, &oy));
    auto probes = [&] {
        std::vector<Probe> game = {
            {300, 200, 0xFFFFFF},  // blue corner: transparent
            {305, 204, 0xFF0000},  // red block
            {314, 215, 0xFF0000},  //
            {315, 215, 0xFFFFFF},  // right of the block: transparent
            {321, 210, 0x00FF00},  // green line
            {339, 219, 0xFFFFFF},  //
            {340, 220, 0xFFFFFF},  // outside the picture
            {0, 0, 0x0000FF},      // the opaque copy keeps its blue
            {6, 5, 0xFF0000},      //
            {799, 599, 0xFFFFFF},  //
        };
        for (Probe& p : game) {
            p.x += ox;
            p.y += oy;
        }
        return game;
    };
    std::string mismatch = ShowAndCheck([&] { DrawFrame(); }, probes);
    EXPECT_TRUE(mismatch.empty()) << mismatch << " (client origin " << ox << "," << oy << ")";

    // The cursor set through the engine is where the X server puts it.
    KControls::SetMousePosition(123, 45);
    EXPECT_EQ(KControls::GetMouseX(), 123);
    EXPECT_EQ(KControls::GetMouseY(), 45);
    EXPECT_FALSE(KControls::IsMouseButtonDown());
    EXPECT_FALSE(KControls::IsKeyDown(K_SPACE));
    EXPECT_FALSE(screen->IsQuitRequested());
}

// Frames that change in small places, one after another: the window always shows the
// whole of the last one, as a full conversion gives it.
TEST_F(SdlWindowTest, SmallChangesShowTheWholeLastFrame) {
    ASSERT_NO_FATAL_FAILURE(OpenGame(1024, 768, true));
    if (IsSkipped()) return;
    int ox = 0;
    int oy = 0;
    ASSERT_TRUE(plat::sdl::ClientOriginOnDesktop(&ox, &oy));
    KGraphic::GetBackBuffer()->EditPixels([](uint16_t* back) {
        for (int i = 0; i < 800 * 600; ++i) back[i] = static_cast<uint16_t>(i * 37);
    });
    screen->Flip();
    // The sprite steps across the frame, as a ball does, leaving its trail.
    for (int step = 0; step < 12; ++step) {
        picture->BlitTransparent(0, 0, 40, 20, 30 + step * 61, 20 + step * 47);
        screen->Flip();
    }
    EXPECT_EQ(StepUntilShown([&] { screen->Flip(); }, ox, oy, 800, 600, BackBufferShown()), 0);
}

// A window laid over the game's and taken away again: the game's window shows its last
// frame again without a new one being drawn, as while it waits in the background.
TEST_F(SdlWindowTest, AnUncoveredWindowShowsItsLastFrameAgain) {
    ASSERT_NO_FATAL_FAILURE(OpenGame(1024, 768, true));
    if (IsSkipped()) return;
    int ox = 0;
    int oy = 0;
    ASSERT_TRUE(plat::sdl::ClientOriginOnDesktop(&ox, &oy));
    DrawFrame();
    screen->Flip();
    const std::vector<uint32_t> want = BackBufferShown();
    SDL_Window* cover = SDL_CreateWindow("Cover", ox + 100, oy + 100, 500, 400, SDL_WINDOW_SHOWN);
    ASSERT_NE(cover, nullptr);
    SDL_Surface* coverSurface = SDL_GetWindowSurface(cover);
    ASSERT_NE(coverSurface, nullptr);
    SDL_FillRect(coverSurface, nullptr, SDL_MapRGB(coverSurface->format, 200, 0, 100));
    SDL_UpdateWindowSurface(cover);
    plat::SleepMs(300);
    SDL_DestroyWindow(cover);
    auto pump = [] {
        while (plat::PumpOneMessage()) {
        }
    };
    EXPECT_EQ(StepUntilShown(pump, ox, oy, 800, 600, want), 0);
}

// A server that stops answering while frames go out: a frame is handed over without
// waiting for it; while the server does not read, each frame waits only its patience
// and is not shown; after two seconds of that the presenter gives up its own path, and
// once the server goes on the window shows the whole last frame through SDL's surface.
TEST_F(SdlWindowTest, AStalledServerMakesThePresenterFallBackWithoutHanging) {
    ASSERT_NO_FATAL_FAILURE(OpenGame(1024, 768, true));
    if (IsSkipped()) return;
    if (!MachineSharesMemory()) GTEST_SKIP() << "no shared memory on this machine";
    ASSERT_TRUE(plat::sdl::PresentsOverOwnXConnection());
    int ox = 0;
    int oy = 0;
    ASSERT_TRUE(plat::sdl::ClientOriginOnDesktop(&ox, &oy));
    // Read again each frame: reading the back buffer makes the blits that wait.
    auto present = [] {
        plat::PresentFrame(KGraphic::GetBackBuffer()->GetSurfacePixels(), 800, 600, nullptr);
    };
    DrawFrame();
    ASSERT_EQ(StepUntilShown(present, ox, oy, 800, 600, BackBufferShown()), 0);

    ASSERT_TRUE(server.Signal(SIGSTOP));
    // The server goes on by itself, whatever becomes of the test.
    std::jthread resume([&](std::stop_token done) {
        for (int i = 0; i < 150 && !done.stop_requested(); ++i) plat::SleepMs(100);
        server.Signal(SIGCONT);
    });
    using std::chrono::steady_clock;
    const auto stopped = steady_clock::now();
    // Limits with room for a loaded machine: what matters is that no frame waits for
    // the stopped server itself.
    auto longest = steady_clock::duration::zero();
    int frames = 0;
    while (plat::sdl::PresentsOverOwnXConnection() &&
           steady_clock::now() - stopped < std::chrono::seconds(10)) {
        picture->BlitTransparent(0, 0, 40, 20, 100 + (frames % 20) * 30, 100);
        const auto start = steady_clock::now();
        present();
        longest = std::max(longest, steady_clock::now() - start);
        ++frames;
    }
    const auto gaveUp = steady_clock::now() - stopped;
    EXPECT_FALSE(plat::sdl::PresentsOverOwnXConnection()) << frames << " frames";
    EXPECT_GE(gaveUp, std::chrono::milliseconds(2000)) << "it gave up at the first stall";
    EXPECT_LT(longest, std::chrono::seconds(1)) << "a frame waited for the stopped server";
    server.Signal(SIGCONT);
    picture->BlitTransparent(0, 0, 40, 20, 200, 400);
    EXPECT_EQ(StepUntilShown(present, ox, oy, 800, 600, BackBufferShown()), 0);
}

// A put the server refuses in the middle of a game (it has lost the shared buffer): the
// presenter gives up its own path at once, and the window shows the whole last frame
// through SDL's surface.
TEST_F(SdlWindowTest, APutRefusedInTheMiddleOfAGameFallsBackToTheSurface) {
    ASSERT_NO_FATAL_FAILURE(OpenGame(1024, 768, true));
    if (IsSkipped()) return;
    if (!MachineSharesMemory()) GTEST_SKIP() << "no shared memory on this machine";
    ASSERT_TRUE(plat::sdl::PresentsOverOwnXConnection());
    int ox = 0;
    int oy = 0;
    ASSERT_TRUE(plat::sdl::ClientOriginOnDesktop(&ox, &oy));
    auto flip = [&] { screen->Flip(); };
    DrawFrame();
    ASSERT_EQ(StepUntilShown(flip, ox, oy, 800, 600, BackBufferShown()), 0);

    plat::sdl::LoseSharedBufferOnServer();
    // The sprite steps across the frame, as a ball does.
    for (int step = 0; step < 10; ++step) {
        picture->BlitTransparent(0, 0, 40, 20, 60 + step * 70, 300);
        screen->Flip();
    }
    EXPECT_FALSE(plat::sdl::PresentsOverOwnXConnection());
    EXPECT_EQ(StepUntilShown(flip, ox, oy, 800, 600, BackBufferShown()), 0);
}

// A server that cannot attach our shared memory (reached over TCP, as a server on
// another host is) and a window SDL can give no surface (on a 30-bit desktop, which
// SDL's own framebuffer cannot write): the frames go through a renderer of SDL's, or,
// where SDL has none without a surface, no game window is made, rather than one that
// no frame reaches.
TEST_F(SdlWindowTest, WithoutSharedMemoryOrASurfaceTheFramesTakeARenderer) {
    // SDL's framebuffer of its own, not one made of a texture, which would write any depth.
    struct OwnFramebuffer {
        OwnFramebuffer() { setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1); }
        ~OwnFramebuffer() { unsetenv("SDL_FRAMEBUFFER_ACCELERATION"); }
    } ownFramebuffer;
    serverOptions = {"-screen", "0", "1024x768x30", "-listen", "tcp"};
    displayHost = "127.0.0.1";
    ASSERT_NO_FATAL_FAILURE(StartDesktop(1024, 768));
    if (IsSkipped()) return;
    if (!plat::HasDisplay())
        GTEST_SKIP() << "the X server cannot be reached over TCP: " << plat::DisplayFailure();
    {
        SDL_Window* probe = SDL_CreateWindow("Probe", 0, 0, 80, 60, SDL_WINDOW_HIDDEN);
        ASSERT_NE(probe, nullptr) << SDL_GetError();
        const bool surface = SDL_GetWindowSurface(probe) != nullptr;
        SDL_DestroyWindow(probe);
        if (surface) GTEST_SKIP() << "SDL writes a 30-bit window here: nothing to test";
    }
    screen = std::make_unique<KScreen>();
    if (!screen->CreateGameWindow(800, 600, 16, true, "Tazzlewick")) {
        EXPECT_FALSE(plat::sdl::PresentsOverOwnXConnection());
        return;  // SDL has no renderer either: no window, and the game says so
    }
    EXPECT_FALSE(plat::sdl::PresentsOverOwnXConnection());
    KeepLoadedLibraries();
    picture = std::make_unique<KGraphic>();
    picture->LoadPicture(sprite.c_str(), 0x001F, 0x001F);
    ASSERT_TRUE(picture->HasSurface());
    int ox = 0;
    int oy = 0;
    ASSERT_TRUE(plat::sdl::ClientOriginOnDesktop(&ox, &oy));
    auto probes = [&] {
        std::vector<Probe> game = {
            {300, 200, 0xFFFFFF}, {305, 204, 0xFF0000}, {321, 210, 0x00FF00},
            {0, 0, 0x0000FF},     {6, 5, 0xFF0000},     {799, 599, 0xFFFFFF},
        };
        for (Probe& p : game) {
            p.x += ox;
            p.y += oy;
        }
        return game;
    };
    const std::string mismatch = ShowAndCheck([&] { DrawFrame(); }, probes);
    EXPECT_TRUE(mismatch.empty()) << mismatch;
}

// Full screen on a desktop without a window manager: the window covers the desktop and
// shows the frame scaled with black bars, as our scaler makes it; the cursor maps through
// the letterbox.
TEST_F(SdlWindowTest, FullScreenFillsTheDesktopWithTheScaledFrame) {
    ASSERT_NO_FATAL_FAILURE(OpenGame(1280, 800, false));
    if (IsSkipped()) return;
    int ox = -1;
    int oy = -1;
    ASSERT_TRUE(plat::sdl::ClientOriginOnDesktop(&ox, &oy));
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);
    auto draw = [&] { DrawFrame(); };
    draw();
    EXPECT_EQ(StepUntilShown(
                  [&] {
                      draw();
                      screen->Flip();
                  },
                  0, 0, desktopW, desktopH, ScaledBackBuffer(desktopW, desktopH)),
              0);
    // 1066 x 800 in the middle of 1280 x 800.
    EXPECT_EQ(plat::common::FitGameArea(desktopW, desktopH, 800, 600).offsetX, 107);

    for (const auto& [gx, gy] : {std::pair{0, 0}, std::pair{123, 45}, std::pair{799, 599}}) {
        KControls::SetMousePosition(gx, gy);
        EXPECT_EQ(KControls::GetMouseX(), gx);
        EXPECT_EQ(KControls::GetMouseY(), gy);
    }
}

// The pointer as xdotool moves it, with no button pressed: the window's own events
// place it, also under an X server driven through XTEST, whose desktop-wide pointer
// state SDL does not see move. Once it has left the window it reads 16 pixels past the
// edge where it left; with the button held it is followed beyond.
TEST_F(SdlWindowTest, ThePointerFollowsPlainMovesAndReadsPastTheEdgeWhereItLeft) {
    if (!x_desktop::Installed("/usr/bin/xdotool")) GTEST_SKIP() << "xdotool is not installed";
    ASSERT_NO_FATAL_FAILURE(OpenGame(1024, 768, true));
    if (IsSkipped()) return;
    int ox = 0;
    int oy = 0;
    ASSERT_TRUE(plat::sdl::ClientOriginOnDesktop(&ox, &oy));
    const std::string& display = server.Display();
    const struct {
        const char* what;
        int dx;  // the pointer on the desktop, from the client origin
        int dy;
        bool held;  // the left button
        int x;      // what the engine reads
        int y;
    } steps[] = {
        {"inside", 400, 300, false, 400, 300},
        {"another place", 123, 456, false, 123, 456},
        {"the bottom right pixel", 799, 599, false, 799, 599},
        {"off the right edge", 900, 300, false, 815, 300},
        {"back inside", 50, 60, false, 50, 60},
        {"off the left edge", -100, 200, false, -16, 200},
        {"back inside again", 400, 10, false, 400, 10},
        {"off the top", 420, -50, false, 420, -16},
        {"back in near the bottom", 400, 590, false, 400, 590},
        {"off the bottom", 380, 700, false, 380, 615},
        {"back, pressed", 30, 200, true, 30, 200},
        {"pressed, 10 left of the window", -10, 200, true, -10, 200},
        {"pressed, past the right edge", 850, 610, true, 850, 610},
    };
    bool held = false;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        int status = -1;
        x_desktop::Xdotool(
            display, "mousemove " + std::to_string(ox + s.dx) + " " + std::to_string(oy + s.dy),
            &status);
        ASSERT_EQ(status, 0);
        if (s.held != held) {
            x_desktop::Xdotool(display, s.held ? "mousedown 1" : "mouseup 1", &status);
            ASSERT_EQ(status, 0);
            held = s.held;
        }
        bool reached = false;
        for (int i = 0; i < 200 && !reached; ++i) {
            reached = KControls::GetMouseX() == s.x && KControls::GetMouseY() == s.y &&
                      KControls::IsMouseButtonDown() == s.held;
            if (!reached) plat::SleepMs(20);
        }
        EXPECT_TRUE(reached) << "reads " << KControls::GetMouseX() << "," << KControls::GetMouseY()
                             << (KControls::IsMouseButtonDown() ? " held" : "");
    }
    x_desktop::Xdotool(display, "mouseup 1");
}

// How a test's X server is reached, and whether the presenter's own shared buffer can
// serve it.
struct ServerCase {
    const char* name;
    std::vector<std::string> options;
    // The host part of the display's name: over TCP, as a server on another host would be
    // reached (the server's access list takes this host's clients only).
    const char* host;
    bool ownPath;
};

void PrintTo(const ServerCase& c, std::ostream* os) {
    *os << c.name;
}

class SdlPresentPathTest : public SdlWindowTest,
                           public ::testing::WithParamInterface<ServerCase> {};

// However frames reach the server (our shared buffer, or SDL's surface where the server
// has no MIT-SHM or cannot share memory with us), after small changes, a whole new
// frame, an unchanged one and changes of the window's size the window shows the whole
// last frame as a full conversion (or rescale) gives it.
TEST_P(SdlPresentPathTest, TheWindowShowsTheLastFrameAfterAnySequence) {
    serverOptions = GetParam().options;
    displayHost = GetParam().host;
    ASSERT_NO_FATAL_FAILURE(OpenGame(1280, 800, true));
    if (IsSkipped()) return;
    if (GetParam().ownPath && !MachineSharesMemory())
        GTEST_SKIP() << "no shared memory on this machine";
    EXPECT_EQ(plat::sdl::PresentsOverOwnXConnection(), GetParam().ownPath);
    int ox = 0;
    int oy = 0;
    ASSERT_TRUE(plat::sdl::ClientOriginOnDesktop(&ox, &oy));
    auto flip = [&] { screen->Flip(); };
    auto fill = [](int step) {
        KGraphic::GetBackBuffer()->EditPixels([step](uint16_t* back) {
            for (int i = 0; i < 800 * 600; ++i) back[i] = static_cast<uint16_t>(i * step);
        });
    };
    // The sprite steps across the frame, as a ball does, leaving its trail.
    auto trail = [&](int from, int steps) {
        for (int step = from; step < from + steps; ++step) {
            picture->BlitTransparent(0, 0, 40, 20, 30 + step * 61 % 740, 20 + step * 47 % 560);
            screen->Flip();
        }
    };
    auto resize = [&](int w, int h) {
        SDL_SetWindowSize(plat::sdl::GameWindow(), w, h);
        int ww = 0;
        int wh = 0;
        for (int i = 0; i < 200 && (ww != w || wh != h); ++i) {
            screen->Flip();
            SDL_GetWindowSize(plat::sdl::GameWindow(), &ww, &wh);
        }
        return ww == w && wh == h;
    };
    fill(37);
    screen->Flip();
    trail(0, 12);
    EXPECT_EQ(StepUntilShown(flip, ox, oy, 800, 600, BackBufferShown()), 0) << "small changes";
    fill(91);
    screen->Flip();
    screen->Flip();
    EXPECT_EQ(StepUntilShown(flip, ox, oy, 800, 600, BackBufferShown()), 0)
        << "a whole new frame, then an unchanged one";
    ASSERT_TRUE(resize(1000, 700));
    trail(12, 8);
    EXPECT_EQ(StepUntilShown(flip, ox, oy, 1000, 700, ScaledBackBuffer(1000, 700)), 0)
        << "a larger window";
    ASSERT_TRUE(resize(800, 600));
    trail(20, 8);
    EXPECT_EQ(StepUntilShown(flip, ox, oy, 800, 600, BackBufferShown()), 0)
        << "back at the game's size";
    EXPECT_EQ(plat::sdl::PresentsOverOwnXConnection(), GetParam().ownPath) << "at the end";
}

INSTANTIATE_TEST_SUITE_P(
    Servers, SdlPresentPathTest,
    ::testing::Values(ServerCase{"SharedMemory", {}, "", true},
                      ServerCase{"NoSharedMemoryExtension", {"-extension", "MIT-SHM"}, "", false},
                      ServerCase{"OverTcp", {"-listen", "tcp"}, "127.0.0.1", false}),
    [](const ::testing::TestParamInfo<ServerCase>& param) {
        return std::string(param.param.name);
    });

// How the switch keys of a test are pressed, and on which desktop.
struct SwitchCase {
    const char* name;
    bool windowManager;
};

class SdlDisplayModeTest : public SdlWindowTest, public ::testing::WithParamInterface<SwitchCase> {
  protected:
    void SetUp() override {
        if (!x_desktop::Installed("/usr/bin/xdotool")) GTEST_SKIP() << "xdotool is not installed";
        withWindowManager = GetParam().windowManager;
        ASSERT_NO_FATAL_FAILURE(OpenGame(1280, 800, true));
        if (IsSkipped()) return;
        window = x_desktop::FindWindow(server.Display(), "^Tazzlewick$");
        ASSERT_FALSE(window.empty());
        switches.clear();
        screen->SetModeSwitchHandler([](bool windowed) { switches.push_back(windowed); });
        // The keys go to the window with the focus; without a window manager nobody else
        // gives it.
        x_desktop::Xdotool(server.Display(), "windowfocus --sync " + window);
    }

    // Flips until the handler has heard of n switches; false when it never does.
    bool FlipUntilSwitches(size_t n) {
        for (int i = 0; i < 1500 && switches.size() < n; ++i) {
            DrawFrame();
            screen->Flip();
            plat::SleepMs(10);
        }
        return switches.size() == n;
    }

    // Flips until the window's client area is (x, y, w, h) on the desktop and shows the
    // frame at that size; the pixels that differ on the last try.
    long FlipUntilShownAt(int x, int y, int w, int h) {
        long wrong = -1;
        for (int attempt = 0; attempt < 10 && wrong != 0; ++attempt) {
            int ox = -1;
            int oy = -1;
            int ww = 0;
            int wh = 0;
            for (int i = 0; i < 500; ++i) {
                DrawFrame();
                screen->Flip();
                plat::sdl::ClientOriginOnDesktop(&ox, &oy);
                SDL_GetWindowSize(plat::sdl::GameWindow(), &ww, &wh);
                if (ox == x && oy == y && ww == w && wh == h) break;
                plat::SleepMs(10);
            }
            if (ox != x || oy != y || ww != w || wh != h) {
                ADD_FAILURE() << "the window lies at " << ox << "," << oy << " " << ww << "x" << wh;
                return -1;
            }
            const std::vector<uint32_t> want =
                w == 800 && h == 600 ? BackBufferShown() : ScaledBackBuffer(w, h);
            wrong = StepUntilShown(
                [&] {
                    DrawFrame();
                    screen->Flip();
                },
                x, y, w, h, want);
        }
        return wrong;
    }

    // Puts the pointer on the game pixel (gx, gy) through the window's letterbox and
    // waits until the engine reads it there.
    bool PointAt(int gx, int gy) {
        int ox = 0;
        int oy = 0;
        int ww = 0;
        int wh = 0;
        plat::sdl::ClientOriginOnDesktop(&ox, &oy);
        SDL_GetWindowSize(plat::sdl::GameWindow(), &ww, &wh);
        int wx = 0;
        int wy = 0;
        plat::common::GameToWindow(plat::common::FitGameArea(ww, wh, 800, 600), gx, gy, &wx, &wy);
        x_desktop::Xdotool(server.Display(),
                           "mousemove " + std::to_string(ox + wx) + " " + std::to_string(oy + wy));
        for (int i = 0; i < 200; ++i) {
            if (KControls::GetMouseX() == gx && KControls::GetMouseY() == gy) return true;
            plat::SleepMs(20);
        }
        return false;
    }

    // The window's own place on a desktop with or without a frame around it.
    void ClientPlace(x_desktop::Geometry* g) {
        plat::sdl::ClientOriginOnDesktop(&g->x, &g->y);
        SDL_GetWindowSize(plat::sdl::GameWindow(), &g->width, &g->height);
    }

    // Flips until the window's place meets the condition and has stayed so for a few
    // frames (a window manager may move it in steps); false when it never does.
    template <typename Condition>
    bool FlipUntilPlaced(Condition condition, x_desktop::Geometry* g) {
        int steady = 0;
        x_desktop::Geometry last;
        for (int i = 0; i < 1000 && steady < 10; ++i) {
            screen->Flip();
            plat::SleepMs(10);
            ClientPlace(g);
            const bool same = g->x == last.x && g->y == last.y && g->width == last.width &&
                              g->height == last.height;
            steady = condition(*g) && same ? steady + 1 : 0;
            last = *g;
        }
        return steady >= 10;
    }

    static std::vector<bool> switches;
    std::string window;
};

std::vector<bool> SdlDisplayModeTest::switches;

// F11 into full screen, Alt+Enter back: the window covers the desktop and shows the
// frame scaled between black bars, the pointer maps through them, the key that switched
// reads up while it is held, and the screen's handler hears of each switch.
TEST_P(SdlDisplayModeTest, F11AndAltEnterSwitchBetweenWindowAndFullScreen) {
    if (IsSkipped()) return;
    x_desktop::Geometry before;
    ClientPlace(&before);
    ASSERT_EQ(before.width, 800);
    ASSERT_EQ(FlipUntilShownAt(before.x, before.y, 800, 600), 0);

    int status = -1;
    x_desktop::Xdotool(server.Display(), "keydown F11", &status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(FlipUntilSwitches(1));
    EXPECT_FALSE(switches[0]);
    EXPECT_FALSE(screen->IsWindowed());
    EXPECT_FALSE(KControls::IsKeyDown(K_F11));  // held, but it was the switch's
    x_desktop::Xdotool(server.Display(), "keyup F11");
    EXPECT_EQ(FlipUntilShownAt(0, 0, desktopW, desktopH), 0);
    for (const auto& [gx, gy] : {std::pair{400, 300}, std::pair{3, 597}, std::pair{799, 0}}) {
        EXPECT_TRUE(PointAt(gx, gy)) << gx << "," << gy << " reads " << KControls::GetMouseX()
                                     << "," << KControls::GetMouseY();
    }
    // In the bar left of the game area, the pointer is left of the game's first column.
    x_desktop::Xdotool(server.Display(), "mousemove 20 400");
    for (int i = 0; i < 200 && KControls::GetMouseX() >= 0; ++i) plat::SleepMs(20);
    EXPECT_LT(KControls::GetMouseX(), 0);

    x_desktop::Xdotool(server.Display(), "key alt+Return", &status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(FlipUntilSwitches(2));
    EXPECT_TRUE(switches[1]);
    EXPECT_TRUE(screen->IsWindowed());
    x_desktop::Geometry after;
    ClientPlace(&after);
    EXPECT_EQ(FlipUntilShownAt(after.x, after.y, 800, 600), 0);
    EXPECT_TRUE(PointAt(123, 45));
}

// Round trips into full screen and back leave the window where it was and of its size,
// also under a window manager, whose frame must not push it down and aside each time.
TEST_P(SdlDisplayModeTest, RoundTripsThroughFullScreenKeepTheWindowsPlace) {
    if (IsSkipped()) return;
    x_desktop::Geometry before;
    ASSERT_TRUE(FlipUntilPlaced(
        [](const x_desktop::Geometry& p) { return p.width == 800 && p.height == 600; }, &before));
    for (int trip = 1; trip <= 5; ++trip) {
        SCOPED_TRACE("round trip " + std::to_string(trip));
        x_desktop::Xdotool(server.Display(), "windowfocus --sync " + window + " key F11");
        ASSERT_TRUE(FlipUntilSwitches(2 * trip - 1));
        x_desktop::Geometry g;
        ASSERT_TRUE(FlipUntilPlaced(
            [this](const x_desktop::Geometry& p) {
                return p.width == desktopW && p.height == desktopH;
            },
            &g));
        x_desktop::Xdotool(server.Display(), "windowfocus --sync " + window + " key F11");
        ASSERT_TRUE(FlipUntilSwitches(2 * trip));
        ASSERT_TRUE(FlipUntilPlaced(
            [&](const x_desktop::Geometry& p) {
                return p.x == before.x && p.y == before.y && p.width == 800 && p.height == 600;
            },
            &g))
            << "the window came back at " << g.x << "," << g.y << " " << g.width << "x" << g.height
            << ", not " << before.x << "," << before.y;
    }
}

// The window is not made smaller than half the game's size, where a window manager keeps
// to the window's own limits.
TEST_P(SdlDisplayModeTest, TheWindowIsNotMadeSmallerThanHalfTheGame) {
    if (IsSkipped() || !withWindowManager) return;
    int status = -1;
    x_desktop::Xdotool(server.Display(), "windowsize " + window + " 120 90", &status);
    ASSERT_EQ(status, 0);
    x_desktop::Geometry g;
    EXPECT_TRUE(FlipUntilPlaced(
        [](const x_desktop::Geometry& p) { return p.width == 400 && p.height == 300; }, &g))
        << g.width << "x" << g.height;
}

// A game started in full screen leaves it for a window of the game's size in the middle
// of the desktop, with its frame shown pixel for pixel.
TEST_P(SdlDisplayModeTest, AGameStartedInFullScreenLeavesItForAWindowOfItsSize) {
    if (IsSkipped()) return;
    picture.reset();
    screen.reset();
    plat::sdl::ShutdownVideo();
    screen = std::make_unique<KScreen>();
    ASSERT_TRUE(screen->CreateGameWindow(800, 600, 16, false, "Tazzlewick"));
    screen->SetModeSwitchHandler([](bool windowed) { switches.push_back(windowed); });
    picture = std::make_unique<KGraphic>();
    picture->LoadPicture(sprite.c_str(), 0x001F, 0x001F);
    EXPECT_FALSE(screen->IsWindowed());
    ASSERT_EQ(FlipUntilShownAt(0, 0, desktopW, desktopH), 0);
    window = x_desktop::FindWindow(server.Display(), "^Tazzlewick$");
    ASSERT_FALSE(window.empty());
    x_desktop::Xdotool(server.Display(), "windowfocus --sync " + window + " key F11");
    ASSERT_TRUE(FlipUntilSwitches(1));
    EXPECT_TRUE(switches[0]);
    x_desktop::Geometry g;
    ASSERT_TRUE(FlipUntilPlaced(
        [](const x_desktop::Geometry& p) { return p.width == 800 && p.height == 600; }, &g));
    // In the middle, as far as a window manager's frame lets it be.
    EXPECT_NEAR(g.x, (desktopW - 800) / 2, 40);
    EXPECT_NEAR(g.y, (desktopH - 600) / 2, 40);
    EXPECT_EQ(FlipUntilShownAt(g.x, g.y, 800, 600), 0);
}

// A window resized, or maximised where a window manager does it, shows the frame scaled
// to its new size with the aspect kept, and the pointer maps through the bars.
TEST_P(SdlDisplayModeTest, AResizedWindowScalesTheFrame) {
    if (IsSkipped()) return;
    int status = -1;
    x_desktop::Xdotool(server.Display(), "windowsize " + window + " 1000 700", &status);
    ASSERT_EQ(status, 0);
    x_desktop::Geometry g;
    ASSERT_TRUE(FlipUntilPlaced(
        [](const x_desktop::Geometry& p) { return p.width == 1000 && p.height == 700; }, &g));
    EXPECT_EQ(FlipUntilShownAt(g.x, g.y, 1000, 700), 0);
    EXPECT_TRUE(PointAt(400, 300));
    EXPECT_TRUE(PointAt(0, 599));
    EXPECT_TRUE(switches.empty());
    if (!withWindowManager) return;

    ASSERT_TRUE(x_desktop::RequestMaximise(server.Display(), window));
    ASSERT_TRUE(FlipUntilPlaced(
        [](const x_desktop::Geometry& p) { return p.width > 1000 && p.height > 700; }, &g));
    EXPECT_EQ(FlipUntilShownAt(g.x, g.y, g.width, g.height), 0);
    EXPECT_TRUE(PointAt(799, 300))
        << g.x << "," << g.y << " " << g.width << "x" << g.height << " reads "
        << KControls::GetMouseX() << "," << KControls::GetMouseY();
    EXPECT_TRUE(screen->IsWindowed());
}

INSTANTIATE_TEST_SUITE_P(Desktops, SdlDisplayModeTest,
                         ::testing::Values(SwitchCase{"NoWindowManager", false},
                                           SwitchCase{"Openbox", true}),
                         [](const ::testing::TestParamInfo<SwitchCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
