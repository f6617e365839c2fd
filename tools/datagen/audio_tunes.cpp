/*
 * Holds the game's music as data: one builder function per tune fills in key, tempo, sections,
 * form and parts, and GameTunes hands them all out in a fixed order. Letters link the pieces, as
 * the form names the sections to play and each part names those it joins. A builder must set its
 * sections before calling AddReturn, which copies the first theme under a new letter. Nothing is
 * parsed here, so a slip in the note text shows only when the tune is arranged.
 */
#include "tools/datagen/audio_tunes.h"

namespace audio {

namespace {

// General MIDI programs, counted from 0.
constexpr int kMarimba = 12;
constexpr int kVibes = 11;
constexpr int kXylophone = 13;
constexpr int kNylonGuitar = 24;
constexpr int kAcousticBass = 32;
constexpr int kStrings = 48;
constexpr int kTrumpet = 56;
constexpr int kBrass = 61;
constexpr int kFlute = 73;
constexpr int kPanFlute = 75;
constexpr int kKalimba = 108;
constexpr int kSteelDrums = 114;

// General MIDI percussion keys.
constexpr const char* kKick = "36";
constexpr const char* kHiBongo = "60";
constexpr const char* kLoBongo = "61";
constexpr const char* kMuteConga = "62";
constexpr const char* kOpenConga = "63";
constexpr const char* kLowConga = "64";
constexpr const char* kHiTimbale = "65";
constexpr const char* kLoTimbale = "66";
constexpr const char* kCabasa = "69";
constexpr const char* kClaves = "75";
constexpr const char* kShaker = "82";
constexpr const char* kTriangle = "81";
constexpr const char* kCrash = "49";
constexpr const char* kSnare = "38";
constexpr const char* kTambourine = "54";

// Fills a melody part; its pattern stays empty because the notes come from the sections. The base
// is the key of degree 1, so it must be the tune's tonic or whole octaves from it, as with 72 over
// a tonic of 60. Changing the tonic alone would leave the melody in the old key. Base and velocity
// are neighbouring ints, so swapping them still compiles.
Part Lead(int channel, int program, int base, int velocity, const char* sections, int volume,
          int pan) {
    Part p;
    p.role = Role::Melody;
    p.channel = channel;
    p.program = program;
    p.base = base;
    p.velocity = velocity;
    p.sections = sections;
    p.volume = volume;
    p.pan = pan;
    p.reverb = 50;
    return p;
}

// Takes the same arguments as Lead and changes only the role, so a harmony part also needs a base
// that matches the tonic.
Part Harmony(int channel, int program, int base, int velocity, const char* sections, int volume,
             int pan) {
    Part p = Lead(channel, program, base, velocity, sections, volume, pan);
    p.role = Role::Harmony;
    return p;
}

// Here the pattern stands where Lead has its sections, and the sections come last, with the empty
// default meaning that the part plays throughout. The base is a floor for the chord roots, so
// unlike a lead's it need not be a note of the tonic chord.
Part Comp(int channel, int program, int base, int velocity, const char* pattern, int volume,
          int pan, const char* sections = "") {
    Part p;
    p.role = Role::Comp;
    p.channel = channel;
    p.program = program;
    p.base = base;
    p.velocity = velocity;
    p.pattern = pattern;
    p.volume = volume;
    p.pan = pan;
    p.sections = sections;
    p.reverb = 45;
    return p;
}

// Starts from Comp and then overrides it, so the lines below must follow that call. The gate of
// 0.85 leaves a gap after each note: at 112 beats a minute "1--" is written as three sixteenths,
// about 0.40 s, and sounds for about 0.34 s.
Part Bass(int channel, int base, int velocity, const char* pattern, const char* sections = "") {
    Part p = Comp(channel, kAcousticBass, base, velocity, pattern, 80, 64, sections);
    p.role = Role::Bass;
    p.reverb = 15;
    p.gate = 0.85;
    return p;
}

// Program, pan and base keep their defaults, as the pattern itself names the key of each drum. A
// fill takes over the whole bar, so a line that should carry on through it, such as the shaker,
// has to be written again in the fill.
Part Drums(int velocity, std::string pattern, std::string fill, const char* sections = "",
           int volume = 95) {
    Part p;
    p.role = Role::Drums;
    p.channel = kDrumChannel;
    p.velocity = velocity;
    p.pattern = std::move(pattern);
    p.fill = std::move(fill);
    p.sections = sections;
    p.volume = volume;
    p.reverb = 30;
    return p;
}

// The tune's first theme once more under another name, so that parts can join or
// change on its return.
void AddReturn(Tune& t) {
    // Only the first section named 'A' is copied, and without one the tune is left as it is. Case
    // matters from here on: a part listed for "AB" is silent in 'a'. The copy is independent, so a
    // later change to 'A' would not reach it.
    for (const Section& s : t.sections) {
        if (s.name == 'A') {
            Section again = s;
            again.name = 'a';
            t.sections.push_back(again);
            // The loop has to end here, because push_back may move the vector's storage and leave
            // both s and the loop's iterators dangling.
            return;
        }
    }
}

// Joins drum lines into the "key:steps;key:steps" form, which is why the percussion keys above are
// strings and not numbers. Two lines {"36", "x..."} and {"38", "..x."} give "36:x...;38:..x.". The
// separator goes in front of every line but the first, so no empty entry trails at the end.
std::string Kit(std::initializer_list<std::pair<const char*, const char*>> lines) {
    std::string s;
    for (const auto& [key, steps] : lines) {
        if (!s.empty()) s += ';';
        s += key;
        s += ':';
        s += steps;
    }
    return s;
}

// Main menu: a bright calypso in C, steel drums over marimba and guitar.
Tune MenuTune() {
    Tune t;
    t.file = "monkey2.ogg";
    t.mode = kMajor;
    t.tonic = 60;
    t.bpm = 112;
    // Off-beat eighths come 0.06 of a beat late, which at 112 beats a minute is about 32 ms.
    t.swing = 0.06;
    t.seed = 2;
    // Every bar of melody must add up to four beats and pair with one chord token. The first bar
    // of 'B', "1'q. 6e 4q 6q", is 1.5 + 0.5 + 1 + 1 beats.
    t.sections = {
        {'I', "1 4 5 1", ""},
        {'A', "1 4 5 1 6 4 2 5,1",
         "5e 5e 6e 5e 3q 1q | 4e 4e 6e 4e 1'q 6q | 5e 7e 2'e 7e 5q 4e 3e | 3h 1q rq | "
         "3e 3e 5e 6e 1'q 6e 5e | 4e 6e 1'e 6e 4q 3e 2e | 2e 3e 4e 6e 5q 7,q | 1h rq 5,q |"},
        {'B', "4 5 1 6 4 5 1 1",
         "1'q. 6e 4q 6q | 7q. 5e 2'h | 3'q 2'e 1'e 5q 3q | 6h. rq | "
         "4e 5e 6e 1'e 2'q 1'q | 7e 1'e 2'e 7e 5h | 3'e 2'e 1'e 7e 1'q 5q | 1'h rh |"},
        {'C', "6 3 4 1 6 3 2 5",
         "6q 1'q 3'q 1'q | 7q 5q 3h | 4q 6q 1'q. 6e | 5w | "
         "6e 6e 1'e 6e 3'q 2'q | 1'e 7e 5e 3e 7q 5q | 6q 4q 2'q 1'q | 7h 5q rq |"},
    };
    AddReturn(t);
    // The form is 4 + 8 + 8 + 8 + 8 + 8 = 44 bars, or 176 beats, about 94 s at this tempo before
    // it loops to the intro.
    t.form = "IABaCB";
    // The intro has no melody, and with the guitar left out of it only marimba, bass and drums
    // play there. The second steel drum waits for 'B' and then stays for 'a', which sets the
    // return apart from the first theme. Pitched parts each take a channel of their own, because
    // program, volume and pan are settings of a MIDI channel.
    t.parts = {
        Lead(0, kSteelDrums, 72, 110, "ABa", 127, 70),
        Harmony(1, kSteelDrums, 72, 80, "Ba", 85, 50),
        Lead(2, kFlute, 72, 90, "C", 95, 60),
        Comp(3, kMarimba, 60, 70, "1.5.8.5.3.5.8.5.", 66, 40),
        Comp(4, kNylonGuitar, 55, 62, "..c-..c-..c-..c-", 72, 88, "ABCa"),
        Bass(5, 36, 92, "1--.5-..1--.5-3-"),
        Drums(70,
              Kit({{kShaker, "oogooogooogooog."},
                   {kOpenConga, "......x.......x."},
                   {kMuteConga, "..o.......o.o..."},
                   {kLowConga, "x.....o.x.....o."},
                   {kClaves, "x..x..x...x.x..."},
                   {kKick, "o.......o......."}}),
              Kit({{kOpenConga, "x.x.o.x.x.o.x.xx"},
                   {kLowConga, "......x.....x.x."},
                   {kShaker, "oooooooooooooooo"},
                   {kKick, "o.......o......."}})),
    };
    return t;
}

// High-score entry: an easy-going tune in F, vibes over kalimba and guitar.
Tune HighScoreTune() {
    Tune t;
    t.file = "monkey5.ogg";
    t.mode = kMajor;
    t.tonic = 65;
    t.bpm = 100;
    t.swing = 0.08;
    t.seed = 5;
    t.sections = {
        {'A', "1 6 2 5 1 6 4 5",
         "3q 5q 1'q. 7e | 6h 3q 5q | 4q. 3e 2q 6,q | 7,h 5,h | "
         "3e 4e 5q 1'q 3'q | 2'h. 1'q | 6q 1'q 4q 6q | 5h. 5,q |"},
        {'B', "4 5 3 6 2 5 1 1",
         "4q 6q 1'q 6q | 5q 7q 2'h | 3'e 1'e 7e 5e 3h | 6q. 5e 6q 1'q | "
         "2'q 1'q 6q 4q | 5h 7,q 2q | 1h 3q 5q | 1'h rq 5q |"},
        {'C', "6 2 4 5", "3'q 1'q 6q 3q | 4q 6q 2'q 1'q | 6q 4q 1q 4q | 5h 7,q 2q |"},
    };
    AddReturn(t);
    // The closing 'C' has only four bars, which makes 28 in all, or 67.2 s. Its last bar moves
    // over the notes of chord 5, leading back to chord 1 at the loop.
    t.form = "ABaC";
    // In 'C' the kalimba takes over the tune, so its accompaniment figure passes to the marimba
    // with the same steps. In 'a' the kalimba plays both melody and figure, on two channels with
    // their own volume and pan.
    t.parts = {
        Lead(0, kVibes, 65, 96, "ABa", 115, 66),
        Lead(1, kKalimba, 65, 96, "Ca", 115, 60),
        Comp(2, kKalimba, 60, 70, "1..5..8..5..3.5.", 80, 40, "ABa"),
        Comp(3, kMarimba, 60, 70, "1..5..8..5..3.5.", 80, 40, "C"),
        Comp(4, kNylonGuitar, 55, 64, "c-..c-.c..c-c-.c", 75, 90),
        Bass(5, 38, 90, "1-..1-.5-.5-3-5-"),
        Drums(66,
              Kit({{kShaker, "o.g.o.g.o.g.o.go"},
                   {kHiBongo, "..o...o...o.o..o"},
                   {kLoBongo, "x.......x..x...."},
                   {kTriangle, "....o.......o..."},
                   {kKick, "o.......o......."}}),
              Kit({{kHiBongo, "o.o.o.o.oooooooo"},
                   {kLoBongo, "x...x...x.x.x.x."},
                   {kShaker, "o.g.o.g.o.g.o.go"},
                   {kKick, "o.......o......."}})),
    };
    return t;
}

// Game over: slow and sad in A minor, a pan flute in short phrases over a guitar.
Tune GameOverTune() {
    Tune t;
    t.file = "gov.ogg";
    t.mode = kMinor;
    t.tonic = 57;
    t.bpm = 76;
    t.seed = 7;
    // Chord 5 would have a minor third in this mode, so "5M" raises it, and the melody over it
    // uses #7 to match. For the pan flute "#7," is 69 + 10 + 1 - 12 = 68, a semitone below the
    // tonic's 69.
    t.sections = {
        {'I', "1 6", ""},
        {'A', "1 6 4 5M 1 4 5M 1",
         "5h 4q 3q | 1h. rq | 4q 3q 2q 1q | #7,h. rq | 3h 2q 1q | 6,h 1q 2q | "
         "3q 2q 1q #7,q | 1h. rq |"},
        {'B', "6 7 3 6 4 1 4,5M 1",
         "1'q 7q 6h | 2'q 1'q 7h | 5q 6q 7q 1'q | 3'h. rq | 1'q 6q 4q 6q | 3h 5q 3q | "
         "4q 6q #7q 2'q | 1'h. rq |"},
    };
    AddReturn(t);
    t.form = "IABa";
    t.parts = {
        Lead(0, kPanFlute, 69, 88, "ABa", 112, 60),
        Comp(1, kNylonGuitar, 45, 62, "1-5-8-5-3-5-8-5-", 95, 76),
        Comp(2, kStrings, 57, 45, "c---------------", 60, 40, "Ba"),
        Bass(3, 33, 75, "1-------l-------"),
        Drums(50, Kit({{kShaker, "o...g...o...g..g"}, {kCabasa, "........o......."}}), ""),
    };
    // The index counts on the guitar being second in the list above, so it must change if a part
    // is put in before it. An eighth of about 0.39 s now sounds for about 0.63 s.
    t.parts[1].gate = 1.6;  // let the guitar strings ring into each other
    return t;
}

// The end: triumphant brass in D with steel drums, timbales and a backbeat.
Tune EndTune() {
    Tune t;
    t.file = "monkey4.ogg";
    t.mode = kMajor;
    t.tonic = 62;
    t.bpm = 126;
    t.seed = 4;
    // Unlike the other intros, this one carries a melody, which the brass plays because its
    // section list includes 'I'.
    t.sections = {
        {'I', "1 4 5 1", "5,e 1e 3e 5e 1'h | 6e 1'e 4'e 1'e 6h | 7e 2'e 5'e 2'e 7q 5q | 1'h rh |"},
        {'A', "1 4 1 5 1 4 5 1",
         "1q. 1e 5q 1'q | 6q. 5e 4q 6q | 5q 3q 1q 3q | 2h. 5,q | "
         "1q. 1e 5q 1'q | 2'q. 1'e 6q 4q | 5q 7q 2'q 7q | 1'h 1'q rq |"},
        {'B', "6 4 1 5 6 4 2 5",
         "3'q 2'e 1'e 6h | 1'q 7e 6e 4h | 5e 6e 7e 1'e 2'q 3'q | 2'h 7q 5q | "
         "3'q 4'e 3'e 2'q 1'q | 6q 1'q 4'q 1'q | 2'q 4'q 6q 2'q | 5h 7q 2'q |"},
        {'C', "4 5 3 6 4 5 1 1",
         "6q 1'q 4'q 3'q | 2'h 7q 5q | 3'q 5'q 3'q 1'q | 3'h 2'q 1'q | "
         "6q 1'q 4'q 6'q | 5'q 3'q 2'q 7q | 1'h 3'q 5'q | 1''h. rq |"},
    };
    AddReturn(t);
    t.form = "IABaC";
    // The brass rests in 'B' while the trumpet leads, and both play the tune together in 'a'. The
    // snare strokes at steps 4 and 12, counted from 0, fall on beats 2 and 4 and make the
    // backbeat.
    t.parts = {
        Lead(0, kBrass, 62, 100, "IAaC", 110, 64),
        Lead(1, kTrumpet, 62, 100, "Ba", 105, 70),
        Harmony(2, kSteelDrums, 62, 85, "ABaC", 90, 40),
        Comp(3, kMarimba, 62, 72, "1.3.5.3.8.5.3.5.", 85, 88),
        Comp(4, kStrings, 50, 60, "c-------c-------", 70, 50),
        Bass(5, 38, 95, "1-.1..5-1-.1..5-"),
        Drums(72,
              Kit({{kKick, "x...o...x...o..."},
                   {kSnare, "....o.......o..."},
                   {kHiTimbale, "..g...g...g.g..g"},
                   {kShaker, "oooooooooooooooo"},
                   {kLowConga, "......o.......o."}}),
              Kit({{kHiTimbale, "x.o.x.o.xoxo...."},
                   {kLoTimbale, "............xxxx"},
                   {kKick, "x...x...x.x.x.x."},
                   {kCrash, "x..............."},
                   {kShaker, "oooooooooooooooo"}})),
    };
    return t;
}

// Level 1: a sunny marimba tune in G with a steel drum answer.
Tune Level1Tune() {
    Tune t;
    t.file = "level1.ogg";
    t.mode = kMajor;
    t.tonic = 55;
    t.bpm = 116;
    t.swing = 0.05;
    t.seed = 11;
    t.sections = {
        {'I', "1 5 4 5", ""},
        {'A', "1 5 6 4 1 5 4 5",
         "1e 3e 5e 3e 1'q 5q | 7,e 2e 5e 2e 7q 5,q | 6,e 1e 3e 6e 5q 3q | 4e 6e 1'e 6e 4q 2q | "
         "3q 5e 3e 1q 3q | 2q 7,e 2e 5h | 1e 4e 6e 4e 1'q 6q | 5h 2q 7,q |"},
        {'B', "4 4 1 1 2 5 1 5",
         "1'q. 6e 4q 6q | 1'e 2'e 1'e 6e 4h | 3'q. 2'e 1'q 5q | 3h. 5q | "
         "6q 2'q 1'q 6q | 7q 2'q 5'q 4'q | 3'q 1'q 5q 3q | 2h. 5,q |"},
    };
    AddReturn(t);
    t.form = "IABaB";
    // The steel drum chords sound only in the intro; from 'A' on the guitar takes over their
    // rhythm with one more stroke on the last sixteenth. The steel drum harmony has a separate
    // channel, as its volume and pan differ.
    t.parts = {
        Lead(0, kMarimba, 67, 102, "ABa", 118, 60),
        Harmony(1, kSteelDrums, 67, 80, "Ba", 90, 84),
        Comp(2, kSteelDrums, 55, 62, "..c...c...c.c...", 70, 40, "I"),
        Comp(3, kNylonGuitar, 55, 62, "..c...c...c.c..c", 72, 88, "ABa"),
        Bass(4, 36, 92, "1..1..5.1..1..8."),
        Drums(68,
              Kit({{kMuteConga, "..o...o...o...o."},
                   {kOpenConga, "......x.......xo"},
                   {kLowConga, "x.......x.o....."},
                   {kShaker, "ogooogooogooogoo"},
                   {kClaves, "x..x..x...x.x..."}}),
              Kit({{kOpenConga, "x.x.x.x.xoxoxxxx"},
                   {kLowConga, "..o...o.....o.o."},
                   {kShaker, "ogooogooogooogoo"}})),
    };
    return t;
}

// Level 2: a breezy flute in E dorian over guitar, kalimba and bongos.
Tune Level2Tune() {
    Tune t;
    t.file = "level2.ogg";
    t.mode = kDorian;
    t.tonic = 64;
    t.bpm = 104;
    t.swing = 0.07;
    t.seed = 12;
    // Chords without a suffix take their third from the mode. In dorian the third of chord 5 is
    // minor anyway, so "5m" in 'A' and plain "5" in 'C' give the same triad.
    t.sections = {
        {'A', "1 4 1 4 3 7 4 5m",
         "1q 3e 4e 5q 3q | 6h 5q 4q | 3e 4e 5e 7e 5q 3q | 4h. rq | 5q 7e 5e 3q 1q | "
         "2q 4q 7,h | 4q 6q 5q 3q | 2h. 5,q |"},
        {'B', "3 7 1 1 3 7 4 4",
         "7,q 3q 5q 1'q | 7h 4q 2q | 3q 5q 1'q. 7e | 1'h. rq | 5q 7e 1'e 2'q 1'q | "
         "7q 6q 4h | 1'q 6q 4q 6q | 6h. 5q |"},
        {'C', "1 7 3 4 1 7 4 5",
         "5e 5e 4e 3e 1q 3q | 2e 2e 1e 7,e 5,q 7,q | 3e 5e 7e 5e 3q 1q | 6,q 1q 4q 6q | "
         "5e 5e 4e 3e 1q 5q | 4e 2e 7,e 2e 4h | 6q 4q 1q 6,q | 5,h 7,q 2q |"},
    };
    AddReturn(t);
    t.form = "ABaC";
    // The flute has the tune in 'A' and 'B' and the vibes in 'C', and the two double each other in
    // 'a'.
    t.parts = {
        Lead(0, kFlute, 76, 92, "ABa", 108, 62),
        Lead(1, kVibes, 76, 96, "Ca", 112, 66),
        Comp(2, kNylonGuitar, 52, 60, "c.c.c.c.c.c.c.c.", 78, 86),
        Comp(3, kKalimba, 64, 66, "1.5.8.5.1.5.8.5.", 72, 40),
        Bass(4, 40, 90, "1..5..1.l..1..5."),
        Drums(64,
              Kit({{kHiBongo, "..o.g.o...o.g.oo"},
                   {kLoBongo, "x.......x..x...."},
                   {kShaker, "o.g.o.g.o.g.o.g."},
                   {kCabasa, "....o.......o..o"},
                   {kClaves, "..x..x....x..x.."}}),
              Kit({{kHiBongo, "o.o.o.o.oooooooo"},
                   {kLoBongo, "x...x...x.x.x.x."},
                   {kShaker, "o.g.o.g.o.g.o.g."}})),
    };
    return t;
}

// Level 3: a quick calypso in B flat, steel drums in thirds and kalimba.
Tune Level3Tune() {
    Tune t;
    t.file = "level3.ogg";
    t.mode = kMajor;
    t.tonic = 58;
    t.bpm = 124;
    t.swing = 0.05;
    t.seed = 13;
    // "4,5" in the seventh bar of 'A' changes chord after two beats, and the melody follows: 4 and
    // 6 belong to chord 4, then 5 and 7 to chord 5.
    t.sections = {
        {'I', "1 4 5 1", ""},
        {'A', "1 1 4 5 1 1 4,5 1",
         "5e 5e 5e 6e 5q 3q | 1e 3e 5e 1'e 5h | 6e 6e 6e 1'e 6q 4q | 2e 4e 7e 2'e 7h | "
         "5e 5e 5e 6e 5q 3q | 1'e 7e 6e 5e 3h | 4q 6q 5q 7,q | 1h. rq |"},
        {'B', "4 4 1 1 4 4 5 5",
         "4q 6e 1'e 2'q 1'q | 6h 4q 1q | 3q 5e 1'e 3'q 1'q | 5h 3q 1q | "
         "4e 4e 6e 1'e 4'q 3'q | 2'e 1'e 6e 4e 1'h | 7q 5q 2q 5q | 7h 2'q 5q |"},
        {'C', "6 2 5 1 6 2 5 5",
         "3q 6q 1'q 3'q | 2'h 6q 4q | 2q 5q 7q 2'q | 1'h 5q 3q | "
         "6e 5e 6e 1'e 3'q 1'q | 2'e 1'e 6e 4e 2q 4q | 5q 7q 2'q 4'q | 5'h 2'q 7q |"},
    };
    AddReturn(t);
    t.form = "IABaC";
    // The harmony is listed for 'A' alone, so here the return is thinner in steel drums, and the
    // kalimba joins the tune instead. A bare key such as "56" works like the named ones, since Kit
    // only joins text.
    t.parts = {
        Lead(0, kSteelDrums, 70, 110, "ABa", 127, 70),
        Harmony(1, kSteelDrums, 70, 82, "A", 90, 46),
        Lead(2, kKalimba, 70, 100, "Ca", 118, 60),
        Comp(3, kMarimba, 58, 68, "1.3.5.3.1.3.5.8.", 64, 36),
        Comp(4, kNylonGuitar, 58, 60, "..c-..c-..c-..c-", 70, 90),
        Bass(5, 34, 94, "1--5--1-1--5--1-"),
        Drums(68,
              Kit({{kShaker, "oogooogooogooogo"},
                   {kMuteConga, "..o.......o.o..."},
                   {kOpenConga, "......x.......x."},
                   {kLowConga, "x.......x......o"},
                   {kHiTimbale, "........g......."},
                   {"56", "o...o...o...o..."}}),
              Kit({{kHiTimbale, "x.o.x.o.x.o.xoxo"},
                   {kLoTimbale, "........x.x.x.xx"},
                   {kShaker, "oogooogooogooogo"}})),
    };
    return t;
}

// Level 4: laid-back and dreamy in D dorian, pan flute and vibes on a one-drop beat.
Tune Level4Tune() {
    Tune t;
    t.file = "level4.ogg";
    t.mode = kDorian;
    t.tonic = 62;
    t.bpm = 96;
    // The largest swing of all the tunes: a tenth of a beat at 96 beats a minute delays the
    // off-beat eighths by 62.5 ms.
    t.swing = 0.1;
    t.seed = 14;
    t.sections = {
        {'A', "1 4 1 4 3 7 4 5",
         "1q. 3e 5q 3q | 4h 6q 4q | 3q. 5e 1'q 7q | 6h. rq | 5q. 3e 1q 3q | 2h 7,q 2q | "
         "4q 6q 5q 4q | 5h. rq |"},
        {'B', "5 3 4 1 5 3 4 4",
         "5e 6e 7e 1'e 2'q 1'q | 3'q 1'q 5h | 6e 5e 4e 6e 2'q 1'q | 1h. rq | "
         "3'q 2'e 1'e 5q 1'q | 7h 5q 3q | 4q 6q 2'q 1'q | 6h 4q 6,q |"},
        {'C', "1 7 4 4", "5w | 7,h 3q 5q | 4q 6q 1'q 6q | 4h. 5,q |"},
    };
    AddReturn(t);
    t.form = "ABaC";
    // The one-drop puts the kick at step 8, counted from 0, which is beat 3, and the fill repeats
    // it there so that the beat holds. The guitar chords at steps 4 and 12 answer on beats 2 and
    // 4.
    t.parts = {
        Lead(0, kPanFlute, 74, 90, "AaC", 112, 58),
        Lead(1, kVibes, 74, 96, "Ba", 115, 70),
        Comp(2, kNylonGuitar, 57, 68, "....c-......c-..", 82, 90),
        Comp(3, kMarimba, 62, 64, "1..5..8..5..3...", 72, 36),
        Bass(4, 38, 96, "1---..1.5-..3-1-"),
        Drums(62,
              Kit({{kKick, "........x......."},
                   {"37", "........o......."},
                   {"42", "o.g.o.g.o.g.o.g."},
                   {kShaker, "..g...g...g...gg"},
                   {kHiBongo, "......o.......o."}}),
              Kit({{kKick, "........x......."},
                   {kHiBongo, "..o...o.o.o.oooo"},
                   {kLoBongo, "x.......x...x..."},
                   {"42", "o.g.o.g.o.g.o.g."}})),
    };
    return t;
}

// Level 5: fast and bright in A, xylophone and steel drums over running marimba.
Tune Level5Tune() {
    Tune t;
    t.file = "level5.ogg";
    t.mode = kMajor;
    t.tonic = 57;
    t.bpm = 132;
    t.seed = 15;
    t.sections = {
        {'I', "1 6 4 5", ""},
        {'A', "1 6 4 5 1 6 4,5 1",
         "1e 3e 5e 1'e 7e 5e 3e 5e | 6e 1'e 3'e 1'e 6q 3q | 4e 6e 1'e 6e 4e 6e 1'e 2'e | "
         "3'q 2'q 7q 5q | 1e 3e 5e 1'e 7e 5e 3e 5e | 6e 3'e 2'e 1'e 6q 1'q | "
         "4e 6e 1'e 6e 5e 7e 2'e 7e | 1'q 5q 1h |"},
        {'B', "4 5 3 6 4 5 1 1",
         "6q. 4e 1'q 6q | 7q. 5e 2'h | 5q 7q 3'q 2'q | 1'h 6q 3q | 4q 6q 1'q 4'q | "
         "2'h. 7q | 1'e 2'e 3'e 1'e 5q 3q | 1h rq 5,q |"},
        {'C', "6 2 5 1 6 2 5 5",
         "3q 1'q 3'q 1'q | 2'h 6q 4q | 2q 5q 7q 2'q | 3'h 1'h | 3'e 2'e 1'e 7e 6q 3q | "
         "4e 6e 2'e 6e 4h | 5e 7e 2'e 4'e 5'q 4'q | 2'h 7q 5q |"},
    };
    AddReturn(t);
    // The theme returns twice, the second time after 'C', so the loop runs from the theme into the
    // intro. The 44 bars last 80 s.
    t.form = "IABaCa";
    // The marimba pattern has no rests or holds, so it strikes on all sixteen steps of the bar;
    // its low volume of 58 keeps that run behind the tune.
    t.parts = {
        Lead(0, kXylophone, 69, 110, "ABa", 127, 64),
        Lead(1, kSteelDrums, 69, 104, "ABCa", 112, 60),
        Harmony(2, kSteelDrums, 69, 82, "Ba", 88, 44),
        Comp(3, kMarimba, 57, 60, "1358853113588531", 58, 36),
        Comp(4, kNylonGuitar, 57, 62, "..c...c...c...c.", 72, 90),
        Bass(5, 33, 94, "1.1.5.1.1.1.5.8."),
        Drums(70,
              Kit({{kKick, "o...o...o...o..."},
                   {kShaker, "ogogogogogogogog"},
                   {kMuteConga, "..o...o...o...o."},
                   {kOpenConga, ".......x.......x"},
                   {kHiTimbale, "....g.......g..."},
                   {kTambourine, "....o.......o..."}}),
              Kit({{kHiTimbale, "x.o.x.o.xoxoxoxo"},
                   {kLoTimbale, "..........x.x.xx"},
                   {kKick, "o...o...o...o..."},
                   {kShaker, "ogogogogogogogog"}})),
    };
    return t;
}

}  // namespace

// The order fixes each track's stream serial number.
std::vector<Tune> GameTunes() {
    // A new tune belongs at the end, as putting it earlier would shift the place of every tune
    // after it.
    return {MenuTune(),   HighScoreTune(), GameOverTune(), EndTune(),   Level1Tune(),
            Level2Tune(), Level3Tune(),    Level4Tune(),   Level5Tune()};
}

}  // namespace audio
