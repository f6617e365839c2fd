// The game's 34 effect files and the 15 cues that play them.
#pragma once

#include <cstdint>

enum class SoundCue {
    WallBounce,
    PowerUp,
    FruitCatch,
    BatLarger,
    ExtraLife,
    BatLower,
    BallKnock,
    BallBounce,
    SpaceInvaders,
    MetalCrate,
    Shoot,
    BatHit,
    BatHitHeavy,
    Crate,
    Monkey,
};

// Loads the 34 effects from data/audio/ (a failed load leaves a silent slot).
void LoadGameSounds();
// Destroys the 34 effects; the music track is not touched.
void FreeGameSounds();
// Plays one cue by its rotation, single or random rule.
void PlaySoundCue(SoundCue cue);
// While held, a cue moves its rotation on and draws its random number as ever, but
// nothing sounds: a game brought back unseen is not heard either.
void HoldSoundCues(bool held);

// Where each cue that rotates through its samples stands, so that a replayed game
// plays the very samples its recording played.
struct CueRotation {
    uint32_t wallBounce = 0;
    uint32_t fruitCatch = 0;
    uint16_t ballKnock = 0;
    uint16_t metalCrate = 0;
    uint16_t batHit = 0;
    uint16_t batHitHeavy = 0;
    uint16_t crate = 0;
};
CueRotation GetCueRotation();
// A position beyond its cue's samples starts that cue from its first.
void SetCueRotation(const CueRotation& rotation);
