// tazzle-datagen OUT_DIR LEVEL_SOURCE_DIR: writes the game's whole data tree.
// The output is the same bytes on every run.
#include <cstdio>
#include <filesystem>
#include <future>

#include "tools/datagen/modules.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR LEVEL_SOURCE_DIR\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    const std::string levels = argv[2];
    std::filesystem::create_directories(out);

    // The parts write disjoint files, so they run side by side; the help page
    // reads the pictures and waits for them.
    auto music = std::async(std::launch::async, [&] { return GenerateMusic(out); });
    auto sounds = std::async(std::launch::async, [&] { return GenerateSoundEffects(out); });
    auto maps = std::async(std::launch::async, [&] { return GenerateLevels(out, levels); });
    bool ok = GeneratePictures(out);
    ok = ok && GenerateHelp(out);
    ok = sounds.get() && ok;
    ok = maps.get() && ok;
    ok = music.get() && ok;
    return ok ? 0 : 1;
}
