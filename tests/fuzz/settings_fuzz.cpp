// KSettingsFile on a settings file of any bytes, asked what the game asks.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/ksettingsfile.h"
#include "tests/fuzz/memoryfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made on the first input and refilled for every later one.
    static fuzz::MemoryFile file(fuzz::ScratchFolder(), "tazzle.ini");
    file.Fill(data, size);
    KSettingsFile settings;
    settings.Load(file.Path());
    settings.GetInt("DATA", "levelcount");
    const char* keys[] = {"L1", "L2", "L10", "L40", "levelcount", ""};
    for (const char* key : keys) {
        for (int32_t room : {2, 16, 260}) {
            char value[260];
            // A value reported as found must fit with its terminating zero: for room 2 a length of
            // 1 passes, while a length of 2 aborts, which the fuzzer records as a crash.
            if (settings.GetString("LEVELS", key, value, room) &&
                std::strlen(value) >= static_cast<size_t>(room)) {
                std::abort();
            }
        }
        settings.GetInt("LEVELS", key);
    }
    return 0;
}
