// A recording of any bytes, read three ways: as a file (refused with a reason, or read
// whole: its frames add up to its count and it encodes back to the very bytes), as the
// same file sealed with a right checksum (so that the fields behind it are reached), and
// as a bare stream of input frames.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "game/screens/recordedinput.h"
#include "game/screens/recordingfile.h"

namespace {

void ReadAsFile(std::span<const uint8_t> bytes) {
    Recording recording;
    std::string reason;
    if (!ParseRecording(bytes, &recording, &reason)) {
        if (reason.empty()) std::abort();
        return;
    }
    RecordedInputReader reader(recording.input);
    RecordedInput input;
    uint32_t frames = 0;
    while (frames <= recording.result.inputFrames && reader.Next(&input)) ++frames;
    if (reader.Damaged() || !reader.AtEnd() || frames != recording.result.inputFrames) {
        std::abort();
    }
    const std::vector<uint8_t> again = EncodeRecording(recording);
    if (again.size() != bytes.size() ||
        std::memcmp(again.data(), bytes.data(), bytes.size()) != 0) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    ReadAsFile(bytes);
    if (size >= 4) {
        std::vector<uint8_t> sealed(data, data + size);
        const uint32_t checksum = RecordingChecksum(bytes.first(size - 4));
        std::memcpy(sealed.data() + size - 4, &checksum, 4);
        ReadAsFile(sealed);
    }
    uint32_t frames = 0;
    if (CountRecordedFrames(bytes, kMaxRecordedFrames, &frames)) {
        RecordedInputReader reader(bytes);
        RecordedInput input;
        uint32_t read = 0;
        while (read <= frames && reader.Next(&input)) ++read;
        if (read != frames || reader.Damaged()) std::abort();
    }
    return 0;
}
