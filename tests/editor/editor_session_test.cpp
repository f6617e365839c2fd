// The level editor driven through tazzlewick-runner, on a fresh copy of the generated
// data tree and a player's folder of its own: what it saves, what it shows, what it
// plays, what it refuses and what it says.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/editor/editorlayout.h"
#include "tests/common/test_files.h"
#include "tests/e2e/runner_session.h"

namespace {

namespace fs = std::filesystem;
namespace el = editorlayout;
using runner_session::Picture;
using runner_session::ReadText;
using runner_session::RunResult;

// A script built step by step, each step a little after the one before; the editor is
// opened from the menu first.
class Script {
  public:
    explicit Script(bool openEditor = true) {
        at_ = 1000;  // the menu is up
        if (openEditor) Line("key E");
        at_ = 1600;
    }
    Script& Line(const std::string& action, uint32_t after = 150) {
        text_ += std::to_string(at_) + " " + action + "\n";
        at_ += after;
        return *this;
    }
    Script& Click(int x, int y) { return Line("click " + Point(x, y)); }
    Script& Click(const el::Box& b) { return Click(b.x + b.w / 2, b.y + b.h / 2); }
    Script& Button(int button) { return Click(el::kButtons[button].box); }
    Script& Cell(int column, int row) { return Click(CellX(column), CellY(row)); }
    Script& EraseCell(int column, int row) {
        return Line("rclick " + Point(CellX(column), CellY(row)));
    }
    // A drag from one cell to another, in one jump of the pointer.
    Script& Drag(int c0, int r0, int c1, int r1) {
        Line("move " + Point(CellX(c0), CellY(r0)), 30);
        Line("down", 30);
        Line("move " + Point(CellX(c1), CellY(r1)), 30);
        return Line("up");
    }
    Script& Brick(int type) { return Click(el::BrickSlot(type)); }
    Script& Item(int paletteIndex) { return Click(el::ItemSlot(paletteIndex)); }
    Script& Key(const std::string& key) { return Line("key " + key); }
    Script& Control(const std::string& key) {
        Line("hold Control", 20);
        Line("key " + key, 60);
        return Line("release Control");
    }
    Script& Type(const std::string& keys) {
        for (char c : keys) {
            if (c >= 'A' && c <= 'Z') {
                Line("hold Shift", 20);
                Line(std::string("key ") + c, 60);
                Line("release Shift", 60);
            } else {
                const char upper = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
                Line(
                    std::string("key ") + (c == ' ' ? std::string("Space") : std::string(1, upper)),
                    60);
            }
        }
        return *this;
    }
    // The pointer off the window, so that neither the game's cursor nor a hover shows.
    Script& Away() { return Line("move 900 300"); }
    Script& Shot(const std::string& name) { return Line("shot " + name); }
    // A line at a time of its own, apart from the steps.
    Script& At(uint32_t ms, const std::string& action) {
        text_ += std::to_string(ms) + " " + action + "\n";
        end_ = std::max(end_, ms);
        return *this;
    }
    Script& Wait(uint32_t ms) {
        at_ += ms;
        return *this;
    }
    uint32_t End() const { return std::max(at_, end_) + 500; }
    const std::string& Text() const { return text_; }

    static int CellX(int column) { return el::kGrid.x + 40 * column + 20; }
    static int CellY(int row) { return el::kGrid.y + 20 * row + 10; }

  private:
    static std::string Point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
    std::string text_;
    uint32_t at_ = 0;
    uint32_t end_ = 0;
};

// Pixels that differ between two frames inside box, outside the boxes skipped.
int Differences(const Picture& a, const Picture& b, const el::Box& box,
                const std::vector<el::Box>& skipped = {}) {
    int differences = 0;
    for (int y = box.y; y < box.y + box.h; ++y) {
        for (int x = box.x; x < box.x + box.w; ++x) {
            bool skip = false;
            for (const el::Box& s : skipped) skip = skip || s.Holds(x, y);
            if (!skip && a.At(x, y) != b.At(x, y)) ++differences;
        }
    }
    return differences;
}

constexpr el::Box kScreen{0, 0, 800, 600};
constexpr el::Box kBrickArea{el::kGrid.x, el::kGrid.y, el::kGrid.w, el::kGrid.h};

class EditorSession : public ::testing::Test {
  protected:
    void SetUp() override {
        data_ = runner_session::DataDir();
        if (data_.empty())
            GTEST_SKIP() << "no generated data tree (build it, or set TAZZLE_DATA_DIR)";
        if (!fs::exists(data_ / "data/editor/board.bmp")) GTEST_SKIP() << "no editor pictures";
        root_ = test_files::FreshFolderForTest("tazzle-editor");
        program_ = root_ / "program";
        runner_session::CopyDataTree(data_, program_);
        levels_ = root_ / "xdg/tazzlewick/levels";
    }
    void TearDown() override {
        if (!root_.empty() && !HasFailure()) fs::remove_all(root_);
    }

    RunResult Run(const Script& script, const std::string& options = "") {
        fs::remove_all(root_ / "shots");
        return runner_session::RunRunner(program_, root_, script.Text(), script.End(), options,
                                         "XDG_DATA_HOME='" + (root_ / "xdg").string() + "'");
    }
    Picture Shot(const std::string& name) {
        Picture picture;
        EXPECT_TRUE(runner_session::ReadPicture(root_ / "shots" / (name + ".png"), &picture))
            << name;
        return picture;
    }
    void WriteLevel(const std::string& name, const std::string& text) {
        fs::create_directories(levels_);
        std::ofstream(levels_ / name, std::ios::binary) << text;
    }
    // tazzle-levelc on a file: its exit status, with what it said.
    int Levelc(const std::string& args, std::string* said) {
        const fs::path err = root_ / "levelc.txt";
        const std::string command = "'" TAZZLE_BINARY_DIR "/tazzle-levelc' " + args + " 2>'" +
                                    err.string() + "' >/dev/null";
        const int status = std::system(command.c_str());
        *said = ReadText(err);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path data_;
    fs::path root_;
    fs::path program_;
    fs::path levels_;
};

const char kGoodLevel[] =
    "name = Good\nisland = island2.bmp\nmusic = level3.ogg\ngravity = 0.03\nmaxspeed = 6\n"
    "speedstep = 0.4\n\ngrid:\n...............\n....rrrrrrr....\n";

void ExpectNoMessages(const RunResult& run) {
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_GT(run.frames, 0);
    for (const std::string& message : run.messages) ADD_FAILURE() << "message: " << message;
}

// Paint, a line, erase, undo, redo, an item, mirror, shift, a header arrow and the name,
// then save: the file holds the source the printer writes. Playing shows the level as
// the game shows the map the compiler makes of that file, and Escape comes back to the
// editor as it was; so do a new level and reopening the file, and a visit to the menu.
TEST_F(EditorSession, SavesWhatItShowsAndPlaysWhatItSaves) {
    Script script;
    script
        .Cell(0, 0)        // a red crate, the brick chosen at first
        .Drag(1, 1, 4, 1)  // a line of four
        .Key("D")          // the dark wood crate, by its code
        .Cell(2, 3)
        .EraseCell(3, 1)
        .Control("Z")  // the crate comes back
        .Control("Y")  // and goes again
        .Item(12)      // the magnet
        .Cell(0, 0)
        .Cell(7, 7)  // an empty cell takes no item
        .Button(el::kMirror)
        .Key("Down")  // every crate a row down
        .Button(el::kGravityUp)
        .Click(el::kNameField);
    for (int i = 0; i < 8; ++i) script.Key("Backspace");  // "My level"
    script.Type("Cove").Key("Return").Button(el::kSave).Away().Wait(300).Shot("edited");
    script.Key("Space").Wait(600).Shot("play").Key("Escape").Wait(300).Shot("back");
    script.Button(el::kNew).Away().Wait(200).Shot("new");
    script.Button(el::kOpen).Click(el::ListRow(1)).Away().Wait(300).Shot("reopened");
    script.Key("Escape").Wait(1500).Key("E").Away().Wait(400).Shot("revisited");
    const RunResult run = Run(script);
    ExpectNoMessages(run);

    const std::string saved = ReadText(levels_ / "my_level.lvl");
    EXPECT_EQ(saved,
              "name = Cove\n"
              "island = island1.bmp\n"
              "music = level1.ogg\n"
              "gravity = 0.035\n"
              "maxspeed = 6\n"
              "speedstep = 0.4\n"
              "\n"
              "grid:\n"
              "...............\n"
              "..............r\n"
              "..........r.rr.\n"
              "...............\n"
              "............d..\n"
              "\n"
              "item 15,2 = magnet\n");

    const Picture edited = Shot("edited");
    EXPECT_EQ(Differences(edited, Shot("back"), kScreen), 0);
    // Reopened and after the menu: all as saved, but for what the last action said.
    EXPECT_EQ(Differences(edited, Shot("reopened"), kScreen, {el::kMessageField}), 0);
    EXPECT_EQ(Differences(edited, Shot("revisited"), kScreen, {el::kMessageField}), 0);
    EXPECT_GT(Differences(edited, Shot("new"), kBrickArea), 0);
    const Picture play = Shot("play");

    // The game plays the compiled file as its only level: after its panel has opened,
    // the crates stand as they did in the editor's play.
    std::string said;
    ASSERT_EQ(Levelc("compile '" + (levels_ / "my_level.lvl").string() + "' -o '" +
                         (program_ / "data/levels/maps/cove.map").string() + "'",
                     &said),
              0)
        << said;
    std::ofstream(program_ / "tazzle.ini", std::ios::binary)
        << "[DATA]\r\nlevelcount=1\r\n[LEVELS]\r\nL1=cove.map\r\n";
    Script game(false);
    game.Line("click 400 225").Wait(1500).Shot("game");
    ExpectNoMessages(Run(game));
    EXPECT_EQ(Differences(play, Shot("game"), kBrickArea), 0);
}

// A game level opened and saved unchanged gives back a source that compiles to the
// shipped map, byte for byte; it is saved as a file of the player's, a second copy
// beside the first, never over it.
TEST_F(EditorSession, AGameLevelSavedUnchangedCompilesToItsMap) {
    const struct {
        int level;
        const char* map;
    } levels[] = {{1, "01_first_light"}, {5, "05_sunset_gate"}, {20, "20_hurricane"}};
    Script script;
    for (const auto& l : levels) {
        // The list: a heading, "none yet" or the saved files, a heading, the levels.
        const int mine = static_cast<int>(&l - levels);
        const int index = 1 + (mine == 0 ? 1 : mine) + l.level;
        script.Button(el::kOpen);
        for (int page = 0; page < index / el::kListRows; ++page) {
            script.Click(el::kOpenButtons[el::kPageDown].box);
        }
        script.Click(el::ListRow(index % el::kListRows)).Button(el::kSave);
    }
    script.Button(el::kSave);  // the copy is the player's own now: written over
    script.Button(el::kOpen).Click(el::ListRow(1 + 3 + 1)).Button(el::kSave);
    const RunResult run = Run(script);
    ExpectNoMessages(run);
    for (const auto& l : levels) {
        SCOPED_TRACE(l.map);
        const fs::path source = levels_ / (std::string(l.map) + ".lvl");
        ASSERT_TRUE(fs::exists(source));
        std::string said;
        const fs::path map = root_ / (std::string(l.map) + ".map");
        ASSERT_EQ(Levelc("compile '" + source.string() + "' -o '" + map.string() + "'", &said), 0)
            << said;
        EXPECT_EQ(ReadText(map),
                  ReadText(program_ / "data/levels/maps" / (std::string(l.map) + ".map")));
        EXPECT_EQ(ReadText(source).rfind(std::string("name = ") + l.map + "\n", 0), 0u);
    }
    EXPECT_TRUE(fs::exists(levels_ / "01_first_light-2.lvl"));
    EXPECT_FALSE(fs::exists(levels_ / "20_hurricane-2.lvl"));
}

// What the compiler refuses the editor refuses too, to save and to play, with the
// compiler's own message for the file it would write; nothing is written.
TEST_F(EditorSession, RefusesWhatTheCompilerRefusesWithItsMessage) {
    const std::string path = (levels_ / "my_level.lvl").string();
    const std::string header =
        "name = My level\nisland = island1.bmp\nmusic = level1.ogg\ngravity = 0.03\n"
        "maxspeed = 6\nspeedstep = 0.4\n\ngrid:\n";
    Script full;
    for (int row = 0; row < 14; ++row) full.Drag(0, row, 14, row);
    Script stone;
    stone.Key("X").Drag(0, 0, 5, 0);
    const struct {
        const char* what;
        Script script;
        std::string message;  // after the path
    } cases[] = {
        {"an empty grid", Script(), ":8: the grid holds no brick"},
        {"nothing to break", stone,
         ":8: no brick of strength below 100: the level would end at once"},
        {"210 crates", full, ":22: more than 200 bricks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Script script = c.script;
        script.Button(el::kSave).Key("Space").Control("S");
        const RunResult run = Run(script);
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        const std::vector<std::string> expected = {
            "The level cannot be saved | " + path + c.message,
            "The level cannot be played | " + path + c.message,
            "The level cannot be saved | " + path + c.message,
        };
        EXPECT_EQ(run.messages, expected);
        EXPECT_FALSE(fs::exists(levels_));
    }
    // The compiler says the same of the empty grid's text at that path.
    WriteLevel("my_level.lvl", header);
    std::string said;
    EXPECT_EQ(Levelc("check '" + path + "'", &said), 1);
    EXPECT_EQ(said, path + ":8: the grid holds no brick\n");
}

// Damaged and hostile files in the player's folder are refused with the compiler's
// message, to play and to open, and the editor goes on; files that are no level file
// by their name or kind are not listed at all.
TEST_F(EditorSession, RefusesDamagedAndHostileFilesWithAMessage) {
    const std::string good = kGoodLevel;
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>(i % 256);
    std::string lines;
    for (int i = 0; i < 10000; ++i) lines += "#\n";
    WriteLevel("a_good.lvl", good);
    WriteLevel("absolute.lvl",
               std::string(good).replace(good.find("level3.ogg"), 10, "/tmp/x.ogg"));
    WriteLevel("big.lvl", good + std::string(70000, '#'));
    WriteLevel("dots.lvl",
               std::string(good).replace(good.find("island2.bmp"), 11, "../../../etc/x.bmp"));
    WriteLevel("junk.lvl", junk);
    WriteLevel("lines.lvl", lines + good);
    WriteLevel("mega.lvl", good + "# " + std::string(1 << 20, 'x') + "\n");
    WriteLevel("no good.lvl", good);  // not a level file's name
    ASSERT_EQ(::mkfifo((levels_ / "pipe.lvl").c_str(), 0600), 0);
    const std::string dir = levels_.string() + "/";

    Script script;
    script.Away().Wait(200).Shot("before");
    // The set is the good file alone; Escape ends its game, a click the game over.
    script.Button(el::kMyLevels).Wait(1500).Key("Escape").Wait(3000).Click(400, 300).Wait(500);
    // The open screen: the good file, then the hostile ones in name order.
    script.Button(el::kOpen).Click(el::ListRow(3)).Click(el::ListRow(5));
    script.Key("Escape").Button(el::kOpen).Click(el::ListRow(1)).Away().Wait(300).Shot("opened");
    const RunResult run = Run(script);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_GE(run.messages.size(), 3u);
    EXPECT_EQ(run.messages[0],
              "Some of your levels cannot be played | " + dir +
                  "absolute.lvl:3: music must be a file name ending in .ogg, without a folder\n" +
                  dir + "big.lvl: larger than a level source may be (65536 bytes)\n" + dir +
                  "dots.lvl:2: island must be a file name ending in .bmp, without a folder\n" +
                  dir + "junk.lvl:1: the line holds a NUL byte\n" + dir +
                  "lines.lvl:2001: more than 2000 lines\n" + dir +
                  "mega.lvl: larger than a level source may be (65536 bytes)");
    EXPECT_EQ(run.messages[1], "The level cannot be opened | " + dir +
                                   "big.lvl: larger than a level source may be (65536 bytes)");
    EXPECT_EQ(run.messages[2],
              "The level cannot be opened | " + dir + "junk.lvl:1: the line holds a NUL byte");
    EXPECT_EQ(run.messages.size(), 3u);
    // The good level opened last: its crates stand on the grid's second row.
    const el::Box secondRow{el::kGrid.x, el::kGrid.y + 20, el::kGrid.w, 20};
    EXPECT_GT(Differences(Shot("before"), Shot("opened"), secondRow), 0);
}

// The player's levels play as a game of their own, in file-name order: its score goes
// into their own table, and neither the game's table nor its progress changes.
TEST_F(EditorSession, PlayMyLevelsKeepsItsOwnScores) {
    // A row of crates just above the bat: every launch breaks some.
    std::string wall =
        "name = Wall\nisland = island4.bmp\nmusic = level2.ogg\ngravity = 0.03\n"
        "maxspeed = 6\nspeedstep = 0.4\ngrid:\n";
    for (int row = 0; row < 17; ++row) wall += "...............\n";
    wall += "rrrrrrrrrrrrrrr\n";
    WriteLevel("1_wall.lvl", wall);
    WriteLevel("2_good.lvl", kGoodLevel);
    Script script;
    script.Button(el::kMyLevels);
    for (int t = 0; t < 88000; t += 1500) {
        // Launch at the left, then take the bat away to the right.
        script.Line("move 0 300", 100).Line("down", 40).Line("up", 610).Line("move 790 300", 750);
    }
    // The name typed over and over, each time from scratch, so that it comes out whole
    // whenever the entry starts.
    for (uint32_t t = 3100; t < 90000; t += 1000) {
        const char* keys[] = {"Backspace", "Backspace", "Backspace", "T", "O", "M"};
        for (int k = 0; k < 6; ++k) script.At(t + 60 * k, std::string("key ") + keys[k]);
    }
    script.At(3000, "shot first");  // the panel has opened; nothing was launched yet
    ExpectNoMessages(Run(script));
    // The first level is the first file by name: its wall stands above the bat.
    Picture crates;
    ASSERT_TRUE(runner_session::ReadPicture(program_ / "data/levels/bricks/planche1.bmp", &crates));
    const Picture first = Shot("first");
    for (int column = 0; column < 15; ++column) {
        EXPECT_EQ(runner_session::KeyedDifferences(first, Script::CellX(column) - 20,
                                                   Script::CellY(17) - 10, crates, 40, 0, 40, 20),
                  0)
            << column;
    }
    const std::string table = ReadText(levels_ / "highscores.raw");
    ASSERT_EQ(table.size(), 9u * 260u);
    bool found = false;
    for (int i = 0; i < 9; ++i) {
        found = found || table.compare(260 * i, 4, std::string("TOM\0", 4)) == 0;
    }
    EXPECT_TRUE(found) << "no entry named TOM in the player's levels' table";
    EXPECT_FALSE(fs::exists(program_ / "highscores.raw"));
    EXPECT_FALSE(fs::exists(program_ / "al.raw"));
}

// The player's own levels keep no game to continue: a set played from the editor, or a
// level tried there, closed in mid-game leaves no kept game, wherever the game keeps one.
TEST_F(EditorSession, ItsGamesAreNeverKept) {
    WriteLevel("2_good.lvl", kGoodLevel);
    const struct {
        const char* what;
        bool set;
    } cases[] = {{"Play my levels", true}, {"a level tried", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Script script;
        if (c.set) {
            script.Button(el::kMyLevels);
        } else {
            script.Cell(7, 5).Key("Space");
        }
        // The ball launched, and the window closed while it flies.
        script.Wait(1500).Click(400, 300).Wait(2000).Line("close");
        ExpectNoMessages(Run(script));
        for (const fs::path& folder : {program_, root_ / "xdg/tazzlewick", levels_}) {
            EXPECT_FALSE(fs::exists(folder / "continue.tzr")) << folder;
        }
    }
}

// tazzlewick --edit FILE: the player's own file is edited in place, any other opened as
// a copy saved in the player's folder, a file not there yet starts a level of its name.
// Leaving the editor comes to the main menu.
TEST_F(EditorSession, TheCommandLineOpensAFile) {
    const fs::path outside = root_ / "elsewhere" / "cave.lvl";
    fs::create_directories(outside.parent_path());
    std::ofstream(outside, std::ios::binary) << kGoodLevel;
    WriteLevel("mine.lvl", kGoodLevel);
    const std::string savedGood =
        "name = Good\nisland = island2.bmp\nmusic = level3.ogg\ngravity = 0.03\n"
        "maxspeed = 6\nspeedstep = 0.4\n\ngrid:\n...............\n....rrrrrrr....\n";
    const struct {
        const char* what;
        std::string file;
        bool paint;
        const char* saved;  // in the player's folder
        std::string text;   // it holds
    } cases[] = {
        {"a file elsewhere", outside.string(), false, "cave.lvl", savedGood},
        {"the player's own", (levels_ / "mine.lvl").string(), true, "mine.lvl",
         std::string(savedGood).replace(savedGood.find("grid:\n") + 6, 1, "r")},
        {"a new file", (levels_ / "fresh.lvl").string(), true, "fresh.lvl",
         "name = My level\nisland = island1.bmp\nmusic = level1.ogg\ngravity = 0.03\n"
         "maxspeed = 6\nspeedstep = 0.4\n\ngrid:\nr..............\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Script script(false);
        if (c.paint) script.Cell(0, 0).Button(el::kUndo).Button(el::kRedo);
        script.Button(el::kSave).Key("Escape").Wait(1000).Away().Wait(300).Shot("menu");
        const RunResult run = Run(script, "--edit '" + c.file + "'");
        ExpectNoMessages(run);
        EXPECT_EQ(ReadText(levels_ / c.saved), c.text);
        Picture menu;
        ASSERT_TRUE(runner_session::ReadPicture(
            program_ / "data/general/ENGLISH/menu/menuplayoff.bmp", &menu));
        EXPECT_EQ(Differences(Shot("menu"), menu, {0, 0, 800, 300}), 0);
    }
    EXPECT_EQ(ReadText(outside), kGoodLevel);
    EXPECT_FALSE(fs::exists(levels_ / "mine-2.lvl"));
}

}  // namespace
