// The fingerprint of the level set: it changes with anything the game would play
// differently (a map's bytes, its order, a missing map, the count), and with nothing
// the game does not read.
#include "game/level/levelhash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level/levelprogress.h"
#include "game/toolkit/settings.h"
#include "tests/common/test_files.h"
#include "tests/shell/programdir.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Gives one generated map as raw bytes. With no data tree the path would turn relative to the
// working directory, so the test skips before calling this.
Bytes MapOf(const char* name) {
    const std::string text =
        test_files::ReadText(test_files::GeneratedDataTree() / "data/levels/maps" / name);
    return Bytes(text.begin(), text.end());
}

// The count is kept apart from the names so that a case can make them disagree: a count of 3 with
// two names leaves L3 without an entry.
struct LevelSet {
    int count;
    std::vector<std::string> names;  // L1, L2, ...
    std::vector<Bytes> maps;         // written as a.map, b.map, c.map
};

// LevelSetFingerprint takes no arguments, so the set reaches it through the files in dir, the
// settings and the global levelCount, all renewed on each call.
uint64_t FingerprintOf(const ProgramDir& dir, const LevelSet& set) {
    std::string ini = "[DATA]\nlevelcount=" + std::to_string(set.count) + "\n[LEVELS]\n";
    for (size_t i = 0; i < set.names.size(); ++i) {
        ini += "L" + std::to_string(i + 1) + "=" + set.names[i] + "\n";
    }
    dir.Write("tazzle.ini", Bytes(ini.begin(), ini.end()));
    const char* files[] = {"a.map", "b.map", "c.map"};
    for (size_t i = 0; i < 3; ++i) {
        // All three maps go first, since dir is shared by the cases. With maps {first}, a.map is
        // written again and b.map stays missing although L2 names it.
        std::filesystem::remove(dir.Path(std::string("data/levels/maps/") + files[i]));
        if (i < set.maps.size())
            dir.Write(std::string("data/levels/maps/") + files[i], set.maps[i]);
    }
    // Only after the new tazzle.ini is written, and before the count is read from it.
    OpenSettings();
    levelCount = GetDataInt("levelcount");
    return LevelSetFingerprint();
}

TEST(LevelSetFingerprint, ChangesWithWhatTheGameWouldPlay) {
    if (test_files::GeneratedDataTree().empty()) GTEST_SKIP() << "no generated data tree";
    ProgramDir dir;
    const Bytes first = MapOf("01_first_light.map");
    const Bytes second = MapOf("02_coconut_pyramid.map");
    Bytes changed = second;
    // The byte must lie in the part of the map that the game reads, or the fingerprint would not
    // change.
    changed[2000] ^= 1;
    Bytes longer = second;
    longer.insert(longer.end(), 100, 0xAB);
    // Needs a map of at least 5000 bytes; a shorter one would put the end iterator out of range.
    Bytes cut(second.begin(), second.begin() + 5000);
    Bytes padded = cut;
    padded.resize(second.size(), 0);

    const LevelSet base{2, {"a.map", "b.map"}, {first, second}};
    // Taken once, before the loop; the first case writes the same set again and must arrive at
    // this value.
    const uint64_t print = FingerprintOf(dir, base);
    const struct {
        const char* what;
        LevelSet set;
        bool same;
    } cases[] = {
        {"the same again", base, true},
        {"bytes beyond a map, which the game never reads",
         {2, {"a.map", "b.map"}, {first, longer}},
         true},
        {"one byte of a map", {2, {"a.map", "b.map"}, {first, changed}}, false},
        {"the maps in another order", {2, {"b.map", "a.map"}, {first, second}}, false},
        {"a map missing", {2, {"a.map", "b.map"}, {first}}, false},
        {"a level more", {3, {"a.map", "b.map", "a.map"}, {first, second}}, false},
        {"the count alone", {3, {"a.map", "b.map"}, {first, second}}, false},
        {"a name that leaves the maps' folder", {2, {"a.map", "../b.map"}, {first, second}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FingerprintOf(dir, c.set) == print, c.same);
    }
    // A short map reads as if padded with zeros, as the game reads it.
    EXPECT_EQ(FingerprintOf(dir, {2, {"a.map", "b.map"}, {first, cut}}),
              FingerprintOf(dir, {2, {"a.map", "b.map"}, {first, padded}}));
}

}  // namespace
