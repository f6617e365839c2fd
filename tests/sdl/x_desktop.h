// A private X desktop for tests of the real SDL backend: an Xvfb server on a display
// number it picks itself, xdotool to act as the player, and the screen read back with
// ImageMagick's import.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace x_desktop {

inline bool Installed(const char* program) {
    return access(program, X_OK) == 0;
}

// An Xvfb server of the test's own; several tests may run side by side, each with its
// own display.
class PrivateXServer {
  public:
    PrivateXServer() = default;
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Display numbers are taken from the process id rather than left to the server:
    // a server that picks the lowest free number can be handed one whose previous
    // server, ending at that moment, still removes the socket of that name.
    // options go to the server after the test's own (such as "-extension MIT-SHM").
    bool Start(int width, int height, const std::vector<std::string>& options = {}) {
        const int base = 200 + static_cast<int>(getpid() % 10000) * 3;
        for (int number = base; number < base + 3; ++number) {
            if (StartOn(number, width, height, options)) return true;
        }
        return false;
    }
    bool StartOn(int number, int width, int height, const std::vector<std::string>& options = {}) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const std::string name = ":" + std::to_string(number);
        // Without -noreset the server starts afresh whenever its last client leaves, and a
        // client connecting meanwhile is refused: the game, opening its display right
        // after xdotool or a probe closed theirs, would find none.
        std::vector<const char*> args = {"Xvfb", name.c_str(),   "-displayfd", "3",   "-screen",
                                         "0",    screen.c_str(), "-nolisten",  "tcp", "-noreset"};
        for (const std::string& option : options) args.push_back(option.c_str());
        args.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            // The server goes when the test goes, however the test ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            dup2(fds[1], 3);
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execv("/usr/bin/Xvfb", const_cast<char* const*>(args.data()));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return false;
        }
        // Xvfb writes the display number once it accepts connections; a server that
        // cannot take the number ends without writing it.
        std::string written;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') written += c;
        close(fds[0]);
        if (written.empty()) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return false;
        }
        display_ = ":" + written;
        // Ready means a client can connect; a loaded machine gets time, a server that
        // never takes one fails the start here rather than the game later.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!TakesConnections()) {
            if (std::chrono::steady_clock::now() > end || waitpid(pid_, nullptr, WNOHANG) != 0) {
                kill(pid_, SIGTERM);
                waitpid(pid_, nullptr, 0);
                pid_ = -1;
                std::fprintf(stderr, "the X server on %s takes no connection\n", display_.c_str());
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    // True while a client can connect to the server, on either of the sockets a client
    // library tries: the abstract one, then the file in /tmp/.X11-unix. Servers that
    // create that folder side by side can lose the race and listen on the abstract
    // socket alone; clients still reach them there.
    bool TakesConnections() const {
        if (display_.size() < 2) return false;
        const std::string path = "/tmp/.X11-unix/X" + display_.substr(1);
        for (const bool abstract : {true, false}) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const size_t offset = abstract ? 1 : 0;
            if (offset + path.size() >= sizeof address.sun_path) return false;
            std::memcpy(address.sun_path + offset, path.c_str(), path.size() + 1);
            const socklen_t length =
                abstract ? static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size())
                         : static_cast<socklen_t>(sizeof address);
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0) return false;
            const bool reached = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
            close(fd);
            if (reached) return true;
        }
        return false;
    }
    // Stops the server process (SIGSTOP) or lets it go on (SIGCONT), as a wedged
    // server stops answering.
    bool Signal(int signal) { return pid_ > 0 && kill(pid_, signal) == 0; }
    // True while the server process runs.
    bool Running() {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
        return pid_ > 0;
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

// Runs a shell command and returns what it printed; status gets its exit status.
inline std::string Capture(const std::string& command, int* status = nullptr) {
    std::string out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        if (status != nullptr) *status = -1;
        return out;
    }
    char chunk[256];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, n);
    const int raw = pclose(pipe);
    if (status != nullptr) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// xdotool on the given display; its output (window ids, geometry) is returned.
inline std::string Xdotool(const std::string& display, const std::string& args,
                           int* status = nullptr) {
    // A wedged display must fail the step, not hang the test.
    return Capture("DISPLAY=" + display + " timeout 20 /usr/bin/xdotool " + args + " 2>/dev/null",
                   status);
}

// The first window whose name matches the pattern (an xdotool regular expression);
// empty when there is none yet.
inline std::string FindWindow(const std::string& display, const std::string& pattern) {
    std::string ids = Xdotool(display, "search --name '" + pattern + "'");
    const size_t end = ids.find('\n');
    return end == std::string::npos ? ids : ids.substr(0, end);
}

struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Where a window lies on the desktop. There is no window manager, so the position is
// that of its client area.
inline bool WindowGeometry(const std::string& display, const std::string& window, Geometry* g) {
    const std::string shell = Xdotool(display, "getwindowgeometry --shell " + window);
    auto value = [&](const char* key, int* out) {
        const std::string tag = std::string("\n") + key + "=";
        const size_t at = ("\n" + shell).find(tag);
        if (at == std::string::npos) return false;
        *out = std::atoi(shell.c_str() + at + tag.size() - 1);
        return true;
    };
    return value("X", &g->x) && value("Y", &g->y) && value("WIDTH", &g->width) &&
           value("HEIGHT", &g->height);
}

// Puts the pointer at a desktop position, as a plain move of the mouse would: no
// button, nothing else to make the game look.
inline bool MovePointer(const std::string& display, int x, int y) {
    int status = -1;
    Xdotool(display, "mousemove " + std::to_string(x) + " " + std::to_string(y), &status);
    return status == 0;
}

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

// A picture as the game's 16-bit 5-6-5 pixels, rows top-down.
struct Picture565 {
    int width = 0;
    int height = 0;
    std::vector<uint16_t> pixels;
    uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The top bits of each 8-bit channel: what the game's 5-6-5 frame held there.
inline uint16_t To565(const unsigned char* rgb) {
    return static_cast<uint16_t>(((rgb[0] >> 3) << 11) | ((rgb[1] >> 2) << 5) | (rgb[2] >> 3));
}

// The part (g) of the X server's screen, as 5-6-5 pixels; empty when it cannot be read.
inline Picture565 ReadScreen(const std::string& display, const Geometry& g,
                             const std::string& scratch) {
    Picture565 picture;
    std::remove(scratch.c_str());
    const std::string command = "/usr/bin/import -display " + display +
                                " -window root -depth 8 rgb:'" + scratch + "' 2>/dev/null";
    int status = -1;
    Capture(command, &status);
    if (status != 0) return picture;
    const std::vector<unsigned char> bytes = ReadBytes(scratch);
    // The screen's width follows from the size of the dump and the known height.
    const std::string size = Capture("DISPLAY=" + display + " /usr/bin/xdotool getdisplaygeometry");
    int screenW = 0;
    int screenH = 0;
    if (std::sscanf(size.c_str(), "%d %d", &screenW, &screenH) != 2) return picture;
    if (bytes.size() != static_cast<size_t>(screenW) * screenH * 3) return picture;
    if (g.x < 0 || g.y < 0 || g.x + g.width > screenW || g.y + g.height > screenH) return picture;
    picture.width = g.width;
    picture.height = g.height;
    picture.pixels.resize(static_cast<size_t>(g.width) * g.height);
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            const size_t at = (static_cast<size_t>(g.y + y) * screenW + (g.x + x)) * 3;
            picture.pixels[static_cast<size_t>(y) * g.width + x] = To565(&bytes[at]);
        }
    }
    return picture;
}

// A picture file (PNG, BMP, ...) read through ImageMagick as 5-6-5 pixels.
inline Picture565 ReadPictureFile(const std::string& path) {
    Picture565 picture;
    const std::string command = "/usr/bin/convert '" + path + "' -depth 8 ppm:- 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return picture;
    char magic[3] = {};
    int w = 0;
    int h = 0;
    int maxValue = 0;
    const bool header = std::fscanf(pipe, "%2s %d %d %d", magic, &w, &h, &maxValue) == 4 &&
                        std::string(magic) == "P6" && maxValue == 255;
    std::fgetc(pipe);  // the one white-space byte after the header
    std::vector<unsigned char> rgb(header ? static_cast<size_t>(w) * h * 3 : 0);
    const bool body = header && std::fread(rgb.data(), 1, rgb.size(), pipe) == rgb.size();
    pclose(pipe);
    if (!body) return picture;
    picture.width = w;
    picture.height = h;
    picture.pixels.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = To565(&rgb[i * 3]);
    return picture;
}

// Pixels that differ in the rectangle (x, y, w, h) of two pictures of the same size;
// -1 when the sizes differ or the rectangle does not fit.
inline long Differences(const Picture565& a, const Picture565& b, int x, int y, int w, int h) {
    if (a.width != b.width || a.height != b.height) return -1;
    if (x < 0 || y < 0 || x + w > a.width || y + h > a.height) return -1;
    long count = 0;
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            if (a.At(i, j) != b.At(i, j)) ++count;
        }
    }
    return count;
}

inline long Differences(const Picture565& a, const Picture565& b) {
    return Differences(a, b, 0, 0, a.width, a.height);
}

}  // namespace x_desktop
