// Pulls the headless mixer like a sound card and, after each chunk, waits until the music
// thread has answered every notification raised so far (each answer is one write), so a
// streamed track comes out the same on every run.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/headless/headless_audio.h"

namespace soundtest {

class StreamDriver {
  public:
    StreamDriver() {
        base_ = plat::headless::AudioNotificationCount();
        plat::headless::TakeAudioWrites();
    }

    // Pulls frames in chunks of chunk frames; false when the thread did not answer in time.
    bool Pull(size_t frames, size_t chunk = 256) {
        std::vector<int16_t> buffer(chunk * 2);
        for (size_t done = 0; done < frames; done += chunk) {
            plat::headless::MixAudio(buffer.data(), chunk);
            output.insert(output.end(), buffer.begin(), buffer.end());
            if (!Settle()) return false;
        }
        return true;
    }

    // Waits until there are at least as many writes as notifications.
    bool Settle() {
        const uint64_t wanted = plat::headless::AudioNotificationCount() - base_;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            for (const auto& w : plat::headless::TakeAudioWrites()) writes.push_back(w);
            if (writes.size() >= wanted) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::vector<int16_t> output;  // interleaved stereo, everything pulled so far
    std::vector<plat::headless::AudioWrite> writes;

  private:
    uint64_t base_ = 0;
};

}  // namespace soundtest
