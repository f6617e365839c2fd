// Offline rendering of note lists through FluidSynth with a General MIDI soundfont.
#pragma once

#include <fluidsynth.h>

#include <string>

#include "tools/datagen/audio_notes.h"
#include "tools/datagen/audio_signal.h"

namespace audio {

// Debian's fluidr3mono-gm-soundfont: the instruments of Fluid (R3), in mono and with
// compressed samples, an 18 MB download where the stereo original is 120 MB.
inline constexpr const char* kGeneralMidiSoundfont = "/usr/share/sounds/sf3/FluidR3Mono_GM.sf3";
// One synthesiser with the soundfont loaded once; renders any number of scores,
// one after another, from the same clean state each time.
class FluidRenderer {
  public:
    FluidRenderer() = default;
    ~FluidRenderer();
    FluidRenderer(const FluidRenderer&) = delete;
    FluidRenderer& operator=(const FluidRenderer&) = delete;

    bool Open(const std::string& soundfont, int rate);
    // Renders exactly loopSeconds of stereo sound with the tail folded onto the start.
    bool Render(const Score& score, Stereo& out);

  private:
    bool Reset();
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    int rate_ = 44100;
    int sfont_ = -1;
};

}  // namespace audio
