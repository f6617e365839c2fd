// Gameplay's sound cues go through here so that tests can watch them.
#pragma once

#include "game/sound/soundcues.h"

// Called before each gameplay cue plays; null by default.
extern void (*gameplayCueObserver)(SoundCue cue);

// Tells the observer, then plays the cue.
void PlayGameplayCue(SoundCue cue);
