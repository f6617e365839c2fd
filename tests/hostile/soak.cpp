// tazzle-soak [--data DIR] [--frames N] [--check]
// The attract show (demonstration, high-score table, menu, in turn) for N presented
// frames on the headless backend, with nobody at the controls. Every wall-clock minute
// it prints the frames per second and the memory held; at the end the growth of the
// heap between the first and the second half of the run. With --check a growth of more
// than 1 MiB fails the run (status 1): memory that a session keeps taking is a leak,
// whether or not anything frees it at exit.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "game/shell/startup.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_dialog.h"
#include "tests/hostile/session.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of bytes allocated and not yet freed (GCC ships the
// runtime without its interface headers).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

namespace fs = std::filesystem;
namespace hl = plat::headless;
using Clock = std::chrono::steady_clock;

constexpr int kSkipped = 77;  // ctest's SKIP_RETURN_CODE
constexpr uint64_t kWarmUpFrames = 2000;
constexpr long long kGrowthLimitBytes = 1 << 20;

// Bytes the program has allocated and not freed; under ASan its allocator's own count,
// which leaves out the quarantine of freed blocks.
long long HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
#endif
}

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int Usage() {
    std::fputs("usage: tazzle-soak [--data DIR] [--frames N] [--check]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path data = hostile::DataDir();
    uint64_t frames = 500000;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data" && i + 1 < argc) {
            data = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            frames = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--check") {
            check = true;
        } else {
            return Usage();
        }
    }
    if (data.empty() || !fs::exists(data / "tazzle.ini")) {
        std::fputs("tazzle-soak: no generated data tree (--data, or TAZZLE_DATA_DIR)\n", stderr);
        return kSkipped;
    }
    if (frames < 2 * kWarmUpFrames) {
        std::fprintf(stderr, "tazzle-soak: at least %llu frames\n",
                     static_cast<unsigned long long>(2 * kWarmUpFrames));
        return 2;
    }

    const fs::path program =
        fs::temp_directory_path() / ("tazzle-soak-" + std::to_string(getpid()));
    fs::remove_all(program);
    hostile::LinkProgramDir(fs::canonical(data), program);

    hl::Reset();
    hl::ResetDialog();
    hl::SetExecutableDirectory(program.string());
    hl::SetIdleLimit(0);  // nobody plays: the attract show runs until the last frame
    hl::SetMessageCallback([](const hl::MessageRecord& box) {
        std::printf("message: %s | %s\n", box.caption.c_str(), box.text.c_str());
    });

    // The lowest heap of each half after the warm-up: both halves pass through the
    // menu, where the fewest pictures are loaded.
    const uint64_t middle = kWarmUpFrames + (frames - kWarmUpFrames) / 2;
    long long lowest[2] = {std::numeric_limits<long long>::max(),
                           std::numeric_limits<long long>::max()};
    const Clock::time_point start = Clock::now();
    Clock::time_point lastReport = start;
    uint64_t lastFrames = 0;
    int minute = 0;
    hl::SetFrameCallback([&](uint64_t frame, uint32_t ms) {
        if (frame >= kWarmUpFrames) {
            long long& low = lowest[frame < middle ? 0 : 1];
            low = std::min(low, HeapInUse());
        }
        const Clock::time_point now = Clock::now();
        if (now - lastReport >= std::chrono::minutes(1)) {
            const double seconds = std::chrono::duration<double>(now - lastReport).count();
            std::printf("minute %d: frame %llu, %.0f frames/s, resident %ld KB, heap %lld KB\n",
                        ++minute, static_cast<unsigned long long>(frame),
                        static_cast<double>(frame - lastFrames) / seconds, ResidentKb(),
                        HeapInUse() / 1024);
            std::fflush(stdout);
            lastReport = now;
            lastFrames = frame;
        }
        if (frame == frames) hl::AddClose(ms);
    });

    const int code = TazzleMain();
    hl::SetFrameCallback(nullptr);
    std::error_code ec;
    fs::remove_all(program, ec);

    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long long growth = lowest[1] - lowest[0];
    std::printf("frames: %llu in %.0f s (%.0f frames/s), resident %ld KB\n",
                static_cast<unsigned long long>(hl::FrameCount()), seconds,
                static_cast<double>(hl::FrameCount()) / seconds, ResidentKb());
    std::printf("heap growth from the first half to the second: %lld KB\n", growth / 1024);
    if (code != 0) return code;
    if (hl::FrameCount() < frames) {
        std::fputs("tazzle-soak: the program ended before the last frame\n", stderr);
        return 1;
    }
    if (check && growth > kGrowthLimitBytes) {
        std::fputs("tazzle-soak: the heap grows\n", stderr);
        return 1;
    }
    return 0;
}
