// A piece as notes for General MIDI instruments, before it is rendered.
#pragma once

#include <vector>

namespace audio {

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

}  // namespace audio
