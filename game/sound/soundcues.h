// The game's 34 effect files and the 15 cues that play them.
#pragma once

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
