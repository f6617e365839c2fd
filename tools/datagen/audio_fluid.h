// Offline rendering of note lists through FluidSynth with a General MIDI soundfont.
#pragma once

#include <fluidsynth.h>

#include <string>
#include <vector>

#include "tools/datagen/audio_signal.h"

namespace audio {

inline constexpr const char* kGeneralMidiSoundfont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
inline constexpr int kDrumChannel = 9;  // the tenth MIDI channel

struct ChannelSetup {
    int channel = 0;
    int program = 0;  // General MIDI program, counted from 0
    int volume = 100;
    int pan = 64;
    int reverb = 40;
};

struct Note {
    double start = 0.0;  // seconds
    double length = 0.0;
    int channel = 0;
    int key = 60;
    int velocity = 90;
};

struct Score {
    std::vector<ChannelSetup> channels;
    std::vector<Note> notes;
    // The piece repeats every loopSeconds; sound still ringing then (reverb, releases,
    // notes held over the bar line) is laid back over the start, so the loop is seamless.
    double loopSeconds = 0.0;
    double tailSeconds = 4.0;
};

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
    std::string soundfont_;
    int rate_ = 44100;
    int sfont_ = -1;
};

}  // namespace audio
