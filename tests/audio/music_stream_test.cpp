// Streamed music on the headless device: the refill order of the two halves, loop points,
// the end of a track, restarts, volume changes reaching a playing track, and bad files.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/audio/ksample.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "tests/audio/soundfiles.h"
#include "tests/audio/streamdriver.h"

namespace {

// Plays tracks through KSample on the headless device and compares what is heard with the PCM that
// oggdec decodes from the same files. The files and their reference samples are made once for the
// suite, while device and volumes are reset for each test. StreamDriver pulls the mixer and waits
// after each chunk for the refills, which makes the output repeatable. The buffer starts silent
// and a refill goes into the half not being played, so a track is first heard one half late: its
// frame 0 comes at output frame 4096.
constexpr size_t kHalfFrames = 4096;  // one 16384-byte half at 16-bit stereo
constexpr uint32_t kHalf = KSample::kStreamHalfSize;
// Object volume 80 under music volume 100: table entry 80, -10.60 dB.
const double kTrackGain = std::pow(10.0, -1060 / 2000.0);

class MusicStreamTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = new soundtest::TempFolder();
        // 3000 frames fit into one half of 4096, while 10000 take two full halves and 1808 frames
        // of a third. The expected positions in the tests rest on these lengths.
        ASSERT_TRUE(soundtest::MakeOgg(folder->File("short.ogg"), 44100, 2, 3000));
        ASSERT_TRUE(soundtest::MakeOgg(folder->File("long.ogg"), 44100, 2, 10000));
        // Vorbis is lossy, so the reference is the decoded file and not the sine it was made from.
        shortTrack = new std::vector<int16_t>(
            soundtest::AsSamples16(soundtest::OggdecRaw(folder->File("short.ogg"))));
        longTrack = new std::vector<int16_t>(
            soundtest::AsSamples16(soundtest::OggdecRaw(folder->File("long.ogg"))));
        // Vectors count samples, two for each stereo frame: 6000 and 20000.
        ASSERT_EQ(shortTrack->size(), 3000u * 2);
        ASSERT_EQ(longTrack->size(), 10000u * 2);
    }
    static void TearDownTestSuite() {
        delete shortTrack;
        delete longTrack;
        delete folder;
    }
    void SetUp() override {
        plat::headless::ResetAudio();
        plat::headless::RecordAudio(true);
        plat::headless::ClearMessages();
        // The volumes are static and shared by all KSample objects, and the expected gain holds
        // only at music volume 100. They are set again in teardown so that a test that changes
        // them does not affect later ones.
        KSample::SetGlobalVolumes(100, 100);
    }
    void TearDown() override {
        KSample::SetGlobalVolumes(100, 100);
        plat::headless::ResetAudio();
    }

    // Expects half number half of the output to be the track's frames from..from+count,
    // at the track's volume, and silence after them to the end of the half.
    static void ExpectHalf(const std::vector<int16_t>& out, size_t half,
                           const std::vector<int16_t>& track, size_t from, size_t count) {
        SCOPED_TRACE(testing::Message() << "half " << half);
        ASSERT_GE(out.size(), (half + 1) * kHalfFrames * 2);
        // Two samples make a frame, so half 1 starts at sample 8192. The size check above must
        // come first, since this pointer is read for a whole half.
        const int16_t* heard = out.data() + half * kHalfFrames * 2;
        for (size_t i = 0; i < kHalfFrames * 2; ++i) {
            // With from 8192 and count 1808, the first 3616 samples are compared with the track
            // and the other 4576 with zero. A count of 0 expects a silent half and never reads the
            // track.
            const double want = i < count * 2 ? track[from * 2 + i] * kTrackGain : 0.0;
            ASSERT_NEAR(heard[i], want, 1.0) << "sample " << i;
        }
    }

    // Writes each sample low byte first, as the stream buffer holds it, so -2 becomes 0xFE, 0xFF.
    // No gain is applied, because buffer contents are compared before the volume takes effect.
    static std::vector<uint8_t> Bytes(const std::vector<int16_t>& samples, size_t frame,
                                      size_t frames) {
        std::vector<uint8_t> out;
        for (size_t i = frame * 2; i < (frame + frames) * 2; ++i) {
            out.push_back(static_cast<uint8_t>(samples[i] & 0xFF));
            out.push_back(static_cast<uint8_t>((samples[i] >> 8) & 0xFF));
        }
        return out;
    }

    static soundtest::TempFolder* folder;
    static std::vector<int16_t>* shortTrack;
    static std::vector<int16_t>* longTrack;
};

soundtest::TempFolder* MusicStreamTest::folder = nullptr;
std::vector<int16_t>* MusicStreamTest::shortTrack = nullptr;
std::vector<int16_t>* MusicStreamTest::longTrack = nullptr;

TEST_F(MusicStreamTest, AShortLoopingTrackFillsEachHalfOnceFollowedBySilence) {
    KSample track;
    ASSERT_TRUE(track.OpenMusic(folder->File("short.ogg").c_str()));
    const plat::SoundBuffer buffer = track.GetVoiceBuffer(0);
    plat::headless::SoundBufferState state;
    ASSERT_TRUE(plat::headless::InspectSoundBuffer(buffer, &state));
    EXPECT_EQ(state.size, 32768u);
    EXPECT_FALSE(state.playing) << "opening does not start sound";

    soundtest::StreamDriver driver;
    track.PlayMusic(true);
    // Offsets are passed at frames 0, 4096 and so on up to 28672, one refill each. The ninth would
    // come at frame 32768, just after the pull ends.
    ASSERT_TRUE(driver.Pull(8 * kHalfFrames));
    // Passing byte 0 refills the second half, passing the middle refills the first.
    ASSERT_EQ(driver.writes.size(), 8u);
    for (size_t i = 0; i < driver.writes.size(); ++i) {
        EXPECT_EQ(driver.writes[i].offset, i % 2 == 0 ? kHalf : 0u) << i;
        EXPECT_EQ(driver.writes[i].size, kHalf) << i;
    }
    ExpectHalf(driver.output, 0, *shortTrack, 0, 0);  // the buffer starts out silent
    // Each refill holds the 3000 frames once and then 1096 frames of silence; the track does not
    // start over within a half.
    for (size_t half = 1; half < 8; ++half) ExpectHalf(driver.output, half, *shortTrack, 0, 3000);
}

TEST_F(MusicStreamTest, ALoopingTrackResumesFromItsStartAfterASilentRestOfHalf) {
    KSample track;
    ASSERT_TRUE(track.OpenMusic(folder->File("long.ogg").c_str()));
    soundtest::StreamDriver driver;
    track.PlayMusic(true);
    ASSERT_TRUE(driver.Pull(7 * kHalfFrames));
    ExpectHalf(driver.output, 0, *longTrack, 0, 0);
    ExpectHalf(driver.output, 1, *longTrack, 0, 4096);
    ExpectHalf(driver.output, 2, *longTrack, 4096, 4096);
    // The 1808 remaining frames are followed by 2288 silent ones, and the track begins again only
    // in the next half.
    ExpectHalf(driver.output, 3, *longTrack, 8192, 10000 - 8192);  // the loop point
    ExpectHalf(driver.output, 4, *longTrack, 0, 4096);
    ExpectHalf(driver.output, 5, *longTrack, 4096, 4096);
    ExpectHalf(driver.output, 6, *longTrack, 8192, 10000 - 8192);

    // Playing it again while it plays starts over: the next refill holds its beginning.
    track.PlayMusic(true);
    // A new driver takes the present notification count as its base and drops writes recorded
    // earlier, so its first write is the first refill after the restart. That this write goes to
    // the second half shows playback went back to byte 0.
    soundtest::StreamDriver again;
    ASSERT_TRUE(again.Pull(2 * kHalfFrames));
    ASSERT_GE(again.writes.size(), 1u);
    EXPECT_EQ(again.writes[0].offset, kHalf);
    ExpectHalf(again.output, 1, *longTrack, 0, 4096);
}

TEST_F(MusicStreamTest, ATrackWithoutLoopStopsSilentAtTheRefillThatMeetsItsEnd) {
    KSample track;
    ASSERT_TRUE(track.OpenMusic(folder->File("long.ogg").c_str()));
    const plat::SoundBuffer buffer = track.GetVoiceBuffer(0);
    soundtest::StreamDriver driver;
    track.PlayMusic(false);
    ASSERT_TRUE(driver.Pull(6 * kHalfFrames));
    ExpectHalf(driver.output, 0, *longTrack, 0, 0);
    ExpectHalf(driver.output, 1, *longTrack, 0, 4096);
    // Passing byte 0 again, the refill decodes the last piece and ends the track at once:
    // neither that piece nor the half then playing is heard, beyond the chunk that passed.
    const size_t stopped = 2 * kHalfFrames + 256;
    // Output frame 8192 is where the buffer wraps to byte 0, whose half holds the track from frame
    // 4096. One chunk of 256 frames is mixed before the stream thread can answer, so exactly that
    // much is still heard.
    for (size_t i = 2 * kHalfFrames * 2; i < stopped * 2; ++i) {
        ASSERT_NEAR(driver.output[i], (*longTrack)[i - 2 * kHalfFrames * 2 + 4096 * 2] * kTrackGain,
                    1.0)
            << "sample " << i;
    }
    for (size_t i = stopped * 2; i < driver.output.size(); ++i) {
        ASSERT_EQ(driver.output[i], 0) << "sample " << i;
    }
    // The second half is filled, then the first, then the second with the last 1808 frames; the
    // fourth write clears the buffer.
    ASSERT_EQ(driver.writes.size(), 4u);
    EXPECT_EQ(driver.writes[2].offset, kHalf);
    EXPECT_EQ(driver.writes[3].offset, 0u);
    EXPECT_EQ(driver.writes[3].size, 32768u) << "the whole buffer cleared";
    EXPECT_FALSE(plat::IsSoundBufferPlaying(buffer));
    std::vector<uint8_t> contents;
    ASSERT_TRUE(plat::headless::SoundBufferContents(buffer, &contents));
    EXPECT_EQ(contents, std::vector<uint8_t>(32768, 0));

    // Played again, it starts from its beginning.
    soundtest::StreamDriver again;
    track.PlayMusic(false);
    // Half a buffer passes only byte 0, so there is one refill, into the second half. It has not
    // been played yet, so it is checked in the buffer and not in the output.
    ASSERT_TRUE(again.Pull(kHalfFrames));
    ASSERT_EQ(again.writes.size(), 1u);
    ASSERT_TRUE(plat::headless::SoundBufferContents(buffer, &contents));
    EXPECT_EQ(std::vector<uint8_t>(contents.begin() + kHalf, contents.end()),
              Bytes(*longTrack, 0, 4096));
}

TEST_F(MusicStreamTest, AMusicVolumeChangeReachesAPlayingTrackWithoutACallOnIt) {
    KSample track;
    ASSERT_TRUE(track.OpenMusic(folder->File("long.ogg").c_str()));
    track.PlayMusic(true);
    const plat::SoundBuffer buffer = track.GetVoiceBuffer(0);
    const struct {
        int32_t music;
        int32_t hundredthsDb;  // object volume 80
    } cases[] = {{40, -2818}, {100, -1060}, {0, -10000}, {125, -200}};
    for (auto c : cases) {
        // The -1 leaves the effects volume as it is, which the last check of this test confirms.
        KSample::SetGlobalVolumes(c.music, -1);
        plat::headless::SoundBufferState state;
        // The test never pulls the mixer, so no refill can carry the change. The stream thread
        // applies it in its own time, so the state is polled for up to five seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ASSERT_TRUE(plat::headless::InspectSoundBuffer(buffer, &state));
        } while (state.volume != c.hundredthsDb && std::chrono::steady_clock::now() < deadline);
        EXPECT_EQ(state.volume, c.hundredthsDb) << "music " << c.music;
        EXPECT_TRUE(state.playing) << "a silent level keeps the track playing";
    }
    // Effects do not follow the music volume.
    EXPECT_EQ(KSample::GetEffectsVolume(), 100);
}

TEST_F(MusicStreamTest, AnEffectPlayedAsMusicRefillsWithSilence) {
    // Without a decoder every refill is a decoding error: the half is silenced, and
    // without loop the track ends. The effect is as long as a stream buffer.
    ASSERT_TRUE(soundtest::MakeWav(folder->File("effect.wav"), 44100, 2, 16, 8192));
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "no loop");
        KSample effect;
        ASSERT_TRUE(effect.LoadSample(folder->File("effect.wav").c_str(), 100, false, 1));
        const plat::SoundBuffer buffer = effect.GetVoiceBuffer(0);
        soundtest::StreamDriver driver;
        effect.PlayMusic(loop);
        ASSERT_TRUE(driver.Pull(4 * kHalfFrames));
        ASSERT_GE(driver.writes.size(), 1u);
        // The first half is left out because the effect's own samples play there until the first
        // refill. From the second half on, looping playback meets only silenced halves, and
        // without loop it has stopped.
        for (size_t i = kHalfFrames * 2; i < driver.output.size(); ++i) {
            ASSERT_EQ(driver.output[i], 0) << "sample " << i;
        }
        EXPECT_EQ(plat::IsSoundBufferPlaying(buffer), loop);
    }
}

// A track whose middle page is damaged, bytes flipped after the page's header: its
// checksum fails, the page is dropped and the decoder meets a hole there. The refill
// that meets the hole plays silence, not the part of its half decoded before the hole;
// then the track goes on as at its end, a looping one from its beginning, one without
// loop stopped and silent.
TEST_F(MusicStreamTest, ADamagedMiddlePageSilencesTheRefillThatMeetsIt) {
    const std::string wav = folder->File("noise.wav");
    const std::string clean = folder->File("noise.ogg");
    // Noise needs several pages where a tone would fit in one or two.
    ASSERT_TRUE(soundtest::Run("sox -R -r 44100 -n -c 2 -b 16 '" + wav +
                               "' synth 60000s pinknoise vol 0.3"));
    ASSERT_TRUE(soundtest::Run("oggenc -Q -o '" + clean + "' '" + wav + "'"));
    const std::vector<int16_t> track = soundtest::AsSamples16(soundtest::OggdecRaw(clean));
    ASSERT_EQ(track.size(), 60000u * 2);

    // The pages: the capture pattern, the end granule position and the segment table.
    std::vector<uint8_t> bytes = soundtest::ReadBytes(clean);
    struct Page {
        size_t body;
        size_t size;
        int64_t granule;
    };
    std::vector<Page> pages;
    for (size_t at = 0; at + 27 <= bytes.size() && std::memcmp(&bytes[at], "OggS", 4) == 0;) {
        const size_t segments = bytes[at + 26];
        Page page{at + 27 + segments, 0, 0};
        for (size_t k = 0; k < segments; ++k) page.size += bytes[at + 27 + k];
        std::memcpy(&page.granule, &bytes[at + 6], sizeof page.granule);
        pages.push_back(page);
        at = page.body + page.size;
    }
    ASSERT_GE(pages.size(), 5u);  // two header pages and at least three of sound
    const size_t middle = pages.size() / 2;
    for (size_t i = pages[middle].body + 100; i < pages[middle].body + 200; ++i) bytes[i] ^= 0x5A;
    const std::string damaged = folder->File("damaged.ogg");
    soundtest::WriteBytes(damaged, bytes);
    // Everything before the damaged page decodes: the refill that needs the frame after
    // it (refill k fills frames 4096 (k - 1) to 4096 k) meets the hole.
    const size_t k = static_cast<size_t>(pages[middle - 1].granule) / kHalfFrames + 1;
    ASSERT_GE(k, 2u);

    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "no loop");
        KSample music;
        ASSERT_TRUE(music.OpenMusic(damaged.c_str()));
        soundtest::StreamDriver driver;
        music.PlayMusic(loop);
        ASSERT_TRUE(driver.Pull((k + 3) * kHalfFrames));
        // Half h of the output is refill h: the first half is the buffer's silence.
        for (size_t f = 0; f < driver.output.size() / 2; ++f) {
            const size_t half = f / kHalfFrames;
            long from = -1;  // the track's frame heard here, -1 for silence
            if (half >= 1 && half < k) from = static_cast<long>(f - kHalfFrames);
            if (loop && half > k) from = static_cast<long>(f - (k + 1) * kHalfFrames);
            // Without loop the hole ends the track at once, as its end would: the half
            // then playing is heard only for the chunk that raised the refill.
            if (!loop && half >= k - 1 && f >= (k - 1) * kHalfFrames + 256) from = -1;
            for (size_t c = 0; c < 2; ++c) {
                const double want = from < 0 ? 0.0 : track[from * 2 + c] * kTrackGain;
                ASSERT_NEAR(driver.output[f * 2 + c], want, 1.0)
                    << "frame " << f << ", half " << half;
            }
        }
        EXPECT_EQ(plat::IsSoundBufferPlaying(music.GetVoiceBuffer(0)), loop);
    }
}

TEST_F(MusicStreamTest, AFileThatIsNotOggVorbisShowsOneMessageAndStaysSilent) {
    ASSERT_TRUE(soundtest::MakeWav(folder->File("not-ogg.wav"), 44100, 2, 16, 1000));
    // A file that exists but holds no bytes must be reported like one of the wrong format, unlike
    // the missing file below.
    soundtest::WriteBytes(folder->File("empty.ogg"), {});
    for (const char* name : {"not-ogg.wav", "empty.ogg"}) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the count of one belongs to this file alone.
        plat::headless::ClearMessages();
        KSample track;
        EXPECT_FALSE(track.OpenMusic(folder->File(name).c_str()));
        ASSERT_EQ(plat::headless::Messages().size(), 1u);
        EXPECT_EQ(plat::headless::Messages()[0].caption, "error");
        EXPECT_EQ(plat::headless::Messages()[0].text, "error could not detect ogg file");
        // Playing after a failed open must be harmless: no buffer may be started.
        track.PlayMusic(true);
        EXPECT_TRUE(plat::headless::TakeAudioStarts().empty());
    }
    plat::headless::ClearMessages();
    KSample missing;
    EXPECT_FALSE(missing.OpenMusic(folder->File("missing.ogg").c_str()));
    EXPECT_TRUE(plat::headless::Messages().empty()) << "a missing file fails silently";
}

}  // namespace
