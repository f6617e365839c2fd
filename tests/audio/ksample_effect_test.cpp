// KSample effects on the headless device, with files made by sox and oggenc: decoding,
// voices, the shared next voice, volumes as heard from the mixer, and the device's life.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/ksample.h"
#include "platform/headless/headless_audio.h"
#include "tests/audio/soundfiles.h"

namespace {

using soundtest::TempFolder;

// The folder must stay the first member. Members are initialized in the order of declaration, and
// the paths below are made by calling it; it is also destroyed last.
struct Files {
    TempFolder folder;
    std::string wav8Mono = folder.File("mono8.wav");
    std::string wav16Stereo = folder.File("stereo16.wav");
    std::string oggMono = folder.File("mono.ogg");
    std::string oggStereo = folder.File("stereo.ogg");
};
// Owned by the suite: made before its first test and deleted after its last, so the sounds are
// encoded once and shared. Tests must not change them.
Files* files = nullptr;

class KSampleEffectTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        files = new Files();
        // 2205 frames at 22050 Hz last a tenth of a second, as do the 4410 frames at 44100 Hz
        // below. The tests count on these lengths when they choose how many frames to pull.
        ASSERT_TRUE(soundtest::MakeWav(files->wav8Mono, 22050, 1, 8, 2205));
        ASSERT_TRUE(soundtest::MakeWav(files->wav16Stereo, 44100, 2, 16, 4410));
        ASSERT_TRUE(soundtest::MakeOgg(files->oggMono, 22050, 1, 3000));
        ASSERT_TRUE(soundtest::MakeOgg(files->oggStereo, 44100, 2, 5000));
    }
    static void TearDownTestSuite() {
        delete files;
        files = nullptr;
    }
    // The global volumes belong to the class and outlive each object, so without setting them here
    // a test could inherit the volumes of the one before.
    void SetUp() override {
        plat::headless::ResetAudio();
        plat::headless::RecordAudio(true);
        KSample::SetGlobalVolumes(100, 100);
    }
    // A test's own KSample objects are destroyed when its body ends, before this runs, so the
    // device is reset with none of them left.
    void TearDown() override {
        KSample::SetGlobalVolumes(100, 100);
        plat::headless::ResetAudio();
    }

    // This returns a value, so it can't use ASSERT, which needs a void function. A failed read is
    // reported and gives an empty vector.
    static std::vector<uint8_t> Contents(plat::SoundBuffer b) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(plat::headless::SoundBufferContents(b, &bytes));
        return bytes;
    }
    // A device frame is a left and a right sample, hence twice as many values as frames. Pulling
    // is also what moves playback on: the tests use it as their clock and wait for no real time.
    static std::vector<int16_t> Pull(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        plat::headless::MixAudio(out.data(), frames);
        return out;
    }
    // Makes the shared next voice 0, as a one-voice object leaves it.
    static void ResetNextVoice() {
        // Play wraps the shared index at the voice count of the object played, so one voice can
        // leave nothing but 0. Taking the starts afterwards drops this helper's own start from the
        // log. Another KSample must be alive during the call, or the device closes with this one.
        KSample one;
        ASSERT_TRUE(one.LoadSample(files->wav16Stereo.c_str(), 100, false, 1));
        one.Play();
        plat::headless::TakeAudioStarts();
    }
};

TEST_F(KSampleEffectTest, DecodedPcmMatchesWhatSoxAndOggdecDecode) {
    struct Case {
        std::string path;
        bool ogg;
        uint16_t channels, bits;
        uint32_t rate;
    };
    const Case cases[] = {
        {files->wav8Mono, false, 1, 8, 22050},
        {files->wav16Stereo, false, 2, 16, 44100},
        {files->oggMono, true, 1, 16, 22050},
        {files->oggStereo, true, 2, 16, 44100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The expected bytes come from separate command-line decoders, so an error in our decoding
        // can't hide in the reference.
        const std::vector<uint8_t> reference =
            c.ogg ? soundtest::OggdecRaw(c.path) : soundtest::SoxRaw(c.path);
        ASSERT_FALSE(reference.empty());
        KSample sample;
        ASSERT_TRUE(sample.LoadSample(c.path.c_str(), 100, false, 2));
        // Each voice has a buffer of its own with the complete sound, so the second is compared as
        // well as the first.
        for (int v = 0; v < 2; ++v) {
            EXPECT_EQ(Contents(sample.GetVoiceBuffer(v)), reference) << "voice " << v;
        }
        plat::headless::SoundBufferState state;
        ASSERT_TRUE(plat::headless::InspectSoundBuffer(sample.GetVoiceBuffer(0), &state));
        EXPECT_EQ(state.format.channels, c.channels);
        EXPECT_EQ(state.format.bitsPerSample, c.bits);
        EXPECT_EQ(state.format.samplesPerSecond, c.rate);
    }
}

TEST_F(KSampleEffectTest, PlaysAtTheAttenuationOfTheVolumeTable) {
    struct Case {
        const std::string* path;
        int32_t global, object;
        int32_t hundredthsDb;  // the table entry the pair selects
    };
    // Both volumes lower the result: object 60 gives -1479 with global 100 and -1950 with global
    // 80. An object volume of 250 selects the same entry as 100, and -20 the same silence as a
    // global 0.
    const Case cases[] = {
        {&files->wav16Stereo, 100, 100, -200},   {&files->wav16Stereo, 50, 100, -1862},
        {&files->wav16Stereo, 100, 80, -1060},   {&files->wav16Stereo, 80, 60, -1950},
        {&files->wav16Stereo, 100, 1, -6623},    {&files->wav16Stereo, 100, 250, -200},
        {&files->wav16Stereo, 99, 99, -400},     {&files->wav16Stereo, 0, 100, -10000},
        {&files->wav16Stereo, 100, -20, -10000}, {&files->wav8Mono, 50, 100, -1862},
        {&files->wav8Mono, 100, 60, -1479},      {&files->oggMono, 70, 100, -1175},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << *c.path << " global " << c.global << " object " << c.object);
        // The -1 leaves the music volume alone. The effects volume must be set before Play, which
        // is when a voice takes it over.
        KSample::SetGlobalVolumes(-1, c.global);
        KSample sample;
        ASSERT_TRUE(sample.LoadSample(c.path->c_str(), c.object, false, 1));
        std::vector<uint8_t> pcm = Contents(sample.GetVoiceBuffer(0));
        plat::headless::SoundBufferState state;
        ASSERT_TRUE(plat::headless::InspectSoundBuffer(sample.GetVoiceBuffer(0), &state));
        std::vector<int16_t> in;
        if (state.format.bitsPerSample == 8) {
            // Brings unsigned 8-bit samples to the 16-bit scale of the output, so that the levels
            // can be compared: 0x90 is 144, and (144 - 128) * 256 = 4096.
            for (uint8_t b : pcm) in.push_back(static_cast<int16_t>((b - 128) * 256));
        } else {
            in = soundtest::AsSamples16(pcm);
        }
        sample.Play();
        const std::vector<int16_t> out = Pull(2000);
        // Silence has no finite level in decibels, as the logarithm of 0 would be taken, so these
        // cases check the samples themselves.
        if (c.hundredthsDb == -10000) {
            for (int16_t s : out) ASSERT_EQ(s, 0);
            continue;
        }
        // 2000 device frames lie inside every test sound, whatever its rate.
        const size_t inSamples =
            2000 * state.format.samplesPerSecond / 44100 * state.format.channels;
        // The input is measured over the same stretch of time as the output. For mono at 22050 Hz
        // that is 2000 * 22050 / 44100 = 1000 samples, for stereo at 44100 Hz 4000. Mono sent to
        // both sides doubles the samples but not their mean level.
        const double gainDb = 20.0 * std::log10(soundtest::Rms(out.data(), out.size()) /
                                                soundtest::Rms(in.data(), inSamples));
        // The tolerance leaves room for rate conversion and rounding. At -66.23 dB even a sample
        // of 32767 comes out as about 16, so rounding to whole numbers weighs noticeably there.
        EXPECT_NEAR(gainDb, c.hundredthsDb / 100.0, 0.5);
    }
}

TEST_F(KSampleEffectTest, GlobalVolumesChangeOnlyTheValuesGivenAndReachEffectsAtTheirNextPlay) {
    KSample sample;
    ASSERT_TRUE(sample.LoadSample(files->wav16Stereo.c_str(), 100, true, 1));
    sample.Play();
    const plat::SoundBuffer voice = sample.GetVoiceBuffer(0);
    struct Case {
        int32_t music, effects;
        int32_t musicAfter, effectsAfter;
    };
    // The rows build on each other and must keep their order: the 100 in the first is the music
    // volume from SetUp, and the third keeps the 70 and 30 set before it. Negative means "leave as
    // it is", while 0 is a real volume.
    const Case cases[] = {{-1, 30, 100, 30}, {70, -1, 70, 30}, {-5, -5, 70, 30}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        KSample::SetGlobalVolumes(c.music, c.effects);
        EXPECT_EQ(KSample::GetMusicVolume(), c.musicAfter);
        EXPECT_EQ(KSample::GetEffectsVolume(), c.effectsAfter);
    }
    plat::headless::SoundBufferState state;
    ASSERT_TRUE(plat::headless::InspectSoundBuffer(voice, &state));
    // The effects volume is 0 by now, yet the voice still has the -200 it got at Play with both
    // volumes at 100.
    EXPECT_EQ(state.volume, -200) << "set at Play and untouched since";
    KSample::SetGlobalVolumes(-1, 30);
    sample.Play();
    ASSERT_TRUE(plat::headless::InspectSoundBuffer(voice, &state));
    EXPECT_EQ(state.volume, -2951);
}

TEST_F(KSampleEffectTest, VoiceCountIsLimitedToOneToNine) {
    // Requests below 1 give one voice and those above 9 give nine; 32767 is the largest an int16_t
    // can ask for.
    const struct {
        int16_t asked, voices;
    } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {4, 4}, {9, 9}, {12, 9}, {32767, 9}};
    for (auto c : cases) {
        for (const std::string* path : {&files->wav8Mono, &files->oggMono}) {
            SCOPED_TRACE(testing::Message() << *path << " asked " << c.asked);
            KSample sample;
            ASSERT_TRUE(sample.LoadSample(path->c_str(), 100, false, c.asked));
            EXPECT_EQ(sample.GetVoiceCount(), c.voices);
            const std::vector<uint8_t> first = Contents(sample.GetVoiceBuffer(0));
            // Goes past the object's own count on purpose: with 4 voices, indexes 0 to 3 hold the
            // same sound and the rest must give the null handle 0.
            for (int v = 0; v < KSample::kMaxVoices; ++v) {
                if (v < c.voices) {
                    EXPECT_EQ(Contents(sample.GetVoiceBuffer(v)), first) << "voice " << v;
                } else {
                    EXPECT_EQ(sample.GetVoiceBuffer(v), 0u) << "voice " << v;
                }
            }
        }
    }
}

TEST_F(KSampleEffectTest, EveryPlayAdvancesTheOneNextVoiceSharedByAllObjects) {
    KSample a;
    KSample b;
    KSample c;
    ASSERT_TRUE(a.LoadSample(files->wav16Stereo.c_str(), 100, false, 2));
    ASSERT_TRUE(b.LoadSample(files->wav8Mono.c_str(), 100, false, 2));
    ASSERT_TRUE(c.LoadSample(files->oggMono.c_str(), 100, false, 3));
    ResetNextVoice();
    // Alternating a and b, each always lands on the same voice.
    KSample* order[] = {&a, &b, &a, &b, &a, &a, &a, &c};
    // The index is advanced first, wrapped at the playing object's count, and then used. From 0, a
    // (2 voices) goes to 1, b (2 voices) to 0, and so on; the last a leaves 1, so c (3 voices)
    // plays voice 2.
    const plat::SoundBuffer expected[] = {
        a.GetVoiceBuffer(1), b.GetVoiceBuffer(0), a.GetVoiceBuffer(1), b.GetVoiceBuffer(0),
        a.GetVoiceBuffer(1), a.GetVoiceBuffer(0), a.GetVoiceBuffer(1), c.GetVoiceBuffer(2)};
    for (KSample* s : order) s->Play();
    const auto starts = plat::headless::TakeAudioStarts();
    ASSERT_EQ(starts.size(), std::size(expected));
    for (size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(starts[i].buffer, expected[i]) << i;
}

TEST_F(KSampleEffectTest, PlayStartsFromTheBeginningAfterStopOrWhileSounding) {
    KSample sample;
    ASSERT_TRUE(sample.LoadSample(files->wav16Stereo.c_str(), 100, false, 1));
    const plat::SoundBuffer voice = sample.GetVoiceBuffer(0);
    sample.Play();
    const std::vector<int16_t> first = Pull(1000);
    // The sound has the device's rate, so 1000 device frames use 1000 source frames of 4 bytes
    // each.
    EXPECT_EQ(plat::GetSoundBufferPosition(voice), 4000u);
    sample.Stop();
    // The mixer runs on after Stop, which shows that the position stays because the voice stands
    // still and not because no time passed.
    Pull(500);
    EXPECT_FALSE(plat::IsSoundBufferPlaying(voice));
    EXPECT_EQ(plat::GetSoundBufferPosition(voice), 4000u) << "Stop leaves the position";
    sample.Play();
    EXPECT_EQ(Pull(1000), first);
    sample.Play();  // again while it sounds: one voice, so it restarts
    EXPECT_EQ(Pull(1000), first);
    // Covers the three plays above. The second would start at 4000 if Play went on from where Stop
    // left the voice.
    for (const auto& start : plat::headless::TakeAudioStarts()) {
        EXPECT_EQ(start.position, 0u);
        EXPECT_FALSE(start.looping);
    }

    KSample looping;
    ASSERT_TRUE(looping.LoadSample(files->wav8Mono.c_str(), 100, true, 1));
    looping.Play();
    Pull(44100);  // ten times its length
    EXPECT_TRUE(plat::IsSoundBufferPlaying(looping.GetVoiceBuffer(0)));
}

TEST_F(KSampleEffectTest, TheDeviceOpensWithTheFirstObjectAndClosesWithTheLast) {
    // SetUp uses static functions alone, so no object has opened the device yet.
    EXPECT_FALSE(plat::IsAudioDeviceOpen());
    auto a = std::make_unique<KSample>();
    EXPECT_TRUE(plat::IsAudioDeviceOpen());
    auto b = std::make_unique<KSample>();
    a.reset();
    EXPECT_TRUE(plat::IsAudioDeviceOpen());
    b.reset();
    EXPECT_FALSE(plat::IsAudioDeviceOpen());
    auto c = std::make_unique<KSample>();
    EXPECT_TRUE(plat::IsAudioDeviceOpen());
    EXPECT_TRUE(c->LoadSample(files->wav8Mono.c_str(), 100, false, 1));
    // The openings are those for a and c. Making b while the device was open adds no attempt.
    EXPECT_EQ(plat::headless::AudioOpenAttempts(), 2);  // once per opening
}

// A machine without sound is probed once, not once per object: the objects made while
// another exists play silent without trying the device again.
TEST_F(KSampleEffectTest, WithoutASoundDeviceOnlyTheFirstObjectTriesItUntilAllAreGone) {
    plat::headless::SetAudioDeviceAvailable(false);
    std::vector<std::unique_ptr<KSample>> silent;
    for (int i = 0; i < 34; ++i) {
        silent.push_back(std::make_unique<KSample>());
        EXPECT_FALSE(silent.back()->LoadSample(files->wav8Mono.c_str(), 100, false, 1));
    }
    EXPECT_EQ(plat::headless::AudioOpenAttempts(), 1);
    KSample& first = *silent.front();
    // Loading again on the same object fails too, and the calls after it must do nothing rather
    // than touch a voice that doesn't exist.
    EXPECT_FALSE(first.LoadSample(files->oggMono.c_str(), 100, false, 1));
    EXPECT_EQ(first.GetVoiceBuffer(0), 0u);
    first.Play();
    first.Stop();
    first.SetVolume(50);
    EXPECT_TRUE(plat::headless::TakeAudioStarts().empty());

    // A device that comes back is not seen while the silent objects live...
    plat::headless::SetAudioDeviceAvailable(true);
    {
        // Music fails the same way as effects: this object joins the living silent ones, so the
        // device isn't tried although it is available again.
        KSample track;
        EXPECT_FALSE(track.OpenMusic(files->oggStereo.c_str()));
    }
    // Replacing one of 34 leaves 33 alive in between. The count never reaches zero, so the new
    // object doesn't try the device either.
    silent.pop_back();
    silent.push_back(std::make_unique<KSample>());
    EXPECT_EQ(plat::headless::AudioOpenAttempts(), 1);
    EXPECT_FALSE(plat::IsAudioDeviceOpen());

    // ...and is tried again by the first object made once they are all gone.
    silent.clear();
    KSample heard;
    // One attempt came from the first silent object and one from this one; the track above was
    // destroyed with its block and keeps no count up.
    EXPECT_EQ(plat::headless::AudioOpenAttempts(), 2);
    EXPECT_TRUE(plat::IsAudioDeviceOpen());
    ASSERT_TRUE(heard.LoadSample(files->wav8Mono.c_str(), 100, false, 1));
    heard.Play();
    EXPECT_TRUE(plat::IsSoundBufferPlaying(heard.GetVoiceBuffer(0)));
}

}  // namespace
