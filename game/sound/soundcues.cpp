// The game's 34 effects and the 15 cues that play them by rotation, singly or at random.
#include "game/sound/soundcues.h"

#include <cstdint>
#include <cstdio>

#include "engine/audio/ksample.h"
#include "engine/ksystem.h"
#include "game/sound/effectfiles.h"
#include "game/toolkit/random.h"

namespace {

enum Slot : int {
    MonkeyA = 0,
    BallBat1 = 3,  // the ball-bat list: slots 3..14
    BallBat2 = 4,
    Heavy1 = 12,
    Fruit1 = 15,
    Fruit3 = 17,
    Crate1 = 18,
    ShootSlot = 21,
    LargerSlot = 22,
    LowerSlot = 23,
    ExtraLifeSlot = 24,
    Metal1 = 25,
    SpaceInvSlot = 31,
    Wall1 = 32,
};

constexpr int kBallBatCount = 12;
constexpr int kBatHitCount = 8;  // the first eight of the ball-bat list
constexpr int kMonkeyVolume = 60;

KSample* effectSlots[kEffectFileCount] = {};
bool cuesHeld = false;

// Rotation counters, never reset; BallKnock and BatHit share samples, not positions.
uint32_t wallBounceCount = 0;
uint32_t fruitCatchCount = 0;
uint16_t ballKnockCount = 0;
uint16_t metalCrateCount = 0;
uint16_t batHitCount = 0;
uint16_t batHitHeavyCount = 0;
uint16_t crateCount = 0;

// The effect in slot, or null when there is none or the cues are held.
KSample* Sounding(int slot) {
    return cuesHeld ? nullptr : effectSlots[slot];
}

void PlaySlot(int slot) {
    if (KSample* sample = Sounding(slot)) sample->Play();
}

// The number of samples each rotating cue goes through.
constexpr int kWallBounceSamples = 2;
constexpr int kFruitCatchSamples = 3;
constexpr int kMetalCrateSamples = 3;
constexpr int kBatHitHeavySamples = 3;
constexpr int kCrateSamples = 2;

template <typename Counter>
Counter WithinSamples(Counter counter, int entries) {
    return static_cast<int64_t>(counter) < entries ? counter : Counter{0};
}

// Plays the entry at the counter, then moves the counter on, wrapping at entries.
template <typename Counter>
void PlayRotating(int firstSlot, int entries, Counter& counter) {
    PlaySlot(firstSlot + static_cast<int>(counter));
    counter = static_cast<Counter>(counter + 1);
    if (static_cast<int>(counter) >= entries) counter = 0;
}

}  // namespace

void LoadGameSounds() {
    for (int i = 0; i < kEffectFileCount; ++i) {
        delete effectSlots[i];
        char name[64];
        std::snprintf(name, sizeof name, "data/audio/%s", kEffectFiles[i]);
        auto* sample = new KSample();
        // A missing or broken file leaves a silent object in its slot.
        // Kept on purpose (docs/behaviour.md, "One voice an effect").
        sample->LoadSample(ResolveAppPath(name), 0, false, 1);
        sample->SetVolume(100);
        effectSlots[i] = sample;
    }
}

void FreeGameSounds() {
    for (auto& slot : effectSlots) {
        delete slot;
        slot = nullptr;
    }
}

void PlaySoundCue(SoundCue cue) {
    switch (cue) {
        case SoundCue::WallBounce:
            PlayRotating(Wall1, kWallBounceSamples, wallBounceCount);
            break;
        case SoundCue::PowerUp:
            PlaySlot(Fruit3);
            break;
        case SoundCue::FruitCatch:
            PlayRotating(Fruit1, kFruitCatchSamples, fruitCatchCount);
            break;
        case SoundCue::BatLarger:
            PlaySlot(LargerSlot);
            break;
        case SoundCue::ExtraLife:
            PlaySlot(ExtraLifeSlot);
            break;
        case SoundCue::BatLower:
            PlaySlot(LowerSlot);
            break;
        case SoundCue::BallKnock:
            PlayRotating(BallBat1, kBallBatCount, ballKnockCount);
            break;
        case SoundCue::BallBounce:
            PlaySlot(BallBat2);
            break;
        case SoundCue::SpaceInvaders:
            PlaySlot(SpaceInvSlot);
            break;
        case SoundCue::MetalCrate:
            PlayRotating(Metal1, kMetalCrateSamples, metalCrateCount);
            break;
        case SoundCue::Shoot:
            if (KSample* shot = Sounding(ShootSlot)) {
                shot->Stop();
                shot->Play();
            }
            break;
        case SoundCue::BatHit:
            PlayRotating(BallBat1, kBatHitCount, batHitCount);
            break;
        case SoundCue::BatHitHeavy:
            PlayRotating(Heavy1, kBatHitHeavySamples, batHitHeavyCount);
            break;
        case SoundCue::Crate:
            PlayRotating(Crate1, kCrateSamples, crateCount);
            break;
        case SoundCue::Monkey: {
            // The draw comes first, whether or not the chosen sample exists.
            const int slot = MonkeyA + NextRandom() % 3;
            KSample* sample = effectSlots[slot];
            if (sample == nullptr) break;
            if (!cuesHeld) sample->Play();
            // Turns the sound just started down, and keeps it down for later plays.
            sample->SetVolume(kMonkeyVolume);
            break;
        }
    }
}

void HoldSoundCues(bool held) {
    cuesHeld = held;
}

CueRotation GetCueRotation() {
    return CueRotation{wallBounceCount, fruitCatchCount,  ballKnockCount, metalCrateCount,
                       batHitCount,     batHitHeavyCount, crateCount};
}

void SetCueRotation(const CueRotation& r) {
    wallBounceCount = WithinSamples(r.wallBounce, kWallBounceSamples);
    fruitCatchCount = WithinSamples(r.fruitCatch, kFruitCatchSamples);
    ballKnockCount = WithinSamples(r.ballKnock, kBallBatCount);
    metalCrateCount = WithinSamples(r.metalCrate, kMetalCrateSamples);
    batHitCount = WithinSamples(r.batHit, kBatHitCount);
    batHitHeavyCount = WithinSamples(r.batHitHeavy, kBatHitHeavySamples);
    crateCount = WithinSamples(r.crate, kCrateSamples);
}
