// The software mixer through the headless device: formats, conversion to the device's
// stereo stream, locking, clipping and position notifications.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/audio.h"
#include "platform/headless/headless_audio.h"

namespace {

using plat::PcmFormat;
using plat::SoundBuffer;

// Derives the dependent fields so that they agree: stereo 16-bit at 44100 Hz gets 4 bytes a frame
// and 176400 bytes a second. The leading 1 is the WAVE tag for plain PCM.
PcmFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits) {
    const auto align = static_cast<uint16_t>(channels * bits / 8);
    return PcmFormat{1, channels, rate, rate * align, align, bits};
}

// Fills a buffer with one repeated frame.
void FillFrames(SoundBuffer buffer, uint32_t size, const std::vector<uint8_t>& frame) {
    uint8_t* bytes = plat::LockSoundBuffer(buffer, 0, size);
    ASSERT_NE(bytes, nullptr);
    // The size should be a multiple of the frame's length, or the last frame is cut short.
    for (uint32_t i = 0; i < size; ++i) bytes[i] = frame[i % frame.size()];
    plat::UnlockSoundBuffer(buffer);
}

// Gives interleaved left and right samples: frame i lies at 2 * i and 2 * i + 1. Playing buffers
// advance by the frames pulled.
std::vector<int16_t> Pull(size_t frames) {
    std::vector<int16_t> out(frames * 2);
    plat::headless::MixAudio(out.data(), frames);
    return out;
}

class MixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Comes before the device is opened, so that a device an earlier test made unavailable
        // doesn't carry over.
        plat::headless::ResetAudio();
        ASSERT_TRUE(plat::OpenAudioDevice());
    }
    void TearDown() override { plat::headless::ResetAudio(); }
};

TEST_F(MixerTest, AcceptsOnlyPcmLayoutsItCanPlay) {
    struct Case {
        PcmFormat format;
        uint32_t size;
        bool accepted;
    };
    // Wrong in its tag alone. The other fields stay valid, so the tag must be what gets it
    // refused.
    PcmFormat adpcm = Pcm(1, 22050, 16);
    adpcm.formatTag = 2;
    PcmFormat badAlign = Pcm(2, 44100, 16);
    // Two channels of 16 bits need 4 bytes a frame. The size of 100 used with it divides by both 2
    // and 4, so the size can't be the cause of the refusal.
    badAlign.blockAlign = 2;
    const Case cases[] = {
        {Pcm(1, 22050, 8), 100, true},
        {Pcm(2, 44100, 16), 400, true},
        {Pcm(1, 8000, 16), 2, true},
        {Pcm(2, 48000, 8), 2, true},
        {adpcm, 100, false},
        {badAlign, 100, false},
        {Pcm(3, 44100, 16), 120, false},
        {Pcm(1, 44100, 24), 120, false},
        {Pcm(1, 50, 16), 100, false},
        {Pcm(1, 400000, 16), 100, false},
        {Pcm(2, 44100, 16), 0, false},
        {Pcm(2, 44100, 16), 3, false},
    };
    for (const Case& c : cases) {
        SoundBuffer b = plat::CreateSoundBuffer(c.format, c.size);
        EXPECT_EQ(b != 0, c.accepted) << c.format.channels << " ch, " << c.format.bitsPerSample
                                      << " bits, " << c.format.samplesPerSecond << " Hz, tag "
                                      << c.format.formatTag << ", size " << c.size;
        plat::ReleaseSoundBuffer(b);
    }
}

TEST_F(MixerTest, ConvertsEachLayoutToDeviceStereoAtTheDeviceRate) {
    struct Case {
        PcmFormat format;
        std::vector<uint8_t> frame;
        int16_t left, right;
    };
    // 16-bit samples are little-endian: 0x34, 0x12 is 0x1234, and 0x00, 0xF0 is 0xF000, which is
    // -4096. For 8 bits, 0xA0 is 160, and (160 - 128) * 256 = 8192.
    const Case cases[] = {
        // 8-bit is unsigned around 128; mono goes to both sides.
        {Pcm(1, 22050, 8), {0x90}, 4096, 4096},
        {Pcm(1, 44100, 8), {0x70}, -4096, -4096},
        {Pcm(2, 11025, 8), {0xA0, 0x60}, 8192, -8192},
        {Pcm(1, 48000, 16), {0x34, 0x12}, 0x1234, 0x1234},
        {Pcm(2, 44100, 16), {0x00, 0x10, 0x00, 0xF0}, 4096, -4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format.samplesPerSecond << " Hz, " << c.format.channels
                                        << " ch, " << c.format.bitsPerSample);
        const uint32_t frames = c.format.samplesPerSecond / 10;  // a tenth of a second
        SoundBuffer b = plat::CreateSoundBuffer(c.format, frames * c.format.blockAlign);
        ASSERT_NE(b, 0u);
        // A constant signal makes the result exact at any rate, since a value between two equal
        // frames is the same value.
        FillFrames(b, frames * c.format.blockAlign, c.frame);
        ASSERT_TRUE(plat::PlaySoundBuffer(b, false));
        std::vector<int16_t> out = Pull(4410 + 100);
        // The checks leave a few frames around the end open, because the length is rounded down:
        // at 11025 Hz the buffer has 1102 frames, which last 4408 device frames and not 4410.
        for (size_t i = 0; i < 4400; ++i) {
            ASSERT_EQ(out[2 * i], c.left) << "frame " << i;
            ASSERT_EQ(out[2 * i + 1], c.right) << "frame " << i;
        }
        // A tenth of a second later, whatever the source rate, the buffer has ended.
        for (size_t i = 4412; i < 4510; ++i) ASSERT_EQ(out[2 * i], 0) << "frame " << i;
        EXPECT_FALSE(plat::IsSoundBufferPlaying(b));
        // A buffer that played to its end goes back to the start, unlike one that was stopped.
        EXPECT_EQ(plat::GetSoundBufferPosition(b), 0u);
        plat::ReleaseSoundBuffer(b);
    }
}

TEST_F(MixerTest, SumsPlayingBuffersAtTheirVolumesAndClipsTheSum) {
    const uint32_t size = 4410 * 2;
    SoundBuffer a = plat::CreateSoundBuffer(Pcm(1, 44100, 16), size);
    SoundBuffer b = plat::CreateSoundBuffer(Pcm(1, 44100, 16), size);
    FillFrames(a, size, {0x30, 0x75});  // 30000
    FillFrames(b, size, {0x30, 0x75});
    plat::PlaySoundBuffer(a, true);
    plat::PlaySoundBuffer(b, true);
    // The sum of 60000 doesn't fit 16 bits. It must stop at the largest sample instead of wrapping
    // to a negative one.
    EXPECT_EQ(Pull(10)[0], 32767);

    struct Case {
        int32_t volume;
        int16_t expected;  // one buffer of 30000 at this attenuation
    };
    // Volumes are in hundredths of a decibel: -600 is a factor of about 0.501, so 30000 becomes
    // 15036, and -2000 is a tenth. At -9999 the result is 0.3, which rounds to 0. Values outside
    // -10000 to 0 act as the nearer limit.
    const Case cases[] = {{0, 30000},  {-600, 15036}, {-2000, 3000}, {-9999, 0},
                          {-10000, 0}, {-20000, 0},   {500, 30000}};
    // From here on one buffer plays alone, so the sample heard is its own attenuated value.
    plat::StopSoundBuffer(b);
    for (const Case& c : cases) {
        plat::SetSoundBufferVolume(a, c.volume);
        const int16_t got = Pull(10)[0];
        EXPECT_NEAR(got, c.expected, 2) << c.volume;
        plat::headless::SoundBufferState state;
        ASSERT_TRUE(plat::headless::InspectSoundBuffer(a, &state));
        EXPECT_GE(state.volume, -10000);
        EXPECT_LE(state.volume, 0);
    }
}

TEST_F(MixerTest, LockedBytesReachTheBufferOnlyAtUnlock) {
    SoundBuffer b = plat::CreateSoundBuffer(Pcm(1, 44100, 16), 100);
    ASSERT_NE(b, 0u);
    uint8_t* bytes = plat::LockSoundBuffer(b, 10, 20);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(plat::LockSoundBuffer(b, 50, 10), nullptr) << "a second lock while locked";
    std::memset(bytes, 0x7F, 20);
    std::vector<uint8_t> contents;
    ASSERT_TRUE(plat::headless::SoundBufferContents(b, &contents));
    // The new bytes are written but not unlocked, so the buffer still has the zeros it was created
    // with.
    EXPECT_EQ(contents[10], 0);
    plat::UnlockSoundBuffer(b);
    ASSERT_TRUE(plat::headless::SoundBufferContents(b, &contents));
    for (size_t i = 0; i < contents.size(); ++i) {
        EXPECT_EQ(contents[i], i >= 10 && i < 30 ? 0x7F : 0) << i;
    }
    // {90, 11} ends one byte past the 100, and {100, 1} starts right at the end. The last pair
    // adds up to 0x10 in 32 bits, so a check on a wrapped sum would take it for a range inside the
    // buffer.
    const struct {
        uint32_t offset, size;
    } bad[] = {{0, 0}, {0, 101}, {90, 11}, {100, 1}, {101, 0}, {0xFFFFFFF0u, 0x20}};
    // The first lock was released above; otherwise these would be refused as second locks,
    // whatever their range.
    for (auto r : bad) EXPECT_EQ(plat::LockSoundBuffer(b, r.offset, r.size), nullptr) << r.offset;
    EXPECT_EQ(plat::LockSoundBuffer(b + 1000, 0, 10), nullptr);
}

// A play position set at or past the buffer's end stays on its last frame: played from
// there the buffer gives that frame, then ends or, looping, goes on from its start.
TEST_F(MixerTest, APositionAtOrPastTheEndClampsToTheLastFrame) {
    // Ten stereo frames of (4096, -4096), the last one (8192, -8192).
    const uint32_t size = 10 * 4;
    SoundBuffer b = plat::CreateSoundBuffer(Pcm(2, 44100, 16), size);
    ASSERT_NE(b, 0u);
    FillFrames(b, size, {0x00, 0x10, 0x00, 0xF0});
    // The tenth frame starts at byte 9 * 4 = 36.
    uint8_t* last = plat::LockSoundBuffer(b, 36, 4);
    ASSERT_NE(last, nullptr);
    const uint8_t lastFrame[] = {0x00, 0x20, 0x00, 0xE0};
    std::memcpy(last, lastFrame, 4);
    plat::UnlockSoundBuffer(b);
    // 39 lies inside the last frame and is taken back to its start at 36. 40 is the size itself,
    // and the others lie beyond it, up to the largest offset there is.
    for (const uint32_t offset : {39u, 40u, 41u, 1000u, 0xFFFFFFFFu}) {
        for (const bool looping : {false, true}) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << (looping ? ", looping" : ""));
            plat::SetSoundBufferPosition(b, offset);
            EXPECT_EQ(plat::GetSoundBufferPosition(b), 36u);
            ASSERT_TRUE(plat::PlaySoundBuffer(b, looping));
            const std::vector<int16_t> out = Pull(2);
            EXPECT_EQ(out[0], 8192);
            EXPECT_EQ(out[1], -8192);
            // The second frame pulled shows what follows the last one: the buffer's first frame
            // when looping, silence when not.
            EXPECT_EQ(out[2], looping ? 4096 : 0);
            EXPECT_EQ(out[3], looping ? -4096 : 0);
            EXPECT_EQ(plat::IsSoundBufferPlaying(b), looping);
            // A looping buffer is still playing here and must be stopped before the next round
            // sets its position.
            plat::StopSoundBuffer(b);
        }
    }
}

TEST_F(MixerTest, WithoutADeviceNoBufferExistsAndClosingReleasesThemAll) {
    SoundBuffer b = plat::CreateSoundBuffer(Pcm(1, 44100, 16), 100);
    ASSERT_NE(b, 0u);
    plat::CloseAudioDevice();
    EXPECT_FALSE(plat::IsAudioDeviceOpen());
    plat::headless::SoundBufferState state;
    // The handle from before the closing no longer names a buffer, so looking at it and playing it
    // both fail.
    EXPECT_FALSE(plat::headless::InspectSoundBuffer(b, &state));
    EXPECT_FALSE(plat::PlaySoundBuffer(b, false));
    EXPECT_EQ(plat::CreateSoundBuffer(Pcm(1, 44100, 16), 100), 0u);

    plat::headless::SetAudioDeviceAvailable(false);
    EXPECT_FALSE(plat::OpenAudioDevice());
    EXPECT_EQ(plat::CreateSoundBuffer(Pcm(1, 44100, 16), 100), 0u);
}

// Notifications in the layout of a music stream: byte 0 and the middle of a looping buffer.
class MixerNotificationTest : public MixerTest, public ::testing::WithParamInterface<uint32_t> {};

struct Fired {
    int index;
    size_t deviceFrame;
};
// The callback finds its log and clock in these globals and ignores its context argument. The log
// must point to a living vector while notifications are set.
std::vector<Fired>* firedLog = nullptr;
size_t pulledFrames = 0;

void RecordNotification(void*, int index) {
    // Runs inside Pull, before the test adds the chunk to pulledFrames, so the number recorded is
    // the chunk's first frame.
    firedLog->push_back({index, pulledFrames});
}

TEST_P(MixerNotificationTest, FireInOrderWhenPlaybackPassesTheirOffsets) {
    const uint32_t rate = GetParam();
    SoundBuffer b = plat::CreateSoundBuffer(Pcm(2, rate, 16), 32768);
    ASSERT_NE(b, 0u);
    const uint32_t offsets[2] = {0, 16384};
    std::vector<Fired> fired;
    firedLog = &fired;
    pulledFrames = 0;
    ASSERT_TRUE(plat::SetSoundBufferNotifications(b, offsets, 2, RecordNotification, nullptr));
    ASSERT_TRUE(plat::PlaySoundBuffer(b, true));
    // The buffer has 32768 / 4 = 8192 frames, half of it 4096. In device frames a half is 16384 at
    // 11025 Hz, 4096 at 44100 Hz and about 1882 at 96000 Hz.
    const double halfInDeviceFrames = 4096.0 * 44100.0 / rate;
    const size_t chunk = 16;
    // Five and a half halves pass the offsets at 0, 1, 2, 3, 4 and 5 halves, which makes the six
    // firings expected. The extra half keeps the end clear of a seventh.
    while (pulledFrames < static_cast<size_t>(halfInDeviceFrames * 5.5)) {
        Pull(chunk);
        pulledFrames += chunk;
    }
    ASSERT_EQ(fired.size(), 6u);
    for (size_t k = 0; k < fired.size(); ++k) {
        EXPECT_EQ(fired[k].index, static_cast<int>(k % 2)) << k;
        // Recorded at the start of the chunk that reached the offset.
        EXPECT_NEAR(static_cast<double>(fired[k].deviceFrame), k * halfInDeviceFrames, chunk + 1)
            << k;
    }
    // Once removed, no callback comes any more.
    ASSERT_TRUE(plat::SetSoundBufferNotifications(b, nullptr, 0, nullptr, nullptr));
    // Longer than a half at each of the rates tested, the longest being 16384, so a notification
    // still set would have fired.
    Pull(20000);
    EXPECT_EQ(fired.size(), 6u);
    // Offsets without a callback are refused, and so is an offset equal to the size, which is the
    // first byte outside the buffer.
    EXPECT_FALSE(plat::SetSoundBufferNotifications(b, offsets + 1, 1, nullptr, nullptr));
    const uint32_t outside = 32768;
    EXPECT_FALSE(plat::SetSoundBufferNotifications(b, &outside, 1, RecordNotification, nullptr));
    // The vector is about to go out of scope, and the global must not keep pointing to it.
    firedLog = nullptr;
}

// Rates below, at and above the device's 44100 Hz, so that offsets are also passed where one
// device frame skips over source frames.
INSTANTIATE_TEST_SUITE_P(Rates, MixerNotificationTest,
                         ::testing::Values(11025u, 22050u, 44100u, 48000u, 96000u));

}  // namespace
