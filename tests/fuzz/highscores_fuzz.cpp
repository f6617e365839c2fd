// "highscores.raw" of any bytes: the table read over the defaults keeps nine entries
// with names that end within their field, and takes a new score as usual.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/screens/highscoretable.h"
#include "platform/headless/headless.h"
#include "tests/fuzz/memoryfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::MemoryFile file = [] {
        plat::headless::SetExecutableDirectory(fuzz::ScratchFolder() + "/scores");
        return fuzz::MemoryFile(fuzz::ScratchFolder() + "/scores", "highscores.raw");
    }();
    file.Fill(data, size);
    ResetHighScores();
    highScoreTable.LoadFile(9);
    if (highScoreTable.Count() != 9) std::abort();
    for (int32_t i = 0; i < 9; ++i) {
        const HighScoreEntry* entry = highScoreTable.GetEntry(i);
        if (entry == nullptr || std::memchr(entry->name, '\0', sizeof entry->name) == nullptr) {
            std::abort();
        }
    }
    const int32_t at = highScoreTable.Insert("ABC", 5000);
    if (at >= 0) highScoreTable.SetName(at, "XYZ");
    return 0;
}
