// Tunes written as text (melody, chords per bar, accompaniment and drum patterns)
// and their arrangement into a note list for the synthesiser.
//
// Melody: space-separated notes "5q", "3'e.", "#4s", "rh" (rest), "_q" (holds the
// note before a little longer), "|" between bars (checked). A note is a scale degree
// 1-7 with an optional sharp or flat before it, ' or , for an octave up or down, and
// a length: w whole, h half, q quarter, e eighth, s sixteenth, an optional '.' for
// dotted and 't' for a triplet.
// Chords: one token per bar, a scale degree with an optional M or m that forces a
// major or minor third; "4,5" splits the bar between two chords.
// Patterns: one character per sixteenth, bars one after the other, repeated as
// needed: '1' '3' '5' '7' chord tones above the root, '8' the root an octave up,
// 'l' the fifth below the root, 'c' the triad, 'C' the triad with its seventh,
// '-' holds the note before, '.' is silence. A drum pattern is "key:steps;key:steps"
// with 'x' accented, 'o' plain and 'g' ghost strokes.
#pragma once

#include <string>
#include <vector>

#include "tools/datagen/audio_notes.h"

namespace audio {

enum class Role { Melody, Harmony, Comp, Bass, Drums };

struct Section {
    char name = 'A';
    std::string chords;
    std::string melody;
};

struct Part {
    Role role = Role::Melody;
    int channel = 0;
    int program = 0;
    int volume = 100;
    int pan = 64;
    int reverb = 40;
    int base = 60;  // MIDI key of degree 1 (melody) or lowest root (comp, bass)
    int velocity = 90;
    std::string pattern;   // comp, bass and drums
    std::string fill;      // drums: replaces the pattern in a section's last bar
    std::string sections;  // the section names it plays in; empty for all
    double gate = 0.9;     // part of each note's written length that sounds
};

struct Tune {
    std::string file;
    std::vector<int> mode;  // seven semitone offsets from the tonic
    int tonic = 60;         // MIDI key of the tonic, for the harmony
    double bpm = 110.0;
    int beatsPerBar = 4;
    double swing = 0.0;  // share of a beat by which off-beat eighths come late
    std::vector<Section> sections;
    std::string form;  // section names in playing order; the whole form loops
    std::vector<Part> parts;
    unsigned seed = 1;
};

extern const std::vector<int> kMajor;
extern const std::vector<int> kMinor;
extern const std::vector<int> kDorian;
extern const std::vector<int> kMixolydian;
extern const std::vector<int> kHarmonicMinor;

// Turns the tune into notes; on a malformed tune returns false with the reason.
bool ArrangeTune(const Tune& tune, Score& score, std::string& error);

// Seconds the whole form lasts, once round.
double TuneSeconds(const Tune& tune);

}  // namespace audio
