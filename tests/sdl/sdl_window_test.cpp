// The real SDL backend on a private Xvfb display: a BMP with transparent areas, blitted
// by the engine and flipped, shows the expected pixels on the X server's screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_testing.h"
#include "tests/platform/picture_files.h"

extern char** environ;

// SDL's session-bus helper keeps an allocation of libdbus alive to the end of the
// process; that is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace pf = picture_files;

namespace {

constexpr int kDesktopW = 1024;
constexpr int kDesktopH = 768;

// An Xvfb server of the test's own, on a display number it picks itself.
class PrivateXServer {
  public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string screen = std::to_string(kDesktopW) + "x" + std::to_string(kDesktopH) + "x24";
        std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", "3",  "-screen", "0",
                                         screen,          "-nolisten",  "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            pid_ = -1;
            return false;
        }
        // Xvfb writes the display number once it accepts connections.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return false;
        display_ = ":" + number;
        return true;
    }
    ~PrivateXServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// The X server's whole screen as 0x00RRGGBB.
std::vector<uint32_t> ReadScreen(const std::string& display, const std::string& dir) {
    std::string raw = dir + "/screen.rgb";
    std::remove(raw.c_str());
    std::string cmd = "/usr/bin/import -display " + display + " -window root -depth 8 rgb:'" + raw +
                      "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return {};
    std::vector<unsigned char> bytes = pf::ReadBytes(raw);
    std::vector<uint32_t> pixels(bytes.size() / 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] =
            (uint32_t{bytes[i * 3]} << 16) | (uint32_t{bytes[i * 3 + 1]} << 8) | bytes[i * 3 + 2];
    }
    return pixels;
}

bool Near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift <= 16; shift += 8) {
        int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -8 || d > 8) return false;
    }
    return true;
}

TEST(SdlWindowTest, TransparentBlitShowsOnTheScreen) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    if (access("/usr/bin/import", X_OK) != 0) GTEST_SKIP() << "ImageMagick's import is missing";
    alarm(120);  // a wedged display must fail the test, not hang it
    PrivateXServer server;
    ASSERT_TRUE(server.Start());
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("TAZZLE_MESSAGES", "stderr", 1);
    std::string dir = pf::UniqueDir();

    // A 40 x 20 picture: pure blue all round, a red block and a green line inside.
    std::string file = dir + "/sprite.bmp";
    ASSERT_TRUE(pf::RunConvert(
        "-size 40x20 xc:'rgb(0,0,255)' -fill 'rgb(255,0,0)' -draw 'rectangle 5,4 14,15'"
        " -fill 'rgb(0,255,0)' -draw 'rectangle 20,0 22,19' -type truecolor BMP3:'" +
        file + "'"));

    ASSERT_TRUE(plat::HasDisplay());
    auto screen = std::make_unique<KScreen>();
    ASSERT_TRUE(screen->CreateGameWindow(800, 600, 16, true, "Tazzlewick"));
    KGraphic sprite;
    sprite.LoadPicture(file.c_str(), 0x001F, 0x001F);
    ASSERT_TRUE(sprite.HasSurface());

    int originX = 0;
    int originY = 0;
    std::vector<uint32_t> shown;
    bool matched = false;
    std::string mismatch;
    for (int attempt = 0; attempt < 30 && !matched; ++attempt) {
        uint16_t* back = KGraphic::GetBackBuffer()->GetSurfacePixels();
        for (int i = 0; i < 800 * 600; ++i) back[i] = 0xFFFF;  // white
        sprite.BlitTransparent(0, 0, 40, 20, 300, 200);
        sprite.Blit(0, 0, 40, 20, 0, 0);  // opaque: the blue shows
        screen->Flip();
        plat::SleepMs(100);
        ASSERT_TRUE(plat::sdl::ClientOriginOnDesktop(&originX, &originY));
        shown = ReadScreen(server.Display(), dir);
        if (shown.size() != static_cast<size_t>(kDesktopW) * kDesktopH) continue;
        auto at = [&](int x, int y) {
            return shown[static_cast<size_t>(originY + y) * kDesktopW + originX + x];
        };
        struct Probe {
            int x, y;
            uint32_t rgb;
        };
        const Probe probes[] = {
            {300, 200, 0xFFFFFF},                        // blue corner: transparent
            {305, 204, 0xFF0000},                        // red block
            {314, 215, 0xFF0000}, {315, 215, 0xFFFFFF},  // right of the block: transparent
            {321, 210, 0x00FF00},                        // green line
            {339, 219, 0xFFFFFF}, {340, 220, 0xFFFFFF},  // outside the picture
            {0, 0, 0x0000FF},                            // the opaque copy keeps its blue
            {6, 5, 0xFF0000},     {799, 599, 0xFFFFFF},
        };
        matched = true;
        for (const Probe& p : probes) {
            if (!Near(at(p.x, p.y), p.rgb)) {
                matched = false;
                char text[96];
                std::snprintf(text, sizeof(text), "at %d,%d: %06x, expected %06x", p.x, p.y,
                              at(p.x, p.y), p.rgb);
                mismatch = text;
                break;
            }
        }
    }
    EXPECT_TRUE(matched) << mismatch << " (client origin " << originX << "," << originY << ")";

    // The cursor set through the engine is where the X server puts it.
    KControls::SetMousePosition(123, 45);
    EXPECT_EQ(KControls::GetMouseX(), 123);
    EXPECT_EQ(KControls::GetMouseY(), 45);
    EXPECT_FALSE(KControls::IsMouseButtonDown());
    EXPECT_FALSE(KControls::IsKeyDown(K_SPACE));
    EXPECT_FALSE(screen->IsQuitRequested());
    screen.reset();
    alarm(0);
}

}  // namespace
