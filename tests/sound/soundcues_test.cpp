// The game's cues over its 34 effect files, made by sox and oggenc in a program folder of
// their own; which file a cue played is read from the headless device's start records.
#include "game/sound/soundcues.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/audio/ksample.h"
#include "engine/ksystem.h"
#include "game/sound/effectfiles.h"
#include "game/sound/music.h"
#include "game/toolkit/random.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_audio.h"
#include "tests/audio/soundfiles.h"

namespace {

// A program folder filled once for the whole suite, and a table from buffer size to file name that
// lets Played() say which file a started buffer came from. Each test then gets a reset device and
// freshly loaded sounds, so volumes changed by one test do not reach the next. The two static
// pointers are filled in SetUpTestSuite and have to stay valid until TearDownTestSuite.
class SoundCueTest : public ::testing::Test {
  protected:
    // Every file gets its own length, so a started buffer's size names its file.
    static void SetUpTestSuite() {
        program = new soundtest::TempFolder();
        bySize = new std::map<uint32_t, std::string>();
        const std::string audio = program->File("data/audio");
        std::filesystem::create_directories(audio);
        plat::headless::ResetAudio();
        for (int i = 0; i < kEffectFileCount; ++i) {
            const std::string name = kEffectFiles[i];
            const std::string path = audio + "/" + name;
            // File 0 gets 800 frames, file 1 gets 840, and so on in steps of 40, so no two files
            // are equally long.
            const int frames = 800 + 40 * i;
            const bool made = name.ends_with(".wav")
                                  ? soundtest::MakeWav(path, 22050, 1, 16, frames)
                                  : soundtest::MakeOgg(path, 22050, 1, frames);
            ASSERT_TRUE(made) << name;
            KSample probe;
            // The size is read from a buffer loaded through KSample instead of being computed from
            // the frame count, so the table holds what the loader really allocates. A repeated
            // size would make two files indistinguishable, and the failed emplace stops the suite
            // there.
            ASSERT_TRUE(probe.LoadSample(path.c_str(), 100, false, 1)) << name;
            plat::headless::SoundBufferState state;
            ASSERT_TRUE(plat::headless::InspectSoundBuffer(probe.GetVoiceBuffer(0), &state));
            ASSERT_TRUE(bySize->emplace(state.size, name).second) << name;
        }
    }
    static void TearDownTestSuite() {
        delete bySize;
        delete program;
    }
    // The order matters: the executable directory is set before InitAppDirectory reads it, and
    // that has to happen before LoadGameSounds looks for the files. Recording is switched on last,
    // so the records begin with the test's own cues.
    void SetUp() override {
        plat::headless::ResetAudio();
        plat::headless::SetExecutableDirectory(program->Path());
        InitAppDirectory();
        KSample::SetGlobalVolumes(100, 100);
        LoadGameSounds();
        plat::headless::RecordAudio(true);
    }
    // The sounds are freed before the device they were loaded on is reset, the reverse of the
    // order in SetUp.
    void TearDown() override {
        FreeGameSounds();
        plat::headless::ResetAudio();
    }

    // The files started since the last call, in order.
    static std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const auto& s : plat::headless::TakeAudioStarts()) {
            EXPECT_EQ(s.position, 0u) << "a cue plays its sound from the beginning";
            auto it = bySize->find(s.size);
            // A size that is not in the table becomes "?", so the caller's comparison fails with a
            // readable list instead of dereferencing end().
            names.push_back(it == bySize->end() ? "?" : it->second);
        }
        return names;
    }

    static soundtest::TempFolder* program;
    static std::map<uint32_t, std::string>* bySize;
};

soundtest::TempFolder* SoundCueTest::program = nullptr;
std::map<uint32_t, std::string>* SoundCueTest::bySize = nullptr;

// The rotation counters live for the whole program, so this one test owns them all.
TEST_F(SoundCueTest, EachCuePlaysItsFilesInItsOwnRotation) {
    using C = SoundCue;
    // The order of the steps is part of the test, because a cue's later step goes on where its
    // earlier one stopped. BallKnock plays 5 and then 8 times: its twelve files run out at play
    // 12, and play 13 is ballbat1.ogg again. BatHit plays 3 and then 6 times and is back at
    // ballbat1.ogg on play 9, so its round has eight files.
    const struct Step {
        SoundCue cue;
        int times;
        std::vector<std::string> files;
    } steps[] = {
        {C::WallBounce,
         10,
         {"wall.ogg", "wall2.ogg", "wall.ogg", "wall2.ogg", "wall.ogg", "wall2.ogg", "wall.ogg",
          "wall2.ogg", "wall.ogg", "wall2.ogg"}},
        {C::BallKnock,
         5,
         {"ballbat1.ogg", "ballbat2.ogg", "ballbat3.ogg", "ballbatlow_2.ogg", "ballbatlow_3.ogg"}},
        // BatHit shares the samples but keeps its own count.
        {C::BatHit, 3, {"ballbat1.ogg", "ballbat2.ogg", "ballbat3.ogg"}},
        {C::BallKnock,
         8,
         {"ballbatlow1.ogg", "ballbatmedium1.ogg", "ballbatmedium2.ogg", "ballbatmedium3.ogg",
          "ballbatheavy1.ogg", "ballbatheavy2.ogg", "ballbatheavy3.ogg", "ballbat1.ogg"}},
        {C::BatHit,
         6,
         {"ballbatlow_2.ogg", "ballbatlow_3.ogg", "ballbatlow1.ogg", "ballbatmedium1.ogg",
          "ballbatmedium2.ogg", "ballbat1.ogg"}},
        {C::FruitCatch, 4, {"fruit_1.ogg", "fruit_2.ogg", "fruit_3.ogg", "fruit_1.ogg"}},
        {C::FruitCatch, 2, {"fruit_2.ogg", "fruit_3.ogg"}},
        {C::PowerUp, 2, {"fruit_3.ogg", "fruit_3.ogg"}},
        {C::MetalCrate,
         4,
         {"cassecaissemetal1.ogg", "cassecaissemetal2.ogg", "cassecaissemetal3.ogg",
          "cassecaissemetal1.ogg"}},
        {C::BatHitHeavy,
         4,
         {"ballbatheavy1.ogg", "ballbatheavy2.ogg", "ballbatheavy3.ogg", "ballbatheavy1.ogg"}},
        {C::Crate, 3, {"cassecaisse1.ogg", "cassecaisse2.ogg", "cassecaisse1.ogg"}},
        {C::BatLarger, 1, {"larger.ogg"}},
        {C::ExtraLife, 1, {"extralife.ogg"}},
        {C::BatLower, 1, {"lower.ogg"}},
        {C::BallBounce, 2, {"ballbat2.ogg", "ballbat2.ogg"}},
        {C::SpaceInvaders, 1, {"spaceinv.ogg"}},
        {C::Shoot, 2, {"shoot.ogg", "shoot.ogg"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "cue " << static_cast<int>(step.cue));
        std::vector<std::string> played;
        for (int i = 0; i < step.times; ++i) {
            PlaySoundCue(step.cue);
            // The names are gathered over all repeats, so a cue that starts nothing, or two sounds
            // at once, makes the list differ from the expected one.
            for (const auto& name : Played()) played.push_back(name);
        }
        EXPECT_EQ(played, step.files);
    }
    // Every effect plays at object volume 100: index 99 under the effects volume 100.
    PlaySoundCue(SoundCue::SpaceInvaders);
    // The loop above has already taken its own start records, so exactly one is left here.
    const auto starts = plat::headless::TakeAudioStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].volume, -200);
    EXPECT_FALSE(starts[0].looping);
}

// Held, the cues sound nothing but go through their rotations and random draws as ever:
// let go, each goes on from where the held ones left it, as if they had sounded.
TEST_F(SoundCueTest, HeldCuesSoundNothingAndMoveOnAsEver) {
    SetCueRotation(CueRotation{});
    RandomSeed() = 7;
    PlaySoundCue(SoundCue::Monkey);
    const uint32_t afterOneDraw = RandomSeed();
    plat::headless::TakeAudioStarts();
    RandomSeed() = 7;
    HoldSoundCues(true);
    PlaySoundCue(SoundCue::Monkey);
    for (SoundCue cue : {SoundCue::Crate, SoundCue::WallBounce, SoundCue::Shoot, SoundCue::PowerUp,
                         SoundCue::FruitCatch}) {
        PlaySoundCue(cue);
    }
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(RandomSeed(), afterOneDraw) << "the held monkey drew its number";
    HoldSoundCues(false);
    PlaySoundCue(SoundCue::Crate);
    PlaySoundCue(SoundCue::WallBounce);
    PlaySoundCue(SoundCue::FruitCatch);
    EXPECT_EQ(Played(), (std::vector<std::string>{"cassecaisse2.ogg", "wall2.ogg", "fruit_2.ogg"}));
    SetCueRotation(CueRotation{});
}

TEST_F(SoundCueTest, MonkeyDrawsOneRandomValueAndTurnsItsSoundDownToSixty) {
    // Listed by the value of the draw modulo 3, not alphabetically: 0 is monkeya, 1 is monkeyd and
    // 2 is monkeyb.
    const char* const monkeys[3] = {"monkeya.wav", "monkeyd.wav", "monkeyb.wav"};
    // Kept per sound, since the lowered volume stays with the sound that was played and the other
    // two are still at their loaded volume.
    bool playedBefore[3] = {};
    int picks[3] = {};
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // The test draws first to learn the expected pick and the generator state after one draw,
        // then puts the seed back so that the cue makes the same draw.
        RandomSeed() = seed;
        const int pick = NextRandom() % 3;
        const uint32_t afterOneDraw = RandomSeed();
        RandomSeed() = seed;
        PlaySoundCue(SoundCue::Monkey);
        EXPECT_EQ(RandomSeed(), afterOneDraw) << "exactly one draw per cue";
        const auto starts = plat::headless::TakeAudioStarts();
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(bySize->at(starts[0].size), monkeys[pick]);
        // Heard first at object volume 100, turned down at once, and kept at 60 after.
        EXPECT_EQ(starts[0].volume, playedBefore[pick] ? -1479 : -200) << "seed " << seed;
        plat::headless::SoundBufferState state;
        // The start record holds the volume at the moment of starting, while the buffer shows the
        // volume now. Reading both proves that the sound is turned down after its start and not
        // before.
        ASSERT_TRUE(plat::headless::InspectSoundBuffer(starts[0].buffer, &state));
        EXPECT_EQ(state.volume, -1479);
        playedBefore[pick] = true;
        ++picks[pick];
    }
    for (int count : picks) EXPECT_GT(count, 0) << "the seeds reach all three sounds";
}

TEST_F(SoundCueTest, MissingFilesLeaveSilentSlotsAndFreeingEmptiesThemAll) {
    // SetUp has already loaded the full set, so it is freed first; the files have to be absent
    // while LoadGameSounds runs.
    FreeGameSounds();
    EXPECT_FALSE(plat::IsAudioDeviceOpen()) << "the last effect closed the device";
    const std::string audio = program->File("data/audio");
    std::filesystem::rename(audio + "/extralife.ogg", audio + "/extralife.kept");
    std::filesystem::rename(audio + "/monkeya.wav", audio + "/monkeya.kept");
    LoadGameSounds();
    // The names are put back right after loading, because the folder is shared by the whole suite
    // and another test may load from it next.
    std::filesystem::rename(audio + "/extralife.kept", audio + "/extralife.ogg");
    std::filesystem::rename(audio + "/monkeya.kept", audio + "/monkeya.wav");

    PlaySoundCue(SoundCue::ExtraLife);
    EXPECT_TRUE(Played().empty());
    // A neighbouring cue still plays its own file, so the missing one has not shifted or stopped
    // the others.
    PlaySoundCue(SoundCue::BatLower);
    EXPECT_EQ(Played(), std::vector<std::string>{"lower.ogg"});
    // A draw that lands on the silent monkey still uses up its random value.
    RandomSeed() = 1;
    // Steps the generator until the next draw would pick monkey 0, the missing file, then restores
    // the state from before that draw so the cue repeats it.
    while (true) {
        const uint32_t seed = RandomSeed();
        if (NextRandom() % 3 == 0) {
            RandomSeed() = seed;
            break;
        }
    }
    const uint32_t before = RandomSeed();
    PlaySoundCue(SoundCue::Monkey);
    EXPECT_TRUE(Played().empty());
    EXPECT_NE(RandomSeed(), before);

    FreeGameSounds();
    EXPECT_FALSE(plat::IsAudioDeviceOpen());
    // A cue after freeing must find an empty slot and start nothing.
    PlaySoundCue(SoundCue::BatLarger);
    EXPECT_TRUE(Played().empty());
}

// Without a sound device the game's 34 effects and the tracks of its screens try the
// device once between them, and play nothing.
TEST_F(SoundCueTest, WithoutASoundDeviceTheGameTriesTheDeviceOnce) {
    FreeGameSounds();
    plat::headless::ResetAudio();
    plat::headless::SetAudioDeviceAvailable(false);
    plat::headless::RecordAudio(true);
    LoadGameSounds();
    const std::string track = program->File("data/audio/lower.ogg");
    for (int screen = 0; screen < 3; ++screen) PlayMusicFile(track.c_str());
    PlaySoundCue(SoundCue::BatLower);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(plat::headless::AudioOpenAttempts(), 1);
    StopMusicFile();
    FreeGameSounds();

    // With every sound object gone, the next start tries again.
    plat::headless::SetAudioDeviceAvailable(true);
    LoadGameSounds();
    EXPECT_EQ(plat::headless::AudioOpenAttempts(), 2);
    PlaySoundCue(SoundCue::BatLower);
    EXPECT_EQ(Played(), std::vector<std::string>{"lower.ogg"});
}

}  // namespace
