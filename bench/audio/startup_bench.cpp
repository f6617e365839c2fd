// The sound half of the game's start-up on the SDL backend, with whatever sound device the
// machine has (SDL's default driver, unless SDL_AUDIODRIVER says otherwise): the 34
// effects loaded as the game loads them, then the menu's track and a level's track
// started as its screens start them. Run it from the build folder, beside the data.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/ksystem.h"
#include "game/sound/music.h"
#include "game/sound/soundcues.h"
#include "platform/audio.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
    InitAppDirectory();
    if (!std::filesystem::exists(ResolveAppPath("data/audio/level1.ogg"))) {
        std::fprintf(stderr, "no data/audio beside the program: build the game's data first\n");
        return 1;
    }
    const Clock::time_point start = Clock::now();
    LoadGameSounds();
    const double effects = MillisecondsSince(start);
    const Clock::time_point menu = Clock::now();
    PlayMusicFile(ResolveAppPath("data/audio/monkey2.ogg"));
    const double menuTrack = MillisecondsSince(menu);
    const Clock::time_point level = Clock::now();
    PlayMusicFile(ResolveAppPath("data/audio/level1.ogg"));
    const double levelTrack = MillisecondsSince(level);
    std::printf("sound device: %s\n", plat::IsAudioDeviceOpen() ? "open" : "none (silent)");
    std::printf("figure: sound_startup_effects = %.1f ms\n", effects);
    std::printf("figure: sound_startup_menu_track = %.1f ms\n", menuTrack);
    std::printf("figure: sound_startup_level_track = %.1f ms\n", levelTrack);
    StopMusicFile();
    FreeGameSounds();
    return 0;
}
