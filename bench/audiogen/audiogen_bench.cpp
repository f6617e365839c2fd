// Times the sound effects and the music of the data generator, one after the other,
// into a scratch folder, and prints wall-clock and processor seconds for each.
// The music renders on several threads, so its processor time is the figure that
// tells how it will fare on a two-core machine.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "tools/datagen/modules.h"

namespace {

bool Timed(const char* what, const std::function<bool()>& run) {
    const auto wall0 = std::chrono::steady_clock::now();
    const std::clock_t cpu0 = std::clock();
    const bool ok = run();
    const double cpu = double(std::clock() - cpu0) / CLOCKS_PER_SEC;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    std::printf("%-14s %s  wall %6.2f s  processor %6.2f s\n", what, ok ? "ok    " : "FAILED", wall,
                cpu);
    return ok;
}

}  // namespace

int main() {
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / "tazzle-audiogen-bench";
    std::filesystem::remove_all(out);
    const std::string dir = out.string();
    bool ok = Timed("sound effects", [&] { return GenerateSoundEffects(dir); });
    ok = Timed("music", [&] { return GenerateMusic(dir); }) && ok;
    uintmax_t bytes = 0;
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(out / "data" / "audio")) {
        bytes += e.file_size();
        ++files;
    }
    std::printf("%d files, %.1f MB\n", files, double(bytes) / 1e6);
    std::filesystem::remove_all(out);
    return ok ? 0 : 1;
}
