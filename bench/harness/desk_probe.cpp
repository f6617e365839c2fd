/*
 * Frame times go from NoteFrame into two lists of equal length while recording is on, until
 * TakeFrameTimes hands both over. The picture tests work on samples alone, so they serve every
 * kind of desktop.
 */
#include "bench/harness/desk_probe.h"

#include <time.h>

#include <algorithm>
#include <cstdlib>

namespace desk {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

uint64_t Probe::Signature(const Placed& w) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (uint32_t p : Sample(w)) h = (h ^ p) * 1099511628211ull;
    return h;
}

void Probe::RecordFrames(bool on) {
    recording_ = on;
    if (on) recordingSince_ = NowMs();
}

void Probe::NoteFrame(double serverMs, double askedMs) {
    // The default askedMs of -1 skips the comparison with the recording's start.
    if (!recording_ || (askedMs >= 0.0 && askedMs < recordingSince_)) return;
    server_.push_back(serverMs);
    client_.push_back(NowMs());
}

void Probe::TakeFrameTimes(std::vector<double>* server, std::vector<double>* client) {
    *server = std::move(server_);
    *client = std::move(client_);
    // A moved-from vector's contents are unspecified, so clear makes the next batch start empty.
    server_.clear();
    client_.clear();
}

bool ShowsContent(const std::vector<uint32_t>& sample) {
    const auto lit = std::count_if(sample.begin(), sample.end(), [](uint32_t p) { return p != 0; });
    // Of 100 pixels, 2 lit give 100 > 100, false; 3 pass.
    return static_cast<size_t>(lit) * 50 > sample.size();
}

double Difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // Two empty samples also count as wholly different, which avoids dividing by zero.
    if (a.size() != b.size() || a.empty()) return 1.0;
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        for (int shift = 0; shift <= 16; shift += 8) {
            const int ca = static_cast<int>((a[i] >> shift) & 0xFF);
            const int cb = static_cast<int>((b[i] >> shift) & 0xFF);
            if (std::abs(ca - cb) > 25) {
                ++differ;
                // One differing channel is enough; a pixel counts once.
                break;
            }
        }
    }
    return static_cast<double>(differ) / static_cast<double>(a.size());
}

}  // namespace desk
