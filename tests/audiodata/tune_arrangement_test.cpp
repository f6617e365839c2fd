// Written tunes become the notes they spell: melody pitches and lengths, chord
// voicings from the patterns, drum fills, and malformed tunes refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/datagen/audio_score.h"

namespace {

using audio::ArrangeTune;
using audio::Note;
using audio::Part;
using audio::Role;
using audio::Score;
using audio::Tune;

// One beat a second, so note times read as beats. Notes are placed up to 4 ms
// loose on purpose; the checks allow for it.
constexpr double kLoose = 0.005;

Tune OneSection(const std::vector<int>& mode, int tonic, const std::string& chords,
                const std::string& melody) {
    Tune t;
    t.file = "test.ogg";
    t.mode = mode;
    t.tonic = tonic;
    t.bpm = 60.0;
    t.sections = {{'A', chords, melody}};
    t.form = "A";
    return t;
}

Part MelodyLine(int base) {
    Part p;
    p.role = Role::Melody;
    p.base = base;
    p.gate = 1.0;
    return p;
}

Part PatternLine(Role role, int base, const std::string& pattern) {
    Part p;
    p.role = role;
    p.base = base;
    p.pattern = pattern;
    p.gate = 1.0;
    return p;
}

std::vector<Note> Arranged(const Tune& t) {
    Score score;
    std::string error;
    EXPECT_TRUE(ArrangeTune(t, score, error)) << error;
    std::vector<Note> notes = score.notes;
    std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) {
        return a.start + kLoose < b.start ||
               (std::abs(a.start - b.start) <= kLoose && a.key < b.key);
    });
    return notes;
}

struct Expected {
    double beat;
    int key;
    double beats;
};

struct MelodyCase {
    const char* what;
    const std::vector<int>* mode;
    int tonic;
    const char* melody;
    std::vector<Expected> notes;
};

std::string CaseName(const testing::TestParamInfo<MelodyCase>& param) {
    std::string s = param.param.what;
    std::replace_if(
        s.begin(), s.end(), [](char ch) { return !std::isalnum(ch); }, '_');
    return s;
}

class Melody : public testing::TestWithParam<MelodyCase> {};

TEST_P(Melody, SpellsPitchesAndLengths) {
    const MelodyCase& c = GetParam();
    Tune t = OneSection(*c.mode, c.tonic, "1", c.melody);
    t.parts = {MelodyLine(c.tonic)};
    const std::vector<Note> notes = Arranged(t);
    ASSERT_EQ(notes.size(), c.notes.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(notes[i].start, c.notes[i].beat, kLoose);
        EXPECT_EQ(notes[i].key, c.notes[i].key);
        EXPECT_NEAR(notes[i].length, c.notes[i].beats, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Notation, Melody,
    testing::Values(
        MelodyCase{"scale steps",
                   &audio::kMajor,
                   60,
                   "1q 2q 3q 4q |",
                   {{0, 60, 1}, {1, 62, 1}, {2, 64, 1}, {3, 65, 1}}},
        MelodyCase{"octaves and accidentals",
                   &audio::kMajor,
                   60,
                   "1'h #4,q b7q |",
                   {{0, 72, 2}, {2, 54, 1}, {3, 70, 1}}},
        MelodyCase{"dotted, rest and hold",
                   &audio::kMajor,
                   60,
                   "5q. 3e rq 1e _e |",
                   {{0, 67, 1.5}, {1.5, 64, 0.5}, {3, 60, 1}}},
        MelodyCase{"triplets",
                   &audio::kMajor,
                   60,
                   "1et 2et 3et 5h. |",
                   {{0, 60, 1.0 / 3}, {1.0 / 3, 62, 1.0 / 3}, {2.0 / 3, 64, 1.0 / 3}, {1, 67, 3}}},
        MelodyCase{"minor mode below the tonic",
                   &audio::kMinor,
                   57,
                   "3q 7,q 6,q 1q |",
                   {{0, 60, 1}, {1, 55, 1}, {2, 53, 1}, {3, 57, 1}}}),
    CaseName);

struct ChordCase {
    const std::vector<int>* mode;
    int tonic;
    const char* chord;
    Role role;
    int base;
    const char* step;  // the first sixteenth of the pattern
    std::vector<int> keys;
};

// The chords come from the mode (or the forced third) and stand in root position
// with the root at or above the part's lowest key.
TEST(Chords, VoicedFromTheModeAboveThePartsBase) {
    const ChordCase cases[] = {
        {&audio::kMajor, 60, "1", Role::Comp, 60, "c", {60, 64, 67}},
        {&audio::kMajor, 60, "2", Role::Comp, 60, "c", {62, 65, 69}},
        {&audio::kMajor, 60, "5", Role::Comp, 60, "C", {67, 71, 74, 77}},
        {&audio::kMinor, 57, "5", Role::Comp, 60, "c", {64, 67, 71}},
        {&audio::kMinor, 57, "5M", Role::Comp, 60, "c", {64, 68, 71}},
        {&audio::kMajor, 60, "4m", Role::Comp, 60, "c", {65, 68, 72}},
        {&audio::kMajor, 60, "6", Role::Comp, 50, "c", {57, 60, 64}},
        {&audio::kMajor, 60, "1", Role::Bass, 36, "c", {40, 43}},
        {&audio::kMajor, 60, "1", Role::Bass, 36, "l", {31}},
        {&audio::kDorian, 62, "4", Role::Bass, 36, "3", {47}},
        {&audio::kMajor, 60, "1", Role::Bass, 36, "8", {48}},
    };
    for (const ChordCase& c : cases) {
        SCOPED_TRACE(std::string(c.chord) + " " + c.step);
        Tune t = OneSection(*c.mode, c.tonic, c.chord, "");
        t.parts = {PatternLine(c.role, c.base, std::string(c.step) + "---------------")};
        std::vector<int> keys;
        for (const Note& n : Arranged(t)) {
            keys.push_back(n.key);
            EXPECT_NEAR(n.length, 4.0, 1e-9);
        }
        EXPECT_EQ(keys, c.keys);
    }
}

// A bar split between two chords changes at its middle; patterns repeat bar after
// bar, and a drum fill takes over the section's last bar only.
TEST(Patterns, FollowSplitBarsAndEndSectionsWithTheFill) {
    Tune t = OneSection(audio::kMajor, 60, "4,5 1", "");
    t.parts = {PatternLine(Role::Bass, 36, "1.......1......."),
               PatternLine(Role::Drums, 0, "36:x...............")};
    t.parts[1].channel = audio::kDrumChannel;
    t.parts[1].fill = "38:o.......o.......";
    std::vector<Note> bass, drums;
    for (const Note& n : Arranged(t))
        (n.channel == audio::kDrumChannel ? drums : bass).push_back(n);
    ASSERT_EQ(bass.size(), 4u);
    const int roots[] = {41, 43, 36, 36};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(bass[i].start, 2.0 * double(i), kLoose);
        EXPECT_EQ(bass[i].key, roots[i]);
    }
    ASSERT_EQ(drums.size(), 3u);
    EXPECT_EQ(drums[0].key, 36);
    EXPECT_NEAR(drums[0].start, 0.0, kLoose);
    EXPECT_EQ(drums[1].key, 38);
    EXPECT_NEAR(drums[1].start, 4.0, kLoose);
    EXPECT_EQ(drums[2].key, 38);
    EXPECT_NEAR(drums[2].start, 6.0, kLoose);
    EXPECT_GT(drums[0].velocity, drums[1].velocity) << "accented against plain strokes";
}

// Whatever falls on an off-beat eighth comes late by the swing, the sixteenths
// between stay put, and the loop is as long as the form.
TEST(Timing, SwingDelaysOffBeatsAndTheFormSetsTheLoop) {
    Tune t = OneSection(audio::kMajor, 60, "1 1", "1e 2e 3q 4e 5s 6s 7q | 1'w |");
    t.swing = 0.1;
    t.form = "AA";
    t.parts = {MelodyLine(60)};
    Score score;
    std::string error;
    ASSERT_TRUE(ArrangeTune(t, score, error)) << error;
    EXPECT_DOUBLE_EQ(score.loopSeconds, 16.0);
    EXPECT_DOUBLE_EQ(audio::TuneSeconds(t), 16.0);
    const std::vector<Note> notes = Arranged(t);
    ASSERT_EQ(notes.size(), 16u);
    const double starts[] = {0.0, 0.6, 1.0, 2.0, 2.6, 2.75, 3.0, 4.0};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(notes[i].start, starts[i], kLoose) << i;
        EXPECT_NEAR(notes[i + 8].start, starts[i] + 8.0, kLoose) << i;
    }
}

TEST(Tunes, MalformedOnesAreRefusedWithAReason) {
    struct Bad {
        const char* chords;
        const char* melody;
        const char* pattern;
        const char* form;
    };
    const Bad cases[] = {
        {"1", "1w 1q |", "", "A"},           // bar too long
        {"1", "1h 1q | 1q |", "", "A"},      // bar too short
        {"1 4", "1w |", "", "A"},            // melody shorter than the chords
        {"1", "9w |", "", "A"},              // no such degree
        {"1", "1x |", "", "A"},              // no such length
        {"1", "1 |", "", "A"},               // no length at all
        {"1", "_w |", "", "A"},              // hold without a note
        {"8", "", "", "A"},                  // no such chord
        {"5X", "", "", "A"},                 // no such chord quality
        {"", "", "", "A"},                   // a section without bars
        {"1", "", "", "B"},                  // the form names a missing section
        {"1", "", "1...", "A"},              // pattern shorter than a bar
        {"1", "", "z...............", "A"},  // no such pattern step
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(std::string(c.chords) + " / " + c.melody + " / " + c.pattern + " / " + c.form);
        Tune t = OneSection(audio::kMajor, 60, c.chords, c.melody);
        t.form = c.form;
        t.parts = {MelodyLine(60)};
        if (*c.pattern) t.parts.push_back(PatternLine(Role::Comp, 60, c.pattern));
        Score score;
        std::string error;
        EXPECT_FALSE(ArrangeTune(t, score, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
