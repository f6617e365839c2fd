// The four preference files, each holding the same bytes of any kind: what the game
// takes from them stays within its ranges.
#include <cstdint>
#include <cstdlib>

#include "game/level/levelprogress.h"
#include "game/shell/preferences.h"
#include "game/sound/volumes.h"
#include "platform/headless/headless.h"
#include "tests/fuzz/memoryfile.h"

namespace {

struct Files {
    Files()
        : volumes(fuzz::ScratchFolder(), "prefvol.raw"),
          progress(fuzz::ScratchFolder(), "al.raw"),
          windowed(fuzz::ScratchFolder() + "/data", "fullscreen.stt"),
          gamepad(fuzz::ScratchFolder() + "/data", "gamepad.stt") {
        plat::headless::SetExecutableDirectory(fuzz::ScratchFolder());
    }
    fuzz::MemoryFile volumes, progress, windowed, gamepad;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Files files;
    for (fuzz::MemoryFile* file :
         {&files.volumes, &files.progress, &files.windowed, &files.gamepad}) {
        file->Fill(data, size);
    }
    LoadVolumes();
    LoadUnlockedLevel();
    LoadStartupChoices();
    if (musicVolume < 0 || musicVolume > 9 || effectsVolume < 0 || effectsVolume > 9 ||
        unlockedLevel < 1) {
        std::abort();
    }
    return 0;
}
