// A music track's stream thread against a mixer pulled from another thread, as SDL's audio
// thread pulls it: restarts, volume changes and destruction while it plays. Built also
// under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/audio/ksample.h"
#include "platform/headless/headless_audio.h"
#include "tests/audio/soundfiles.h"

namespace {

using namespace std::chrono_literals;

// Pulls the mixer a little faster than real time until stopped.
class PullingThread {
  public:
    PullingThread()
        : thread_([this] {
              int16_t out[512 * 2];
              while (!stop_.load()) {
                  plat::headless::MixAudio(out, 512);
                  std::this_thread::sleep_for(5ms);
              }
          }) {}
    ~PullingThread() {
        stop_.store(true);
        thread_.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class MusicThreadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::headless::ResetAudio();
        plat::headless::RecordAudio(true);
        KSample::SetGlobalVolumes(100, 100);
        ASSERT_TRUE(soundtest::MakeOgg(folder.File("track.ogg"), 44100, 2, 20000));
        ASSERT_TRUE(soundtest::MakeWav(folder.File("effect.wav"), 22050, 1, 16, 500));
    }
    void TearDown() override {
        KSample::SetGlobalVolumes(100, 100);
        plat::headless::ResetAudio();
    }
    soundtest::TempFolder folder;
};

TEST_F(MusicThreadTest, DestroyingAPlayingTrackEndsItsThreadBeforeItsBufferGoes) {
    PullingThread device;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        auto track = std::make_unique<KSample>();
        ASSERT_TRUE(track->OpenMusic(folder.File("track.ogg").c_str()));
        const plat::SoundBuffer buffer = track->GetVoiceBuffer(0);
        track->PlayMusic(round % 2 == 0);
        std::this_thread::sleep_for(60ms);
        KSample::SetGlobalVolumes(30 + round * 10, -1);
        track->PlayMusic(true);
        std::this_thread::sleep_for(40ms * round);
        track.reset();

        plat::headless::SoundBufferState state;
        EXPECT_FALSE(plat::headless::InspectSoundBuffer(buffer, &state));
        // Nothing of the old track is written or notified any more.
        plat::headless::TakeAudioWrites();
        const uint64_t notified = plat::headless::AudioNotificationCount();
        std::this_thread::sleep_for(60ms);
        for (const auto& w : plat::headless::TakeAudioWrites()) EXPECT_NE(w.buffer, buffer);
        EXPECT_EQ(plat::headless::AudioNotificationCount(), notified);
    }
    EXPECT_FALSE(plat::IsAudioDeviceOpen());
}

TEST_F(MusicThreadTest, LoadingAnEffectIntoAPlayingTrackStopsItsStreamFirst) {
    PullingThread device;
    KSample sample;
    ASSERT_TRUE(sample.OpenMusic(folder.File("track.ogg").c_str()));
    sample.PlayMusic(true);
    std::this_thread::sleep_for(80ms);
    // The stream thread applies the new music volume, reading which volume applies, just
    // before the effect is loaded into the same object.
    KSample::SetGlobalVolumes(60, -1);
    std::this_thread::sleep_for(80ms);
    ASSERT_TRUE(sample.LoadSample(folder.File("effect.wav").c_str(), 100, false, 2));
    sample.Play();
    std::this_thread::sleep_for(30ms);
    plat::headless::SoundBufferState state;
    ASSERT_TRUE(plat::headless::InspectSoundBuffer(sample.GetVoiceBuffer(0), &state));
    EXPECT_EQ(state.format.samplesPerSecond, 22050u);
    // Reopened as music, it streams again.
    ASSERT_TRUE(sample.OpenMusic(folder.File("track.ogg").c_str()));
    sample.PlayMusic(false);
    std::this_thread::sleep_for(80ms);
}

}  // namespace
