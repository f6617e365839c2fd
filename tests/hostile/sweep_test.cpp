// The sweep of damaged files: for every file a runner session opens, one short session
// with that file missing, empty, cut at half and replaced by random bytes, or with a
// special file in its place (a named pipe, a folder, a link to /dev/zero, a link to
// nothing), each of which must end by itself within its time; and for each
// kind of file the size bombs (a sparse file of 3 GiB, a run-length BMP claiming 16384 x
// 1024 pixels in 1 KB, a WAV whose data chunk claims 4 GiB). The game must end cleanly,
// without a sanitizer report, show the messages the file's loader gives, and stay
// within a memory bound.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/sound/effectfiles.h"
#include "tests/common/data_tree.h"
#include "tests/common/hostile_files.h"
#include "tests/hostile/session.h"

namespace {

using test_files::ReadText;

namespace fs = std::filesystem;
using hostile::Session;

// Far above a normal session's peak (about 30 MB, 160 MB under ASan), far below a file
// read whole that should have been refused.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kPeakRssLimitKb = 400 * 1024;
#else
constexpr long kPeakRssLimitKb = 128 * 1024;
#endif

// Where in the program a file is opened, and so how a session reaches it.
enum class Visit {
    Start,       // start-up and the main menu
    Options,     // the options screen
    HighScores,  // the high-score table, from Space in the menu
    Game,        // a game at level 1, Escape, the game-over screen
    Level,       // a game at the level whose map names the file
    Advance,     // level 1 skipped (Up + F4): level 2 loads
    Entry,       // level 1 skipped, Escape: the score enters the table
    End,         // the last level skipped: the end screen
};

enum class Kind { Picture, Effect, Music, Map, Settings, Raw };

enum class Damage {
    Missing,
    Empty,
    Half,
    Random,
    Fifo,
    Folder,
    DevZero,
    Dangling,
    Huge,
    RleBomb,
    WavDataBomb
};

struct FileCase {
    std::string file;  // relative to the program directory; "L<n>" for level n's map
    Kind kind;
    Visit visit;
};

struct SweepCase {
    FileCase file;
    Damage damage;
};

const char* DamageName(Damage damage) {
    switch (damage) {
        case Damage::Missing:
            return "missing";
        case Damage::Empty:
            return "empty";
        case Damage::Half:
            return "half";
        case Damage::Random:
            return "random";
        case Damage::Fifo:
            return "fifo";
        case Damage::Folder:
            return "folder";
        case Damage::DevZero:
            return "devzero";
        case Damage::Dangling:
            return "dangling";
        case Damage::Huge:
            return "huge";
        case Damage::RleBomb:
            return "rlebomb";
        case Damage::WavDataBomb:
            return "wavdatabomb";
    }
    return "";
}

// The levels the generator lists (content/levels/order.txt: one source a line, '#'
// comments), known before any data tree is built.
int ListedLevels() {
    std::ifstream order(fs::path(TAZZLE_SOURCE_DIR) / "content/levels/order.txt");
    int count = 0;
    std::string line;
    while (std::getline(order, line)) {
        const size_t start = line.find_first_not_of(" \t\r");
        if (start != std::string::npos && line[start] != '#') ++count;
    }
    return count;
}

std::vector<FileCase> Files() {
    std::vector<FileCase> files;
    auto add = [&](Kind kind, Visit visit, std::initializer_list<const char*> names) {
        for (const char* name : names) files.push_back({name, kind, visit});
    };
    add(Kind::Picture, Visit::Start,
        {"data/general/curseur.bmp", "data/general/ENGLISH/menu/menuplayoff.bmp",
         "data/general/ENGLISH/menu/playon.bmp", "data/general/ENGLISH/menu/optionson.bmp",
         "data/general/ENGLISH/menu/quiton.bmp", "data/sprites/bigplanche.bmp",
         "data/sprites/lefton.bmp", "data/sprites/righton.bmp"});
    add(Kind::Picture, Visit::Options,
        {"data/general/ENGLISH/menu/optionsoff.bmp", "data/general/ENGLISH/menu/backon.bmp",
         "data/general/ENGLISH/menu/resetscore.bmp", "data/sprites/vlefton.bmp",
         "data/sprites/vrighton.bmp", "data/sprites/sleft.bmp", "data/sprites/sright.bmp",
         "data/sprites/progress.bmp"});
    add(Kind::Picture, Visit::HighScores,
        {"data/general/ENGLISH/menu/highscores.bmp", "data/general/ENGLISH/menu/backhson.bmp",
         "data/sprites/policeoff.bmp", "data/sprites/policeon.bmp"});
    add(Kind::Picture, Visit::Game,
        {"data/sprites/singeA.bmp",
         "data/sprites/balle.bmp",
         "data/sprites/evilball.bmp",
         "data/sprites/explosion.bmp",
         "data/levels/islands/bpanel.bmp",
         "data/sprites/win.bmp",
         "data/sprites/lose.bmp",
         "data/sprites/batteur.bmp",
         "data/sprites/batteS.bmp",
         "data/sprites/batteM.bmp",
         "data/sprites/batteL.bmp",
         "data/sprites/gunbat.bmp",
         "data/sprites/gunshoot.bmp",
         "data/levels/islands/herbe.bmp",
         "data/levels/bricks/planche1.bmp",
         "data/levels/bricks/planche2.bmp",
         "data/levels/bricks/planche3.bmp",
         "data/levels/bricks/planche4.bmp",
         "data/levels/bricks/planche5.bmp",
         "data/go/gameover.bmp",
         "data/go/go1.bmp",
         "data/go/go2.bmp",
         "data/go/go3.bmp",
         "data/go/go4.bmp",
         "data/go/go5.bmp",
         "data/go/go6.bmp"});
    add(Kind::Picture, Visit::Level,
        {"data/levels/islands/island1.bmp", "data/levels/islands/island2.bmp",
         "data/levels/islands/island3.bmp", "data/levels/islands/island4.bmp",
         "data/levels/islands/island5.bmp", "data/levels/islands/island6.bmp",
         "data/levels/islands/island7.bmp", "data/levels/islands/island8.bmp"});
    add(Kind::Picture, Visit::End, {"data/general/ENGLISH/end.jpg"});
    for (const char* effect : kEffectFiles) {
        files.push_back({std::string("data/audio/") + effect, Kind::Effect, Visit::Start});
    }
    add(Kind::Music, Visit::Start, {"data/audio/monkey2.ogg"});
    add(Kind::Music, Visit::Game, {"data/audio/gov.ogg"});
    add(Kind::Music, Visit::Entry, {"data/audio/monkey5.ogg"});
    add(Kind::Music, Visit::End, {"data/audio/monkey4.ogg"});
    add(Kind::Music, Visit::Level,
        {"data/audio/level1.ogg", "data/audio/level2.ogg", "data/audio/level3.ogg",
         "data/audio/level4.ogg", "data/audio/level5.ogg"});
    // Every level's map: the first at the start of a game, the second reached by
    // playing the first, the others chosen in the menu.
    add(Kind::Map, Visit::Game, {"L1"});
    add(Kind::Map, Visit::Advance, {"L2"});
    for (int level = 3; level <= ListedLevels(); ++level) {
        files.push_back({"L" + std::to_string(level), Kind::Map, Visit::Level});
    }
    add(Kind::Settings, Visit::Game, {"tazzle.ini"});
    add(Kind::Raw, Visit::Start,
        {"prefvol.raw", "al.raw", "highscores.raw", "data/fullscreen.stt", "data/gamepad.stt",
         "continue.tzr"});
    return files;
}

std::vector<SweepCase> Cases() {
    std::vector<SweepCase> cases;
    for (const FileCase& file : Files()) {
        for (Damage d : {Damage::Missing, Damage::Empty, Damage::Half, Damage::Random, Damage::Fifo,
                         Damage::Folder, Damage::DevZero, Damage::Dangling}) {
            cases.push_back({file, d});
        }
    }
    // The size bombs, once for each kind of reader.
    const FileCase bombs[] = {
        {"data/general/ENGLISH/menu/menuplayoff.bmp", Kind::Picture, Visit::Start},
        {"data/general/ENGLISH/end.jpg", Kind::Picture, Visit::End},
        {"data/audio/monkeya.wav", Kind::Effect, Visit::Start},
        {"data/audio/ballbat1.ogg", Kind::Effect, Visit::Start},
        {"data/audio/monkey2.ogg", Kind::Music, Visit::Start},
        {"L1", Kind::Map, Visit::Game},
        {"tazzle.ini", Kind::Settings, Visit::Game},
        {"highscores.raw", Kind::Raw, Visit::Start},
        {"prefvol.raw", Kind::Raw, Visit::Start},
        {"continue.tzr", Kind::Raw, Visit::Start},
    };
    for (const FileCase& file : bombs) cases.push_back({file, Damage::Huge});
    cases.push_back({bombs[0], Damage::RleBomb});
    cases.push_back({bombs[2], Damage::WavDataBomb});
    return cases;
}

std::string CaseName(const testing::TestParamInfo<SweepCase>& info) {
    std::string name = info.param.file.file + "_" + DamageName(info.param.damage);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

// What ctest lists beside each case: the file and the damage, not the case's bytes.
void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << c.file.file << " " << DamageName(c.damage);
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void WriteInt32(const fs::path& file, int32_t value) {
    WriteBytes(file, std::string(reinterpret_cast<const char*>(&value), sizeof value));
}

// A value of the settings file, read as the game reads it (the first "key=" after [LEVELS]
// or [DATA]; both sections are written by the generator with each key once).
std::string SettingValue(const std::string& ini, const std::string& key) {
    const size_t at = ini.find("\n" + key + "=");
    if (at == std::string::npos) return {};
    const size_t start = at + key.size() + 2;
    return ini.substr(start, ini.find_first_of("\r\n", start) - start);
}

// A name field of a map file (islands at 12, music at 532; 260 bytes each).
std::string MapName(const std::string& map, size_t offset) {
    if (map.size() < offset + 260) return {};
    const std::string field = map.substr(offset, 260);
    return field.substr(0, field.find('\0'));
}

class SweepTest : public testing::TestWithParam<SweepCase> {
  protected:
    void SetUp() override {
        data_ = hostile::DataDir();
        if (data_.empty())
            GTEST_SKIP() << "no generated data tree (build it, or set TAZZLE_DATA_DIR)";
        root_ = fs::temp_directory_path() / ("tazzle-sweep-" + std::to_string(getpid())) /
                CaseName(testing::TestParamInfo<SweepCase>(GetParam(), 0));
        fs::remove_all(root_);
        program_ = root_ / "program";
        hostile::LinkProgramDir(data_, program_);
        ini_ = ReadText(data_ / "tazzle.ini");
        // The files of a player who has played before, so that damaging them is a change.
        std::string volumes(8, '\0');
        const int32_t steps[2] = {5, 8};
        std::memcpy(volumes.data(), steps, sizeof steps);
        WriteBytes(program_ / "prefvol.raw", volumes);
        WriteInt32(program_ / "al.raw", 1);
        WriteBytes(program_ / "data/fullscreen.stt", std::string(1, '\1'));
        WriteBytes(program_ / "data/gamepad.stt", std::string(1, '\0'));
        WriteBytes(
            program_ / "highscores.raw",
            ReadText(fs::path(TAZZLE_SOURCE_DIR) / "tests/fuzz/corpus/highscores/highscores.raw"));
        WriteBytes(program_ / "continue.tzr",
                   ReadText(fs::path(TAZZLE_SOURCE_DIR) /
                            "tests/fuzz/corpus/kept_game/closed-in-a-pause.tzr"));
    }

    void TearDown() override {
        if (root_.empty() || HasFailure()) return;
        fs::remove_all(root_);
        std::error_code ec;
        fs::remove(root_.parent_path(), ec);
    }

    // The level whose map names this island or track; 0 when none does.
    int LevelUsing(const std::string& name, size_t offset) {
        const int count = std::atoi(SettingValue(ini_, "levelcount").c_str());
        for (int level = 1; level <= count; ++level) {
            const std::string map = SettingValue(ini_, "L" + std::to_string(level));
            if (MapName(ReadText(data_ / "data/levels/maps" / map), offset) == name) return level;
        }
        return 0;
    }

    // Replaces the file with its damaged form; random bytes are the same in every run.
    void Damage(const fs::path& file, ::Damage damage) {
        const std::string original = ReadText(file);
        fs::remove(file);
        switch (damage) {
            case Damage::Missing:
                break;
            case Damage::Empty:
                WriteBytes(file, "");
                break;
            case Damage::Half:
                WriteBytes(file, original.substr(0, original.size() / 2));
                break;
            case Damage::Random: {
                const std::string name = fs::relative(file, program_).string();
                std::seed_seq seed(name.begin(), name.end());
                std::mt19937 gen(seed);
                std::string bytes(std::max<size_t>(original.size(), 64), '\0');
                for (char& c : bytes) c = static_cast<char>(gen());
                WriteBytes(file, bytes);
                break;
            }
            case Damage::Fifo:
                ASSERT_EQ(mkfifo(file.c_str(), 0644), 0) << file;
                break;
            case Damage::Folder:
                fs::create_directory(file);
                break;
            case Damage::DevZero:
                fs::create_symlink("/dev/zero", file);
                break;
            case Damage::Dangling:
                fs::create_symlink(root_ / "nothing-here", file);
                break;
            case Damage::Huge:
                // Sparse: 3 GiB that cost no disk and read as zeros.
                WriteBytes(file, "");
                fs::resize_file(file, 3ULL << 30);
                break;
            case Damage::RleBomb:
                WriteBytes(file, hostile_files::RleBomb());
                break;
            case Damage::WavDataBomb: {
                std::string bytes = original;
                const size_t at = bytes.find("data");
                ASSERT_NE(at, std::string::npos);
                const uint32_t claimed = 0xFFFFFFF0u;
                std::memcpy(&bytes[at + 4], &claimed, 4);
                WriteBytes(file, bytes);
                break;
            }
        }
    }

    std::string Script(Visit visit, unsigned* until) {
        const std::string play = "1000 click 400 225\n";
        const std::string skip = "2500 hold Up\n2500 hold F4\n2540 release Up\n2540 release F4\n";
        switch (visit) {
            case Visit::Start:
                *until = 400;
                return "";
            case Visit::Options:
                *until = 1800;
                return "1000 click 400 400\n";
            case Visit::HighScores:
                *until = 2000;
                return "1000 key Space\n";
            case Visit::Game:
                *until = 6500;
                return play + "3000 key Escape\n";
            case Visit::Level:  // the map, the island and the track open as the panel shuts
                *until = 1600;
                return "500 click 400 225\n";
            case Visit::Advance:
                *until = 5000;
                return play + skip;
            case Visit::Entry:
                *until = 7500;
                return play + skip + "4500 key Escape\n";
            case Visit::End:
                *until = 6000;
                return play + skip;
        }
        return "";
    }

    fs::path data_;
    fs::path root_;
    fs::path program_;
    std::string ini_;
};

// The messages a damaged file of this kind may give, and the one it must give first.
struct Expected {
    std::string first;                 // empty: none is required
    std::vector<std::string> allowed;  // besides first
};

const std::string kSurface1 = "Impossible to create surface | dx surface";
const std::string kSurface2 = "Could not create surface | directx error";
const std::string kNoOgg = "error | error could not detect ogg file";
const std::string kNoLevels = "Error | Could Not Load The Levels";

Expected ExpectedMessages(Kind kind, Damage damage, const std::string& resolvedPath) {
    switch (kind) {
        case Kind::Picture: {
            const char* caption = "File is corrupted";
            // Nothing that is not a file can be opened as one.
            if (damage == Damage::Missing || damage == Damage::Fifo || damage == Damage::Folder ||
                damage == Damage::DevZero || damage == Damage::Dangling) {
                caption = "file not found";
            }
            if (damage == Damage::Empty || damage == Damage::Huge) caption = "file is corrupt";
            return {std::string(caption) + " | " + resolvedPath, {kSurface1, kSurface2}};
        }
        case Kind::Effect:
        case Kind::Raw:
            return {};
        case Kind::Music:
            // A missing track is silent (a link to nothing too); a track cut at half still
            // opens; anything else there is not a track.
            if (damage == Damage::Missing || damage == Damage::Dangling || damage == Damage::Half)
                return {};
            return {kNoOgg, {}};
        case Kind::Map:
            if (damage == Damage::Half) return {};
            // Random names in a map name pictures that are not there: the island.
            if (damage == Damage::Random) return {"", {"file not found", kSurface1, kSurface2}};
            return {kNoLevels, {}};
        case Kind::Settings:
            if (damage == Damage::Half) return {};
            return {kNoLevels, {}};
    }
    return {};
}

bool Allowed(const std::string& message, const Expected& expected) {
    if (message == expected.first) return true;
    for (const std::string& ok : expected.allowed) {
        // An entry without " | " allows every text of that caption.
        if (message == ok ||
            (ok.find(" | ") == std::string::npos && message.rfind(ok + " | ", 0) == 0))
            return true;
    }
    return false;
}

TEST_P(SweepTest, TheGameEndsCleanlyAndSaysWhatItShould) {
    const SweepCase& c = GetParam();
    std::string file = c.file.file;
    unsigned until = 0;
    std::string script = Script(c.file.visit, &until);
    if (c.file.kind == Kind::Map) {
        const std::string map = SettingValue(ini_, file);
        if (map.empty()) GTEST_SKIP() << "the data tree lists no " << file;
        if (c.file.visit == Visit::Level)
            WriteInt32(program_ / "al.raw", std::stoi(file.substr(1)));
        file = "data/levels/maps/" + map;
    } else if (c.file.visit == Visit::Level) {
        const std::string name = fs::path(file).filename().string();
        const int level = LevelUsing(name, c.file.kind == Kind::Music ? 532 : 12);
        if (level == 0) GTEST_SKIP() << "no level uses " << name;
        WriteInt32(program_ / "al.raw", level);
    } else if (c.file.visit == Visit::End) {
        WriteInt32(program_ / "al.raw", std::atoi(SettingValue(ini_, "levelcount").c_str()));
    }
    ASSERT_TRUE(fs::exists(program_ / file) || fs::is_symlink(program_ / file)) << file;
    Damage(program_ / file, c.damage);

    const Session run = hostile::RunSession(fs::path(TAZZLE_BINARY_DIR) / "tazzlewick-runner",
                                            program_, script, until, root_);
    ASSERT_FALSE(run.hung) << "the session did not end by itself\n" << run.errors;
    EXPECT_EQ(run.status, 0) << "signal " << run.signal << "\n" << run.errors;
    EXPECT_FALSE(hostile::SanitizerReported(run.errors)) << run.errors;
    EXPECT_GT(run.frames, 0);
    EXPECT_LT(run.peakRssKb, kPeakRssLimitKb);

    const std::string resolved = (fs::canonical(program_) / file).string();
    const Expected expected = ExpectedMessages(c.file.kind, c.damage, resolved);
    if (!expected.first.empty()) {
        ASSERT_FALSE(run.messages.empty()) << "no message; wanted " << expected.first;
        EXPECT_EQ(run.messages.front(), expected.first);
    }
    for (const std::string& message : run.messages) {
        EXPECT_TRUE(Allowed(message, expected)) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SweepTest, testing::ValuesIn(Cases()), CaseName);

}  // namespace
