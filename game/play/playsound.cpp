/*
 * Passes gameplay cues to PlaySoundCue, skipping the observer while it is null.
 */
#include "game/play/playsound.h"

void (*gameplayCueObserver)(SoundCue cue) = nullptr;

void PlayGameplayCue(SoundCue cue) {
    if (gameplayCueObserver) gameplayCueObserver(cue);
    PlaySoundCue(cue);
}
