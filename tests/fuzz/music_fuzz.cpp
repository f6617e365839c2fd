// A music track of any bytes: OpenMusic, then PlayMusic with the stream thread refilling
// the buffer while the headless mixer pulls it, across several halves and a loop point.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "engine/audio/ksample.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "tests/fuzz/memoryfile.h"

namespace {

namespace hl = plat::headless;

// Waits until the stream thread has answered every notification so far; a thread
// that never answers is a hang, reported as one.
void Settle(uint64_t base, uint64_t* writes) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        *writes += hl::TakeAudioWrites().size();
        if (*writes >= hl::AudioNotificationCount() - base) return;
        if (std::chrono::steady_clock::now() > deadline) std::abort();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::MemoryFile file = [] {
        hl::RecordAudio(true);
        return fuzz::MemoryFile(fuzz::ScratchFolder(), "track.ogg");
    }();
    file.Fill(data, size);
    {
        KSample music;
        if (music.OpenMusic(file.Path())) {
            const uint64_t base = hl::AudioNotificationCount();
            hl::TakeAudioWrites();
            uint64_t writes = 0;
            music.PlayMusic(size % 2 == 0);
            int16_t mixed[2 * 1024];
            // Six halves of the stream buffer: every refill path runs at least once.
            for (int chunk = 0; chunk < 24; ++chunk) {
                hl::MixAudio(mixed, 1024);
                Settle(base, &writes);
            }
        }
    }
    hl::TakeAudioStarts();
    hl::ClearMessages();
    return 0;
}
