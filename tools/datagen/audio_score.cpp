/*
 * Turns a tune written as short text into timed MIDI notes. ArrangeTune walks the letters of the
 * form, parses the chords and melody of each section, checks that their lengths agree, and hands
 * each part that plays there to MelodyPart, PatternPart or DrumPart according to its role. These
 * place notes in beats through Builder::Add, which converts them to seconds and adds swing and
 * small random variations. A bad text ends the work with false and a message in error.
 */
#include "tools/datagen/audio_score.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "tools/datagen/audio_signal.h"

namespace audio {

// Semitones of the seven degrees above the tonic. DegreeSemitones indexes these with 0 to 6 and
// adds octaves itself, so a mode must have exactly seven entries.
const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> kMixolydian = {0, 2, 4, 5, 7, 9, 10};
const std::vector<int> kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};

namespace {

struct Chord {
    int root = 0;  // semitones above the tonic, 0..11
    int third = 4;
    int fifth = 7;
    int seventh = 10;  // all intervals above the root
};

struct MelodyNote {
    double beat = 0.0;  // from the start of the section
    double beats = 1.0;
    int degree = 0;  // counted from 0; below 0 and above 6 reach other octaves
    int shift = 0;   // sharp or flat, in semitones
    bool rest = false;
};

// Division that rounds down for a positive b. Plain C++ division would give 0 for -1 / 7, but
// degree -1 belongs to the octave below: here -1 gives -1 and -8 gives -2.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Accepts degrees of any octave. In kMajor, degree 9 is index 2 one octave up, 4 + 12 = 16, and
// degree -1 is index 6 one octave down, 11 - 12 = -1.
int DegreeSemitones(const std::vector<int>& mode, int degree) {
    const int octave = FloorDiv(degree, 7);
    return mode[static_cast<size_t>(degree - octave * 7)] + 12 * octave;
}

std::vector<std::string> Split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// Reads a digit 1 to 7, optionally followed by M or m. The chord is stacked in thirds from the
// mode itself, and the letter only replaces its third. In kMinor, "5" has root 7, third 3, fifth 7
// and seventh 10; "5M" raises the third to 4.
bool ParseChord(const std::vector<int>& mode, const std::string& token, Chord& chord) {
    if (token.empty() || token[0] < '1' || token[0] > '7') return false;
    const int d = token[0] - '1';
    const int root = DegreeSemitones(mode, d);
    // Only the stored root is folded into one octave. The intervals are taken from the unfolded
    // root, so they stay positive.
    chord.root = root % 12;
    chord.third = DegreeSemitones(mode, d + 2) - root;
    chord.fifth = DegreeSemitones(mode, d + 4) - root;
    chord.seventh = DegreeSemitones(mode, d + 6) - root;
    for (size_t i = 1; i < token.size(); ++i) {
        if (token[i] == 'M') {
            chord.third = 4;
        } else if (token[i] == 'm') {
            chord.third = 3;
        } else {
            return false;
        }
    }
    return true;
}

// Chords of a section, one per half bar or whole bar, as (start beat, chord).
bool ParseChords(const Tune& tune, const Section& s, std::vector<std::pair<double, Chord>>& out,
                 int& bars, std::string& error) {
    bars = 0;
    for (const std::string& bar : Split(s.chords)) {
        std::vector<std::string> halves;
        size_t from = 0;
        while (true) {
            const size_t comma = bar.find(',', from);
            // Without a further comma, find returns npos and substr takes the rest of the word. A
            // trailing comma leaves an empty piece, which ParseChord refuses.
            halves.push_back(bar.substr(from, comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        for (size_t h = 0; h < halves.size(); ++h) {
            Chord c;
            if (!ParseChord(tune.mode, halves[h], c)) {
                error = "bad chord '" + halves[h] + "'";
                return false;
            }
            // The pieces share the bar evenly. With 4 beats to a bar, the second of two chords in
            // bar 2 (counted from 0) starts at 2 * 4 + 1 * 4 / 2 = 10.
            const double beat =
                bars * tune.beatsPerBar + double(h) * tune.beatsPerBar / double(halves.size());
            out.push_back({beat, c});
        }
        ++bars;
    }
    if (bars == 0) {
        error = "section without chords";
        return false;
    }
    return true;
}

bool ParseMelody(const Tune& tune, const Section& s, std::vector<MelodyNote>& out,
                 std::string& error) {
    double beat = 0.0;
    double barStart = 0.0;
    for (const std::string& w : Split(s.melody)) {
        if (w == "|") {
            // A bar line closes the bar before it, so one at the very start of the melody is
            // refused as an empty bar. The last bar needs no line; ArrangeTune catches a wrong
            // length there through the total. The tolerance absorbs the rounding of triplets.
            if (std::fabs(beat - barStart - tune.beatsPerBar) > 1e-6) {
                error = std::string("bar of wrong length in section ") + s.name + " before beat " +
                        std::to_string(beat);
                return false;
            }
            barStart = beat;
            continue;
        }
        MelodyNote n;
        size_t i = 0;
        bool hold = false;
        if (w[i] == '#') {
            n.shift = 1;
            ++i;
        } else if (w[i] == 'b') {
            n.shift = -1;
            ++i;
        }
        if (i < w.size() && w[i] == 'r') {
            n.rest = true;
        } else if (i < w.size() && w[i] == '_') {
            hold = true;
        } else if (i < w.size() && w[i] >= '1' && w[i] <= '7') {
            n.degree = w[i] - '1';
        } else {
            error = "bad note '" + w + "'";
            return false;
        }
        ++i;
        for (; i < w.size() && (w[i] == '\'' || w[i] == ','); ++i)
            n.degree += w[i] == '\'' ? 7 : -7;
        if (i >= w.size()) {
            error = "note without length '" + w + "'";
            return false;
        }
        static const std::map<char, double> lengths = {
            {'w', 4.0}, {'h', 2.0}, {'q', 1.0}, {'e', 0.5}, {'s', 0.25}};
        const auto len = lengths.find(w[i]);
        if (len == lengths.end()) {
            error = "bad length '" + w + "'";
            return false;
        }
        n.beats = len->second;
        for (++i; i < w.size(); ++i) {
            if (w[i] == '.') {
                n.beats *= 1.5;
            } else if (w[i] == 't') {
                // Three notes in the time of two: "qt" lasts two thirds of a beat.
                n.beats *= 2.0 / 3.0;
            } else {
                error = "bad length '" + w + "'";
                return false;
            }
        }
        n.beat = beat;
        beat += n.beats;
        // A hold lengthens the previous entry instead of striking again, which is how a note is
        // carried over a bar line. The beat has already moved on, so the held time still counts
        // towards the length of its own bar.
        if (hold) {
            if (out.empty()) {
                error = "hold without a note";
                return false;
            }
            out.back().beats += n.beats;
        } else {
            out.push_back(n);
        }
    }
    return true;
}

// Returns the last chord that starts at or before beat. The list must be in order and not empty,
// as ParseChords leaves it, and beat counts from the start of the section, not of the tune. The
// small tolerance keeps a step that falls on a chord change from getting the old chord.
const Chord& ChordAt(const std::vector<std::pair<double, Chord>>& chords, double beat) {
    size_t k = 0;
    while (k + 1 < chords.size() && chords[k + 1].first <= beat + 1e-9) ++k;
    return chords[k].second;
}

// The lowest key at or above base whose pitch class is the chord's root.
int RootKey(int tonic, const Chord& c, int base) {
    // With tonic 60, root 7 and base 40 the key goes 67, 55, 43, inside the octave from 40 to 51.
    int key = tonic + c.root;
    while (key < base) key += 12;
    while (key >= base + 12) key -= 12;
    return key;
}

// Shared by all parts of one tune. It refers to the tune and the score without owning them. There
// is a single noise source, so adding a part or a note changes the small variations of everything
// placed after it.
struct Builder {
    const Tune& tune;
    Score& score;
    Noise noise;
    double secondsPerBeat;

    // Off-beat eighths come late by the swing; other positions stay.
    double Swung(double beat) const {
        // Only a position exactly halfway through a beat moves: with a swing of 0.1, beat 2.5
        // becomes 2.6, while sixteenths at 0.25 and 0.75 stay.
        const double within = beat - std::floor(beat);
        if (std::fabs(within - 0.5) < 1e-6) return beat + tune.swing;
        return beat;
    }

    // Takes beats from the start of the tune. Both ends of the note are swung, so neighbours still
    // meet: with a swing of 0.1, the eighth on beat 2 lasts 0.6 beats and the one after it 0.4.
    // The gate then shortens or stretches the sounding part, but never below 0.03 seconds. Key and
    // velocity are clamped to the MIDI range, so callers may add accents freely.
    void Add(const Part& p, double beat, double beats, int key, int velocity) {
        const double start = Swung(beat);
        const double end = Swung(beat + beats);
        Note n;
        // A few milliseconds of looseness, never before the bar starts.
        n.start = std::max(0.0, start * secondsPerBeat + noise.Range(-0.004, 0.004));
        n.length = std::max(0.03, (end - start) * secondsPerBeat * p.gate);
        n.channel = p.channel;
        n.key = std::clamp(key, 0, 127);
        n.velocity = std::clamp(velocity + static_cast<int>(noise.Range(-6, 6)), 1, 127);
        score.notes.push_back(n);
    }
};

// A part without a section list plays in every section.
bool PlaysIn(const Part& p, char section) {
    return p.sections.empty() || p.sections.find(section) != std::string::npos;
}

// Translates one pattern character into keys above the root. 'l' is the fifth below the root: root
// 43 with a fifth of 7 gives 38. 'C' adds the seventh and falls through to the triad of 'c', where
// a bass part leaves out the root. An unknown character adds nothing, and PatternPart reports the
// empty list as an error.
void PatternChordKeys(char c, int root, const Chord& ch, bool bass, std::vector<int>& keys) {
    switch (c) {
        case '1':
            keys.push_back(root);
            break;
        case '3':
            keys.push_back(root + ch.third);
            break;
        case '5':
            keys.push_back(root + ch.fifth);
            break;
        case '7':
            keys.push_back(root + ch.seventh);
            break;
        case '8':
            keys.push_back(root + 12);
            break;
        case 'l':
            keys.push_back(root + ch.fifth - 12);
            break;
        case 'C':
            keys.push_back(root + ch.seventh);
            [[fallthrough]];
        case 'c':
            if (!bass) keys.push_back(root);
            keys.push_back(root + ch.third);
            keys.push_back(root + ch.fifth);
            break;
        default:
            break;
    }
}

bool PatternPart(Builder& b, const Part& p, const std::vector<std::pair<double, Chord>>& chords,
                 int bars, double sectionBeat, std::string& error) {
    // A step is a sixteenth, four to a beat, so a bar of 4 beats has 16 characters.
    const int steps = b.tune.beatsPerBar * 4;
    if (p.pattern.empty() || p.pattern.size() % static_cast<size_t>(steps) != 0) {
        error = "pattern not a whole number of bars: " + p.pattern;
        return false;
    }
    const int patternBars = static_cast<int>(p.pattern.size()) / steps;
    for (int bar = 0; bar < bars; ++bar) {
        const std::string& source = p.pattern;
        for (int s = 0; s < steps; ++s) {
            // A short pattern repeats over the section: with a pattern of two bars, bar 5 uses its
            // second bar. The count starts again with each section.
            const size_t at = static_cast<size_t>((bar % patternBars) * steps + s);
            const char c = source[at];
            if (c == '.' || c == '-') continue;
            // Dashes after a character stretch it, so "1---" lasts 4 steps or one beat. The scan
            // stops at the bar line, and a dash at the beginning of a bar is silent.
            int length = 1;
            while (s + length < steps && source[at + static_cast<size_t>(length)] == '-') ++length;
            const double beat = bar * b.tune.beatsPerBar + s * 0.25;
            const Chord& ch = ChordAt(chords, beat);
            // The root is found again for each step, always in the octave from p.base, so the part
            // follows the chords without drifting up or down.
            const int root = RootKey(b.tune.tonic, ch, p.base);
            std::vector<int> keys;
            PatternChordKeys(c, root, ch, p.role == Role::Bass, keys);
            if (keys.empty()) {
                error = std::string("bad pattern step '") + c + "'";
                return false;
            }
            // Down-beats a little stronger, so the groove is felt.
            const int accent = s % 4 == 0 ? 8 : 0;
            for (int k : keys) b.Add(p, sectionBeat + beat, length * 0.25, k, p.velocity + accent);
        }
    }
    return true;
}

bool DrumPart(Builder& b, const Part& p, int bars, double sectionBeat, std::string& error) {
    const int steps = b.tune.beatsPerBar * 4;
    // Splits a text such as "38:....x.......x..." at the semicolons into a drum key and its steps.
    // A line without a colon, or whose steps do not fill whole bars, fails, and so does an empty
    // text; a semicolon at the very end is allowed.
    auto lines = [&](const std::string& text, std::vector<std::pair<int, std::string>>& out) {
        size_t from = 0;
        while (from < text.size()) {
            size_t end = text.find(';', from);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(from, end - from);
            const size_t colon = line.find(':');
            if (colon == std::string::npos) return false;
            const std::string steps16 = line.substr(colon + 1);
            if (steps16.empty() || steps16.size() % static_cast<size_t>(steps) != 0) return false;
            out.push_back({std::stoi(line.substr(0, colon)), steps16});
            from = end + 1;
        }
        return !out.empty();
    };
    std::vector<std::pair<int, std::string>> groove, fill;
    if (!lines(p.pattern, groove) || (!p.fill.empty() && !lines(p.fill, fill))) {
        error = "bad drum pattern: " + p.pattern;
        return false;
    }
    for (int bar = 0; bar < bars; ++bar) {
        // The last bar of the section plays the fill in place of the groove, if there is one. A
        // fill of several bars is indexed like a groove, so in a section of 8 bars a two-bar fill
        // gives its second bar, 7 % 2 = 1.
        const bool last = bar == bars - 1 && !fill.empty();
        for (const auto& [key, text] : last ? fill : groove) {
            const int patternBars = static_cast<int>(text.size()) / steps;
            for (int s = 0; s < steps; ++s) {
                const char c = text[static_cast<size_t>((bar % patternBars) * steps + s)];
                int velocity = 0;
                // With a part velocity of 90, x strikes at 110, o at 90 and g at 55. Other
                // characters leave the velocity at 0 and the step silent.
                if (c == 'x') velocity = p.velocity + 20;
                if (c == 'o') velocity = p.velocity;
                if (c == 'g') velocity = p.velocity - 35;
                if (velocity == 0) continue;
                b.Add(p, sectionBeat + bar * b.tune.beatsPerBar + s * 0.25, 0.25, key, velocity);
            }
        }
    }
    return true;
}

void MelodyPart(Builder& b, const Part& p, const std::vector<MelodyNote>& melody,
                double sectionBeat) {
    for (const MelodyNote& n : melody) {
        if (n.rest) continue;
        // The harmony line follows a diatonic third below.
        const int degree = p.role == Role::Harmony ? n.degree - 2 : n.degree;
        // Here p.base is the key of the tonic itself, unlike in PatternPart, where it is the
        // lowest key allowed for a root.
        const int key = p.base + DegreeSemitones(b.tune.mode, degree) + n.shift;
        const bool onBeat = std::fabs(n.beat - std::round(n.beat)) < 1e-6;
        b.Add(p, sectionBeat + n.beat, n.beats, key, p.velocity + (onBeat ? 6 : 0));
    }
}

}  // namespace

// Gives the length from the text alone, without arranging. Each word of the chord text is one bar,
// however many chords it holds: 16 bars of 4 beats at 120 bpm last 32 seconds. A letter in the
// form without a section adds nothing here, while ArrangeTune refuses it.
double TuneSeconds(const Tune& tune) {
    int bars = 0;
    for (char name : tune.form) {
        for (const Section& s : tune.sections) {
            if (s.name == name) bars += static_cast<int>(Split(s.chords).size());
        }
    }
    return bars * tune.beatsPerBar * 60.0 / tune.bpm;
}

bool ArrangeTune(const Tune& tune, Score& score, std::string& error) {
    if (tune.mode.size() != 7 || tune.form.empty()) {
        error = "tune without mode or form";
        return false;
    }
    // The old contents are dropped and filled in step by step, so after a false return the score
    // may hold only part of the tune.
    score = Score{};
    for (const Part& p : tune.parts) {
        // Parts may share a channel; the first one listed decides its program, volume, pan and
        // reverb.
        const bool known =
            std::any_of(score.channels.begin(), score.channels.end(),
                        [&](const ChannelSetup& c) { return c.channel == p.channel; });
        if (!known) score.channels.push_back({p.channel, p.program, p.volume, p.pan, p.reverb});
    }
    Builder b{tune, score, Noise(tune.seed), 60.0 / tune.bpm};
    double beat = 0.0;
    for (char name : tune.form) {
        const auto s = std::find_if(tune.sections.begin(), tune.sections.end(),
                                    [&](const Section& x) { return x.name == name; });
        if (s == tune.sections.end()) {
            error = std::string("no section ") + name;
            return false;
        }
        std::vector<std::pair<double, Chord>> chords;
        int bars = 0;
        std::vector<MelodyNote> melody;
        if (!ParseChords(tune, *s, chords, bars, error) || !ParseMelody(tune, *s, melody, error)) {
            error = tune.file + ": " + error;
            return false;
        }
        double melodyBeats = 0.0;
        for (const MelodyNote& n : melody) melodyBeats = std::max(melodyBeats, n.beat + n.beats);
        // Rests are entries too, so silence at the end counts towards the length. A section with
        // no melody text is allowed and skips this check.
        if (!s->melody.empty() && std::fabs(melodyBeats - bars * tune.beatsPerBar) > 1e-6) {
            error = tune.file + ": section " + name + " melody lasts " +
                    std::to_string(melodyBeats) + " beats, its chords " +
                    std::to_string(bars * tune.beatsPerBar);
            return false;
        }
        for (const Part& p : tune.parts) {
            if (!PlaysIn(p, name)) continue;
            bool ok = true;
            switch (p.role) {
                case Role::Melody:
                case Role::Harmony:
                    MelodyPart(b, p, melody, beat);
                    break;
                case Role::Comp:
                case Role::Bass:
                    ok = PatternPart(b, p, chords, bars, beat, error);
                    break;
                case Role::Drums:
                    ok = DrumPart(b, p, bars, beat, error);
                    break;
            }
            if (!ok) {
                error = tune.file + ": " + error;
                return false;
            }
        }
        // Advances by the bars of the chords, so a section without a melody takes its full time as
        // well.
        beat += bars * tune.beatsPerBar;
    }
    // Taken from whole bars, not from the last note. Notes that ring beyond it are left as they
    // are for the renderer to fold back.
    score.loopSeconds = beat * 60.0 / tune.bpm;
    return true;
}

}  // namespace audio
