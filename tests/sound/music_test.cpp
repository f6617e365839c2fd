// The one current music track and the volume levels the game hands to the engine.
#include "game/sound/music.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/ksample.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "tests/audio/soundfiles.h"

namespace {

// Gives each test a fresh audio state, one playable Ogg file and one WAV file. The music track and
// the volumes are global, so they are put back after each test as well.
class MusicTrackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        plat::headless::ResetAudio();
        plat::headless::RecordAudio(true);
        plat::headless::ClearMessages();
        KSample::SetGlobalVolumes(100, 100);
        ASSERT_TRUE(soundtest::MakeOgg(folder.File("menu.ogg"), 44100, 2, 20000));
        // A sound file that exists but is not Ogg, for the case where opening the track fails.
        ASSERT_TRUE(soundtest::MakeWav(folder.File("notogg.wav"), 44100, 1, 16, 100));
    }
    void TearDown() override {
        // The track is stopped before the audio state under it is reset.
        StopMusicFile();
        KSample::SetGlobalVolumes(100, 100);
        plat::headless::ResetAudio();
    }

    // The buffer of the one track started since the last call.
    static plat::SoundBuffer StartedTrack() {
        // Taking the starts also empties the list, so a later call sees only tracks started after
        // this one.
        const auto starts = plat::headless::TakeAudioStarts();
        EXPECT_EQ(starts.size(), 1u);
        // The expectation above does not end the function, and ASSERT cannot be used in one that
        // returns a value. Returning 0 keeps the code from indexing an empty list.
        if (starts.size() != 1) return 0;
        EXPECT_TRUE(starts[0].looping);
        EXPECT_EQ(starts[0].position, 0u);
        return starts[0].buffer;
    }

    // Waits for the track's stream thread to apply a volume; the last value seen.
    static int32_t AwaitVolume(plat::SoundBuffer buffer, int32_t wanted) {
        plat::headless::SoundBufferState state;
        // The stream thread runs in real time, so the limit uses the steady clock and not the
        // virtual one. Five seconds is only the limit for a failure; a match ends the loop at
        // once.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // The buffer is gone. 1 matches none of the expected volumes, which are all negative.
            if (!plat::headless::InspectSoundBuffer(buffer, &state)) return 1;
        } while (state.volume != wanted && std::chrono::steady_clock::now() < deadline);
        return state.volume;
    }

    soundtest::TempFolder folder;
};

TEST_F(MusicTrackTest, EachTrackReplacesTheLastAndTheSameFileStartsOver) {
    const std::string menu = folder.File("menu.ogg");
    PlayMusicFile(menu.c_str());
    const plat::SoundBuffer first = StartedTrack();
    ASSERT_NE(first, 0u);
    PlayMusicFile(nullptr);
    EXPECT_TRUE(plat::headless::TakeAudioStarts().empty());
    EXPECT_TRUE(plat::IsSoundBufferPlaying(first)) << "no path leaves the track alone";

    PlayMusicFile(menu.c_str());
    const plat::SoundBuffer second = StartedTrack();
    plat::headless::SoundBufferState state;
    EXPECT_FALSE(plat::headless::InspectSoundBuffer(first, &state)) << "the old track is gone";
    EXPECT_TRUE(plat::headless::InspectSoundBuffer(second, &state));

    StopMusicFile();
    EXPECT_FALSE(plat::headless::InspectSoundBuffer(second, &state));
    // Stopping the only track also closes the audio device.
    EXPECT_FALSE(plat::IsAudioDeviceOpen());
    // Stopping again without a track must do no harm.
    StopMusicFile();
}

TEST_F(MusicTrackTest, VolumeLevelsReachTheEngineOnlyWhileATrackExists) {
    // No track exists yet, so both volumes must stay at the 100 set by SetUp.
    SetGameVolumes(50, 50);
    EXPECT_EQ(KSample::GetMusicVolume(), 100);
    EXPECT_EQ(KSample::GetEffectsVolume(), 100);

    PlayMusicFile(folder.File("menu.ogg").c_str());
    const plat::SoundBuffer track = StartedTrack();
    // The rows build on each other, because -1 leaves a volume as it is. Row two keeps effects at
    // 50 from row one, and row three keeps music at 80, so the track stays at -1349 while only the
    // effects change.
    const struct {
        int music, effects;
        int32_t musicAfter, effectsAfter;
        int32_t trackDb;  // object volume 80 under the music volume
    } cases[] = {
        {50, 50, 50, 50, -2344},
        {80, -1, 80, 50, -1349},
        {-1, 30, 80, 30, -1349},
        {0, 90, 0, 90, -10000},
    };
    for (auto c : cases) {
        SetGameVolumes(c.music, c.effects);
        EXPECT_EQ(KSample::GetMusicVolume(), c.musicAfter);
        EXPECT_EQ(KSample::GetEffectsVolume(), c.effectsAfter);
        EXPECT_EQ(AwaitVolume(track, c.trackDb), c.trackDb) << "music " << c.music;
    }
    EXPECT_TRUE(plat::IsSoundBufferPlaying(track)) << "level 0 keeps the track playing, silent";
}

TEST_F(MusicTrackTest, ATrackThatCannotBeOpenedStaysCurrentAndSilent) {
    PlayMusicFile(folder.File("notogg.wav").c_str());
    ASSERT_EQ(plat::headless::Messages().size(), 1u);
    EXPECT_EQ(plat::headless::Messages()[0].text, "error could not detect ogg file");
    EXPECT_TRUE(plat::headless::TakeAudioStarts().empty());
    // It still counts as the current track for the volume levels.
    SetGameVolumes(40, 60);
    EXPECT_EQ(KSample::GetMusicVolume(), 40);
    EXPECT_EQ(KSample::GetEffectsVolume(), 60);

    PlayMusicFile(folder.File("missing.ogg").c_str());
    // The count still includes the message from the WAV file, so 1 means that nothing was added.
    EXPECT_EQ(plat::headless::Messages().size(), 1u) << "a missing file shows nothing";
    StopMusicFile();
    // After the stop there is no current track, so level 10 is ignored and music stays at the 40
    // set earlier.
    SetGameVolumes(10, 10);
    EXPECT_EQ(KSample::GetMusicVolume(), 40);
}

// Held, a track asked for is noted but not opened; let go, the last one asked for starts,
// and one stopped meanwhile does not.
TEST_F(MusicTrackTest, AHeldTrackStartsWhenLetGo) {
    const std::string menu = folder.File("menu.ogg");
    HoldMusic(true);
    PlayMusicFile(menu.c_str());
    EXPECT_EQ(CurrentMusicFile(), menu);
    EXPECT_TRUE(plat::headless::TakeAudioStarts().empty());
    HoldMusic(false);
    EXPECT_NE(StartedTrack(), 0u);
    HoldMusic(true);
    PlayMusicFile(menu.c_str());
    StopMusicFile();
    HoldMusic(false);
    EXPECT_TRUE(plat::headless::TakeAudioStarts().empty());
    EXPECT_EQ(CurrentMusicFile(), "");
}

// Each failed open of a damaged track costs the decoder memory it never gives back: such a
// track is tried once a run, as the menu's track is at every return to the menu, while a
// good track opens each time.
TEST_F(MusicTrackTest, ATrackThatFailedToOpenIsNotOpenedAgain) {
    const std::string damaged = folder.File("notogg.wav");
    const std::string menu = folder.File("menu.ogg");
    for (int visit = 0; visit < 3; ++visit) {
        PlayMusicFile(damaged.c_str());
        EXPECT_EQ(CurrentMusicFile(), damaged);
        PlayMusicFile(menu.c_str());
        EXPECT_NE(StartedTrack(), 0u) << "visit " << visit;
    }
    ASSERT_EQ(plat::headless::Messages().size(), 1u);
    EXPECT_EQ(plat::headless::Messages()[0].text, "error could not detect ogg file");
}

}  // namespace
