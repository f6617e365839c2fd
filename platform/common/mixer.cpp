// The software mixer: a table of PCM buffers, each with its own play position, volume
// and notification offsets, summed into the device's 44100 Hz stereo stream.
#include "platform/common/mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

namespace plat {
namespace {

// Positions are frames in 32.32 fixed point, so that any rate steps exactly enough.
constexpr int kFractionBits = 32;
// The low 32 bits of a position are its fraction, which the mask kOneFrame - 1 extracts.
constexpr uint64_t kOneFrame = uint64_t{1} << kFractionBits;
// Keeps the test records from growing without bound when nobody takes them.
constexpr size_t kMaxRecords = 1 << 16;
// Sample rates a buffer may have (the range DirectSound accepted, too).
constexpr uint32_t kMinRate = 100;
constexpr uint32_t kMaxRate = 200000;
// Even at one byte per frame this is 2^28 frames, so the end position, shifted by 32 bits, still
// fits in 64 bits.
constexpr uint32_t kMaxBufferSize = 256u << 20;

// One sound and its playback state. Everything here is used under State::lock, except the staging
// bytes, which the caller fills between LockSoundBuffer and UnlockSoundBuffer.
struct Buffer {
    SoundBuffer id = 0;
    PcmFormat format;
    std::vector<uint8_t> data;
    uint32_t frames = 0;

    // Writes go to a staging copy so that the mixer never reads bytes being written.
    std::vector<uint8_t> staging;
    uint32_t lockOffset = 0;
    bool locked = false;

    bool playing = false;
    bool looping = false;
    uint64_t position = 0;
    // Added to position for each output frame; a 22050 Hz buffer advances by 2^31, half a frame,
    // at a time.
    uint64_t step = 0;
    // The clamped value as set, kept for the records and Inspect; mixing uses only gain, the
    // linear factor derived from it.
    int32_t volume = 0;
    float gain = 1.0f;

    // Offsets converted to frames, in the caller's order, because the index in this list is what
    // notify receives.
    std::vector<uint32_t> notifyFrames;
    SoundNotifyFn notify = nullptr;
    void* context = nullptr;
    // The frame Notify last handled, the starting point for finding what has been passed since.
    uint32_t lastFrame = 0;
    bool freshStart = true;  // the frame at the start position has not been reached yet
};

struct State {
    std::mutex lock;
    bool deviceOpen = false;
    SoundBuffer nextId = 1;
    std::vector<std::unique_ptr<Buffer>> buffers;
    bool recording = false;
    std::vector<mixer::StartRecord> starts;
    std::vector<mixer::WriteRecord> writes;
    // Atomic because NotificationCount reads it without taking the lock.
    std::atomic<uint64_t> notifications{0};
    // Kept between Mix calls so that its memory is reused.
    std::vector<float> accumulator;
};

// Never destroyed: the audio thread and a music thread may still run while the process
// exits, and must not meet a destroyed mutex.
State& S() {
    static State* state = new State();
    return *state;
}

// The caller must hold the lock and may use the result only while holding it, since a release on
// another thread destroys the buffer.
Buffer* Find(State& s, SoundBuffer id) {
    if (id == 0) return nullptr;
    for (auto& b : s.buffers) {
        if (b->id == id) return b.get();
    }
    return nullptr;
}

// The blockAlign check also guarantees a non-zero divisor for the byte-to-frame conversions and
// the frame size SampleAt relies on.
bool FormatPlayable(const PcmFormat& f) {
    if (f.formatTag != 1) return false;
    if (f.channels != 1 && f.channels != 2) return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
    return f.samplesPerSecond >= kMinRate && f.samplesPerSecond <= kMaxRate;
}

// Converts decibels to an amplitude factor: -2000 is -20 dB and gives 0.1. The lowest setting
// would still give 0.00001, so it is forced to true silence.
float GainOf(int32_t hundredthsDb) {
    if (hundredthsDb <= -10000) return 0.0f;
    return std::pow(10.0f, static_cast<float>(hundredthsDb) / 2000.0f);
}

// Brings both sample sizes to the 16-bit range: an 8-bit 0 becomes -32768, 128 becomes 0 and 255
// becomes 32512. The frame must be below b.frames; nothing is checked here.
float SampleAt(const Buffer& b, uint32_t frame, int channel) {
    const uint8_t* p = b.data.data() + size_t{frame} * b.format.blockAlign;
    if (b.format.bitsPerSample == 8) {
        return (static_cast<float>(p[channel]) - 128.0f) * 256.0f;
    }
    const uint8_t* q = p + channel * 2;
    return static_cast<float>(static_cast<int16_t>(static_cast<uint16_t>(q[0] | (q[1] << 8))));
}

// Fires the notifications of the frames passed on the way from lastFrame to frame.
void Notify(State& s, Buffer& b, uint32_t frame) {
    // A buffer slower than the device stays on one frame for several output frames, which must not
    // fire its notification again.
    if (!b.freshStart && frame == b.lastFrame) return;
    for (size_t i = 0; i < b.notifyFrames.size(); ++i) {
        uint32_t o = b.notifyFrames[i];
        bool hit;
        if (b.freshStart) {
            // Nothing has been passed yet after a start or a seek, so only an offset exactly on
            // this frame counts.
            hit = o == frame;
        } else if (frame > b.lastFrame) {
            hit = o > b.lastFrame && o <= frame;
        } else {
            // Playback wrapped round: going from frame 90 to 5 fires offsets above 90 and those
            // from 0 to 5.
            hit = o > b.lastFrame || o <= frame;
        }
        if (hit) {
            s.notifications.fetch_add(1, std::memory_order_relaxed);
            // Runs with the mixer's lock held; std::mutex is not recursive, so a callback that
            // takes it again would deadlock.
            b.notify(b.context, static_cast<int>(i));
        }
    }
    b.lastFrame = frame;
    b.freshStart = false;
}

// Adds up to frames output frames of this buffer to acc, interpolating between neighbouring source
// frames; what other buffers have already added stays.
void MixBuffer(State& s, Buffer& b, float* acc, size_t frames) {
    const uint64_t end = uint64_t{b.frames} << kFractionBits;
    // A mono buffer has no channel 1, so its single channel feeds both sides.
    const int right = b.format.channels == 2 ? 1 : 0;
    for (size_t i = 0; i < frames; ++i) {
        // The end is noticed only when another output frame is wanted, so a sound that finishes
        // exactly with a block counts as playing until the next Mix.
        if (b.position >= end) {
            if (!b.looping) {
                b.playing = false;
                // Rewinds, so that the next PlaySoundBuffer starts from the beginning.
                b.position = 0;
                return;
            }
            // The remainder keeps the overshoot and its fraction, so the loop does not drift; it
            // also copes with a step longer than the whole buffer.
            b.position %= end;
        }
        const uint32_t frame = static_cast<uint32_t>(b.position >> kFractionBits);
        if (b.notify != nullptr) Notify(s, b, frame);
        const float t =
            static_cast<float>(b.position & (kOneFrame - 1)) / static_cast<float>(kOneFrame);
        uint32_t next = frame + 1;
        // The last frame blends into the first when looping, and otherwise into itself, which
        // avoids reading past the data.
        if (next >= b.frames) next = b.looping ? 0 : frame;
        const float l0 = SampleAt(b, frame, 0);
        const float r0 = SampleAt(b, frame, right);
        const float l = l0 + (SampleAt(b, next, 0) - l0) * t;
        const float r = r0 + (SampleAt(b, next, right) - r0) * t;
        acc[2 * i] += l * b.gain;
        acc[2 * i + 1] += r * b.gain;
        b.position += b.step;
    }
}

void ReleaseAllLocked(State& s) {
    s.buffers.clear();
}

}  // namespace

// ---- platform/audio.h: the buffer operations (the backends add open and close) ----

SoundBuffer CreateSoundBuffer(const PcmFormat& format, uint32_t size) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.deviceOpen || !FormatPlayable(format)) return 0;
    // Requiring one whole frame keeps frames at 1 or more, which the modulo in MixBuffer and the
    // frames - 1 in SetSoundBufferPosition depend on.
    if (size < format.blockAlign || size > kMaxBufferSize) return 0;
    auto b = std::make_unique<Buffer>();
    b->id = s.nextId++;
    // Skips 0 when the counter wraps, as 0 means no buffer.
    if (s.nextId == 0) s.nextId = 1;
    b->format = format;
    // Silence is the midpoint 0x80 for unsigned 8-bit samples, and zero for signed 16-bit ones.
    b->data.assign(size, format.bitsPerSample == 8 ? 0x80 : 0x00);
    // Rounds down, so bytes after the last whole frame are stored but not played.
    b->frames = size / format.blockAlign;
    b->step = (uint64_t{format.samplesPerSecond} << kFractionBits) / mixer::kDeviceRate;
    SoundBuffer id = b->id;
    s.buffers.push_back(std::move(b));
    return id;
}

void ReleaseSoundBuffer(SoundBuffer buffer) {
    State& s = S();
    // Waits for a running Mix to finish, so a buffer is not destroyed while it is being mixed.
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = std::find_if(s.buffers.begin(), s.buffers.end(),
                           [buffer](const auto& b) { return b->id == buffer; });
    if (it != s.buffers.end()) s.buffers.erase(it);
}

uint8_t* LockSoundBuffer(SoundBuffer buffer, uint32_t offset, uint32_t size) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    Buffer* b = Find(s, buffer);
    if (b == nullptr || b->locked || size == 0) return nullptr;
    // Compares by subtraction because offset + size could overflow 32 bits and slip through.
    if (offset > b->data.size() || size > b->data.size() - offset) return nullptr;
    // Starts from the current contents, so bytes the caller leaves alone come back unchanged at
    // the unlock.
    b->staging.assign(b->data.begin() + offset, b->data.begin() + offset + size);
    b->lockOffset = offset;
    b->locked = true;
    // Written to without the lock; the pointer is valid until the buffer is locked again or
    // released.
    return b->staging.data();
}

void UnlockSoundBuffer(SoundBuffer buffer) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    Buffer* b = Find(s, buffer);
    if (b == nullptr || !b->locked) return;
    std::memcpy(b->data.data() + b->lockOffset, b->staging.data(), b->staging.size());
    b->locked = false;
    if (s.recording && s.writes.size() < kMaxRecords) {
        s.writes.push_back({buffer, b->lockOffset, static_cast<uint32_t>(b->staging.size())});
    }
}

bool PlaySoundBuffer(SoundBuffer buffer, bool looping) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    Buffer* b = Find(s, buffer);
    if (b == nullptr) return false;
    // Playing an already playing buffer neither rewinds it nor fires its current frame's
    // notification again; only the looping choice changes.
    if (!b->playing) b->freshStart = true;
    b->playing = true;
    b->looping = looping;
    if (s.recording && s.starts.size() < kMaxRecords) {
        s.starts.push_back(
            {buffer, looping, b->volume,
             static_cast<uint32_t>(b->position >> kFractionBits) * b->format.blockAlign,
             static_cast<uint32_t>(b->data.size())});
    }
    return true;
}

void StopSoundBuffer(SoundBuffer buffer) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    // The position stays, so a later PlaySoundBuffer resumes from here.
    if (Buffer* b = Find(s, buffer)) b->playing = false;
}

bool IsSoundBufferPlaying(SoundBuffer buffer) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    Buffer* b = Find(s, buffer);
    return b != nullptr && b->playing;
}

uint32_t GetSoundBufferPosition(SoundBuffer buffer) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    Buffer* b = Find(s, buffer);
    if (b == nullptr) return 0;
    return static_cast<uint32_t>(b->position >> kFractionBits) * b->format.blockAlign;
}

void SetSoundBufferPosition(SoundBuffer buffer, uint32_t offset) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    Buffer* b = Find(s, buffer);
    if (b == nullptr) return;
    // With 4-byte frames, offset 10 becomes frame 2; offsets past the end go to the last frame.
    uint32_t frame = std::min(offset / b->format.blockAlign, b->frames - 1);
    b->position = uint64_t{frame} << kFractionBits;
    // Makes Notify treat the jump as a start, so offsets between the old and new positions do not
    // fire.
    b->freshStart = true;
}

void SetSoundBufferVolume(SoundBuffer buffer, int32_t hundredthsDb) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    Buffer* b = Find(s, buffer);
    if (b == nullptr) return;
    b->volume = std::clamp(hundredthsDb, -10000, 0);
    b->gain = GainOf(b->volume);
}

bool SetSoundBufferNotifications(SoundBuffer buffer, const uint32_t* offsets, int count,
                                 SoundNotifyFn notify, void* context) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    Buffer* b = Find(s, buffer);
    if (b == nullptr || count < 0) return false;
    if (count > 0 && (offsets == nullptr || notify == nullptr)) return false;
    for (int i = 0; i < count; ++i) {
        // All offsets are checked before anything changes, so a refused call leaves the earlier
        // notifications in place.
        if (offsets[i] >= b->data.size()) return false;
    }
    // Callbacks run under this same lock, so none is in progress here and the old one cannot be
    // called after the swap.
    b->notifyFrames.clear();
    for (int i = 0; i < count; ++i) b->notifyFrames.push_back(offsets[i] / b->format.blockAlign);
    b->notify = count > 0 ? notify : nullptr;
    b->context = count > 0 ? context : nullptr;
    return true;
}

// ---- mixer.h ------------------------------------------------------------------------

namespace mixer {

void SetDeviceOpen(bool open) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    s.deviceOpen = open;
    // Handles still held by callers are no longer found afterwards, so calls with them do nothing
    // or report failure.
    if (!open) ReleaseAllLocked(s);
}

bool DeviceOpen() {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.deviceOpen;
}

// Sums the playing buffers in floating point and limits only the total: 30000 + 10000 - 20000
// gives 20000 unclipped, while 30000 + 10000 ends at 32767. With nothing playing, out is filled
// with zeros.
void Mix(int16_t* out, size_t frames) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    s.accumulator.assign(frames * kDeviceChannels, 0.0f);
    for (auto& b : s.buffers) {
        if (b->playing) MixBuffer(s, *b, s.accumulator.data(), frames);
    }
    for (size_t i = 0; i < frames * kDeviceChannels; ++i) {
        float v = std::clamp(s.accumulator[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lrint(v));
    }
}

void SetRecording(bool on) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    s.recording = on;
    if (!on) {
        s.starts.clear();
        s.writes.clear();
    }
}

std::vector<StartRecord> TakeStarts() {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    std::vector<StartRecord> out;
    // Leaves the stored list empty, so each record is handed out once.
    out.swap(s.starts);
    return out;
}

std::vector<WriteRecord> TakeWrites() {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    std::vector<WriteRecord> out;
    out.swap(s.writes);
    return out;
}

uint64_t NotificationCount() {
    return S().notifications.load(std::memory_order_relaxed);
}

// Copies a snapshot taken under the lock; state is untouched when the buffer is unknown.
bool Inspect(SoundBuffer buffer, BufferState* state) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    Buffer* b = Find(s, buffer);
    if (b == nullptr) return false;
    state->playing = b->playing;
    state->looping = b->looping;
    state->volume = b->volume;
    state->position = static_cast<uint32_t>(b->position >> kFractionBits) * b->format.blockAlign;
    state->size = static_cast<uint32_t>(b->data.size());
    state->format = b->format;
    return true;
}

// Copies the committed bytes; writes to a range that is still locked do not show.
bool Contents(SoundBuffer buffer, std::vector<uint8_t>* bytes) {
    State& s = S();
    std::lock_guard<std::mutex> guard(s.lock);
    Buffer* b = Find(s, buffer);
    if (b == nullptr) return false;
    *bytes = b->data;
    return true;
}

}  // namespace mixer
}  // namespace plat
