// The sdl backend end to end, on SDL's disk audio driver: a WAV effect and a looping Ogg
// track are mixed into the recorded file, which is therefore not silent.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/ksample.h"
#include "platform/audio.h"
#include "tests/audio/soundfiles.h"

namespace {

using namespace std::chrono_literals;

TEST(SdlDiskAudioTest, AnEffectAndALoopingTrackReachTheRecordedOutput) {
    soundtest::TempFolder folder;
    const std::string recorded = folder.File("output.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recorded.c_str(), 1);
    ASSERT_TRUE(soundtest::MakeWav(folder.File("effect.wav"), 22050, 1, 16, 4410));
    ASSERT_TRUE(soundtest::MakeOgg(folder.File("track.ogg"), 44100, 2, 8000));
    {
        KSample effect;
        KSample track;
        ASSERT_TRUE(plat::IsAudioDeviceOpen());
        ASSERT_TRUE(effect.LoadSample(folder.File("effect.wav").c_str(), 100, false, 1));
        ASSERT_TRUE(track.OpenMusic(folder.File("track.ogg").c_str()));
        track.PlayMusic(true);
        effect.Play();
        std::this_thread::sleep_for(700ms);
        effect.Play();
        std::this_thread::sleep_for(300ms);
    }
    EXPECT_FALSE(plat::IsAudioDeviceOpen());
    const std::vector<int16_t> samples = soundtest::AsSamples16(soundtest::ReadBytes(recorded));
    // About a second of 44100 Hz stereo, paced by the driver.
    ASSERT_GT(samples.size(), 44100u / 2);
    EXPECT_GT(soundtest::Rms(samples.data(), samples.size()), 300.0);
}

}  // namespace
