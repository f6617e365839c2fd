// The game loop as the game runs it, RunGame on the headless backend with the generated
// pictures and sounds, watched frame by frame: the demonstration's frame limit and
// caption, what it leaves loaded, levels that end at once, a small level cleared by the
// demonstration, a real game through three lost balls and its closing panel, the press
// that closes the end screen, and maps of any content.
#include "game/screens/gameloop.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "engine/audio/ksample.h"
#include "game/level/levelload.h"
#include "game/level/levelprogress.h"
#include "game/level/panel.h"
#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/play/playsound.h"
#include "game/sound/music.h"
#include "game/sound/volumes.h"
#include "game/toolkit/pictures.h"
#include "game/toolkit/random.h"
#include "tests/program/programdir.h"

namespace {

namespace hl = plat::headless;

// Runs a check after every frame a screen presents, for as long as it lives.
class FrameWatch {
  public:
    explicit FrameWatch(std::function<void()> each) {
        Each() = std::move(each);
        frameShownObserver = [] { Each()(); };
    }
    ~FrameWatch() {
        frameShownObserver = nullptr;
        Each() = nullptr;
    }
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

  private:
    static std::function<void()>& Each() {
        static std::function<void()> each;
        return each;
    }
};

// The gameplay cues played while it lives.
class CueRecord {
  public:
    CueRecord() {
        Cues().clear();
        gameplayCueObserver = [](SoundCue cue) { Cues().push_back(cue); };
    }
    ~CueRecord() { gameplayCueObserver = nullptr; }
    CueRecord(const CueRecord&) = delete;
    CueRecord& operator=(const CueRecord&) = delete;
    int Count(SoundCue cue) const {
        return static_cast<int>(std::count(Cues().begin(), Cues().end(), cue));
    }

  private:
    static std::vector<SoundCue>& Cues() {
        static std::vector<SoundCue> cues;
        return cues;
    }
};

// Every level starts with its panel transition: 31 frames closing, 31 opening.
constexpr int kTransitionFrames = 62;

std::filesystem::path GeneratedData() {
    const std::filesystem::path built = TAZZLE_BINARY_DIR;
    if (std::filesystem::exists(built / "data.stamp")) return built;
    if (const char* env = std::getenv("TAZZLE_DATA_DIR")) return env;
    return {};
}

class GameLoopTest : public ProgramDirTest {
  protected:
    void SetUp() override {
        const std::filesystem::path data = GeneratedData();
        if (data.empty() || !std::filesystem::exists(data / "data/sprites/bigplanche.bmp")) {
            GTEST_SKIP() << "no generated data tree";
        }
        ProgramDirTest::SetUp();
        if (HasFatalFailure()) return;
        // The data is only read; whatever the game writes stays in the temp folder.
        std::filesystem::copy_file(data / "tazzle.ini", dir_ / "tazzle.ini");
        std::filesystem::create_directory_symlink(data / "data", dir_ / "data");
        OpenSettings();
        gameState = GameState{};
        spriteSheet = LoadGamePicture("data/sprites/bigplanche.bmp");
        selectedLevel = 1;
        levelCount = GetDataInt("levelcount");
    }

    void TearDown() override {
        DeletePicture(spriteSheet);
        ProgramDirTest::TearDown();
    }
};

TEST_F(GameLoopTest, DemonstrationStopsAtItsFrameLimitAndFreesItsPictures) {
    const uint64_t before = plat::headless::FrameCount();
    ASSERT_TRUE(RunGame(true));
    const uint64_t frames = plat::headless::FrameCount() - before;
    // The level's opening transition, then the demonstration's own frames, unless
    // its lives ran out first.
    if (gameState.lives > 0) {
        EXPECT_EQ(frames, kTransitionFrames + kDemoFrameLimit);
    } else {
        EXPECT_LT(frames, kTransitionFrames + kDemoFrameLimit);
    }
    EXPECT_TRUE(gameState.attractMode);

    // The caption was the last thing drawn on the last frame.
    const std::vector<uint16_t>& frame = plat::headless::LastFrame();
    const uint16_t* sheet = spriteSheet->GetSurfacePixels();
    const int32_t sheetWidth = spriteSheet->GetWidth();
    int differences = 0;
    for (int y = 0; y < 61; ++y) {
        for (int x = 0; x < 178; ++x) {
            const uint16_t want = sheet[(350 + y) * sheetWidth + x];
            if (want != kKeyBlue && frame[(539 + y) * 800 + 606 + x] != want) ++differences;
        }
    }
    EXPECT_EQ(differences, 0);

    for (KGraphic* picture :
         {monkeyPicture, ballPicture, evilBallPicture, explosionPicture, panel, winPicture,
          losePicture, plainBatPicture, gunShotSheet, islandPicture, grassOverlay}) {
        EXPECT_EQ(picture, nullptr);
    }
    for (KGraphic* sheetPicture : batSheets) EXPECT_EQ(sheetPicture, nullptr);
    for (KGraphic* brickSheet : brickSheets) EXPECT_EQ(brickSheet, nullptr);
    EXPECT_NE(spriteSheet, nullptr);  // the menu's, kept
}

// Every frame of the demonstration, its opening transition too, differs from the frame
// before only in the tiles the back buffer marked, and nearly all come with marks.
TEST_F(GameLoopTest, DemonstrationFramesChangeOnlyInTheTilesTheyMark) {
    plat::headless::CheckChangedTiles(true);
    uint64_t marked = 0;
    plat::headless::SetFrameCallback([&marked](uint64_t, uint32_t) {
        if (!plat::headless::LastFrameChangedTiles().empty()) ++marked;
    });
    const uint64_t before = plat::headless::FrameCount();
    ASSERT_TRUE(RunGame(true));
    const uint64_t frames = plat::headless::FrameCount() - before;
    plat::headless::SetFrameCallback(nullptr);
    EXPECT_EQ(plat::headless::FramesChangedOutsideTheirTiles(), 0u);
    EXPECT_GT(marked, frames * 9 / 10) << "of " << frames << " frames";
}

// The generated pictures and sounds with maps of the test's own: data/ holds links to
// the generated folders beside a maps folder of its own.
class GameLoopLevelsTest : public ProgramDirTest {
  protected:
    void SetUp() override {
        const std::filesystem::path data = GeneratedData();
        if (data.empty() || !std::filesystem::exists(data / "data/sprites/bigplanche.bmp")) {
            GTEST_SKIP() << "no generated data tree";
        }
        ProgramDirTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* folder :
             {"sprites", "audio", "general", "go", "levels/islands", "levels/bricks"}) {
            const std::filesystem::path link = dir_ / "data" / folder;
            std::filesystem::create_directories(link.parent_path());
            std::filesystem::create_directory_symlink(data / "data" / folder, link);
        }
        gameState = GameState{};
        spriteSheet = LoadGamePicture("data/sprites/bigplanche.bmp");
    }

    void TearDown() override {
        DeletePicture(spriteSheet);
        ProgramDirTest::TearDown();
    }

    // One brick of the given strength at (x, y), 40 x 20 unless told otherwise.
    static Brick MakeBrick(float x, float y, int16_t strength, float width = 40,
                           float height = 20) {
        Brick brick = {};
        brick.present = 1;
        brick.alive = 1;
        brick.x = x;
        brick.y = y;
        brick.right = x + width - 1;
        brick.bottom = y + height - 1;
        brick.halfWidth = width / 2;
        brick.halfHeight = height / 2;
        brick.sheetRight = 40;
        brick.sheetBottom = 20;
        brick.strength = strength;
        brick.item = -1;
        return brick;
    }

    void WriteMap(const std::string& name, const std::vector<Brick>& bricks,
                  float gravity = -0.05f) {
        LevelRecord record = {};
        record.gravity = gravity;
        record.maxBallSpeed = 5;
        record.ballSpeedStep = 0.5f;
        SetMapName(record.islandName, "island1.bmp");
        SetMapName(record.musicName, "level1.ogg");
        for (size_t i = 0; i < bricks.size(); ++i) record.bricks[i] = bricks[i];
        WriteImage(name, &record, sizeof record);
    }

    void WriteImage(const std::string& name, const void* image, size_t size) {
        std::string bytes(size, '\0');
        std::memcpy(bytes.data(), image, size);
        WriteText("data/levels/maps/" + name, bytes);
    }

    // The settings naming the maps of levels 1, 2, ... in order.
    void WriteLevels(const std::vector<std::string>& maps) {
        std::string ini =
            "[DATA]\r\nlevelcount=" + std::to_string(maps.size()) + "\r\n[LEVELS]\r\n";
        for (size_t i = 0; i < maps.size(); ++i) {
            ini += "L" + std::to_string(i + 1) + "=" + maps[i] + "\r\n";
        }
        WriteText("tazzle.ini", ini);
        OpenSettings();
        selectedLevel = 1;
        levelCount = static_cast<int32_t>(maps.size());
        unlockedLevel = 1;
    }
};

// A level with nothing left to break ends in its first frame: its bonus (twice its
// bricks, unbreakable ones too; none for an empty map) is added once, the reached
// level is saved, and the next level comes through its transition. The demonstration
// then plays its frames on the last level, whose one brick takes 99 hits.
TEST_F(GameLoopLevelsTest, LevelsWithNothingToBreakEndInTheirFirstFrame) {
    WriteLevels({"empty.map", "iron.map", "strong.map"});
    WriteMap("empty.map", {});
    WriteMap("iron.map", {MakeBrick(100, 60, 100), MakeBrick(200, 60, 150)});
    WriteMap("strong.map", {MakeBrick(680, 40, 99)});

    const uint64_t before = plat::headless::FrameCount();
    ASSERT_TRUE(RunGame(true));
    const uint64_t frames = plat::headless::FrameCount() - before;
    EXPECT_EQ(gameState.level, 3);
    EXPECT_EQ(gameState.score, 4);  // 0 for the empty map, 2 x 2 for the iron one
    if (gameState.lives > 0) {
        EXPECT_EQ(frames, 3u * kTransitionFrames + kDemoFrameLimit);
    } else {
        EXPECT_LT(frames, 3u * kTransitionFrames + kDemoFrameLimit);
    }
    std::ifstream saved(dir_ / "al.raw", std::ios::binary);
    int32_t reached = 0;
    ASSERT_TRUE(saved.read(reinterpret_cast<char*>(&reached), sizeof reached));
    EXPECT_EQ(reached, 3);
    EXPECT_TRUE(plat::headless::Messages().empty());
}

// A real game whose player launches each ball and then keeps the bat away from it, over
// a row of crates that the falling ball breaks. Through every lost ball the broken crates
// stay broken and the level bonus keeps counting down; the game ends in the frame of the
// third loss; and over the 41 frames of the panel that closes it the music falls in every
// frame, to silence on the last, and is back for the next track after them.
TEST_F(GameLoopLevelsTest, ARealGameKeepsItsLevelThroughLostBallsAndEndsOnTheThirdLoss) {
    WriteLevels({"row.map"});
    // Crates under the place the ball is launched from, a brick that holds the level up,
    // and stones in a corner for a bonus that lasts the game.
    constexpr int kCrates = 4;
    std::vector<Brick> bricks;
    for (int i = 0; i < kCrates; ++i) bricks.push_back(MakeBrick(618.0f + 40 * i, 540, 1));
    bricks.push_back(MakeBrick(400, 40, 99));
    for (int i = 0; i < 40; ++i) bricks.push_back(MakeBrick(172, 2, 999, 19, 11));
    WriteMap("row.map", bricks, 0.03f);
    musicVolume = 8;
    KSample::SetGlobalVolumes(80, -1);

    int frame = 0;
    int losses = 0;
    int32_t lives = 3;
    int32_t bonus = std::numeric_limits<int32_t>::max();
    int32_t bonusAtFirstLoss = -1;
    int brokenAtFirstLoss = -1;
    bool broken[kCrates] = {};
    int panelFrames = -1;  // counts from the game's last frame
    std::vector<int32_t> fade;
    int32_t musicAfterPanel = -1;
    int resting = 0;
    int mouseX = 400;
    auto moveMouse = [&](int x) {
        if (x == mouseX) return;
        mouseX = x;
        hl::AddMouseMove(hl::Now(), x, 300);
    };
    const FrameWatch watch([&] {
        const GameState& g = gameState;
        if (panelFrames >= 0) {
            ++panelFrames;
            if (panelFrames <= 41) fade.push_back(KSample::GetMusicVolume());
            if (panelFrames == 42) {
                musicAfterPanel = KSample::GetMusicVolume();
                hl::AddClose(hl::Now());  // ends the name entry or the game-over screen
            }
            return;
        }
        if (++frame <= kTransitionFrames) return;

        int brokenNow = 0;
        for (int i = 0; i < kCrates; ++i) {
            if (g.bricks[i].alive == 0) broken[i] = true;
            EXPECT_FALSE(broken[i] && g.bricks[i].alive) << "crate " << i << ", frame " << frame;
            brokenNow += broken[i];
        }
        EXPECT_LE(g.levelBonus, bonus) << "frame " << frame;
        bonus = g.levelBonus;
        if (g.lives < lives) {
            ++losses;
            lives = g.lives;
            if (losses == 1) {
                bonusAtFirstLoss = g.levelBonus;
                brokenAtFirstLoss = brokenNow;
            }
        }
        if (g.lives <= 0) panelFrames = 0;

        // The player: brings the resting ball to the right, launches it and takes the bat
        // to the left; the bat changes sides only while the ball is high up.
        const Ball& b = g.balls[0];
        if (b.kind == BallKind::OnBat) {
            if (++resting == 10) moveMouse(790);
            if (resting == 40) {
                hl::AddKey(hl::Now(), plat::Key::Space, true);
                hl::AddKey(hl::Now() + 20, plat::Key::Space, false);
                moveMouse(10);
            }
        } else {
            resting = 0;
            if (b.active && b.y < 300) moveMouse(b.x < 478 ? 790 : 10);
        }
    });
    ASSERT_TRUE(RunGame(false));

    EXPECT_EQ(losses, 3);
    EXPECT_EQ(gameState.lives, 0);
    EXPECT_GE(brokenAtFirstLoss, 1);
    EXPECT_LT(bonus, bonusAtFirstLoss);  // counted on after the first loss
    EXPECT_GT(bonus, 0);
    ASSERT_EQ(fade.size(), 41u);
    EXPECT_EQ(fade.front(), 80);
    for (size_t i = 1; i < fade.size(); ++i) EXPECT_LT(fade[i], fade[i - 1]) << "frame " << i + 1;
    EXPECT_EQ(fade.back(), 0);
    EXPECT_EQ(musicAfterPanel, 80);
    StopMusicFile();
    KSample::SetGlobalVolumes(100, 100);
}

// The click that closes the end screen is still held when the game loop takes over for
// the rest of its last frame: it launches nothing, and the ball that rested on the bat
// rests there when the game ends.
TEST_F(GameLoopLevelsTest, TheClickThatClosesTheEndScreenLaunchesNothing) {
    WriteLevels({"strong.map"});
    WriteMap("strong.map", {MakeBrick(680, 40, 99)}, 0.03f);
    int frame = 0;
    int endFrames = 0;
    const FrameWatch watch([&] {
        const uint32_t now = hl::Now();
        if (++frame == kTransitionFrames + 20) {
            // Up and F4 pass the only level: the end screen.
            hl::AddKey(now, plat::Key::Up, true);
            hl::AddKey(now, plat::Key::F4, true);
            hl::AddKey(now + 30, plat::Key::Up, false);
            hl::AddKey(now + 30, plat::Key::F4, false);
        }
        if (gameState.level == 2 && ++endFrames == 10) {
            hl::AddButton(now, true);
            hl::AddButton(now + 300, false);
            hl::AddClose(now + 3000);  // ends the name entry that follows
        }
    });
    ASSERT_TRUE(RunGame(false));
    EXPECT_EQ(gameState.level, 2);
    EXPECT_GE(endFrames, 10);
    EXPECT_EQ(gameState.balls[0].kind, BallKind::OnBat);
    StopMusicFile();
}

// The demonstration plays a small level through the real loop until nothing breakable
// is left: every crate breaks, the unbreakable bricks stand, and the score is 5 a brick,
// 100 a caught fruit and the level bonus, which started at 2 a brick (unbreakable ones
// too) and fell by one every 71 frames of play.
class DemonstrationLevelTest : public GameLoopLevelsTest {
  protected:
    static constexpr int kLevelBricks = 10;
    static constexpr int kCornerBricks = 60;

    void WriteSmallLevel() {
        WriteLevels({"small.map", "strong.map"});
        LevelRecord record = {};
        record.gravity = 0.02f;
        record.maxBallSpeed = 5;
        record.ballSpeedStep = 0.5f;
        SetMapName(record.islandName, "island1.bmp");
        SetMapName(record.musicName, "level1.ogg");
        for (int i = 0; i < kLevelBricks; ++i) {
            record.bricks[i] =
                MakeBrick(180.0f + 60 * (i % 5), 380.0f + 30 * (i / 5), i % 4 == 3 ? 2 : 1, 41, 21);
        }
        record.bricks[2].item = 3;   // extra life
        record.bricks[4].item = 10;  // extra ball at once
        record.bricks[7].item = 6;   // medium bat
        // Unbreakable bricks, stacked in the top-left corner: they count for the bonus but
        // never hold the level up.
        for (int i = 0; i < kCornerBricks; ++i) {
            record.bricks[100 + i] = MakeBrick(172, 2, 999, 19, 11);
        }
        WriteImage("small.map", &record, sizeof record);
        // The next level holds the demonstration until its last frame.
        WriteMap("strong.map", {MakeBrick(680, 40, 99)});
    }

    struct Outcome {
        int levelFrames = 0;  // frames of play on the small level
        int32_t bonus = -1;   // the bonus in its last frame
        bool cornerStands = false;
        int crates = 0;
        int fruits = 0;
        uint64_t frames = 0;
        uint32_t seed = 0;
        GameState state;
    };

    // The whole demonstration from a fresh state and seed.
    Outcome Play() {
        gameState = GameState{};
        RandomSeed() = 1;
        Outcome out;
        int frame = 0;
        const CueRecord cues;
        {
            const FrameWatch watch([&] {
                if (gameState.level != 1 || ++frame <= kTransitionFrames) return;
                ++out.levelFrames;
                out.bonus = gameState.levelBonus;
                out.cornerStands = gameState.bricks[100].alive == 1;
            });
            const uint64_t before = hl::FrameCount();
            EXPECT_TRUE(RunGame(true));
            out.frames = hl::FrameCount() - before;
        }
        out.crates = cues.Count(SoundCue::Crate);
        out.fruits = cues.Count(SoundCue::FruitCatch);
        out.seed = RandomSeed();
        out.state = gameState;
        // The pictures were freed with the game; where they lived does not matter.
        for (Ball& b : out.state.balls) b.picture = nullptr;
        return out;
    }
};

TEST_F(DemonstrationLevelTest, ClearsASmallLevelWithTheScoreAndBonusAddingUp) {
    WriteSmallLevel();
    const Outcome run = Play();
    ASSERT_EQ(gameState.level, 2) << "the level was not cleared in " << run.levelFrames
                                  << " frames";
    EXPECT_EQ(run.crates, kLevelBricks);
    EXPECT_TRUE(run.cornerStands);
    // The bonus adds up as it fell: the bonus added is the one the last frame showed.
    const int32_t bonus = 2 * (kLevelBricks + kCornerBricks) - run.levelFrames / 71;
    ASSERT_GT(bonus, 0);
    EXPECT_EQ(run.bonus, bonus);
    EXPECT_EQ(gameState.score, 5 * kLevelBricks + 100 * run.fruits + bonus);
    StopMusicFile();
}

TEST_F(DemonstrationLevelTest, TheSameRunTwiceEndsInTheSameStateByteForByte) {
    WriteSmallLevel();
    const Outcome first = Play();
    const Outcome second = Play();
    StopMusicFile();
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.levelFrames, second.levelFrames);
    EXPECT_EQ(first.seed, second.seed);
    EXPECT_EQ(std::memcmp(&first.state, &second.state, sizeof(GameState)), 0);
}

// Maps are shared content: whatever a map file holds must play through the real loop
// without a crash or an out-of-bounds access, with the pictures and without them. The
// bat is switched through its four kinds every 40 frames so that the gun fires too, and
// the lives never run out. Run these under the sanitizer build as well.
class AnyMapTest : public GameLoopLevelsTest, public testing::WithParamInterface<int> {};

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::vector<unsigned char> RandomImage(uint32_t seed) {
    std::mt19937 gen(seed);
    std::vector<unsigned char> image(kMapFileSize);
    for (unsigned char& byte : image) byte = static_cast<unsigned char>(gen());
    return image;
}

// A map whose bricks all stand unvalidated (alive 0, present 1 in the file) with
// hostile values in every field play reads.
std::vector<unsigned char> HostileImage(uint32_t seed) {
    std::mt19937 gen(seed);
    const float floats[] = {kNaN, kInf, -kInf, 1e30f, -1e30f, 0, 300, 100, -5, 3.4e38f};
    const int16_t shorts[] = {-32768, -1, 0, 1, 23, 24, 999, 32767, -200, 5000};
    auto pickF = [&] { return floats[gen() % 10]; };
    auto pickS = [&] { return shorts[gen() % 10]; };
    static LevelRecord record;
    std::memset(&record, 0, sizeof(record));
    record.gravity = pickF();
    record.maxBallSpeed = pickF();
    record.ballSpeedStep = pickF();
    for (Brick& k : record.bricks) {
        k.sheetLeft = pickS();
        k.sheetRight = pickS();
        k.sheetTop = pickS();
        k.sheetBottom = pickS();
        k.x = pickF();
        k.y = pickF();
        k.right = pickF();
        k.bottom = pickF();
        k.alive = 0;
        k.present = 1;
        k.halfWidth = pickF();
        k.halfHeight = pickF();
        k.item = static_cast<int16_t>(gen() % 3 == 0 ? pickS() : gen() % 30 - 3);
        k.damage = pickS();
        k.strength = static_cast<int16_t>(gen() % 2 ? pickS() : gen() % 5 - 2);
        k.breakState = pickS();
        k.breakDx = pickS();
        k.breakDy = pickS();
    }
    std::vector<unsigned char> image(kMapFileSize);
    std::memcpy(image.data(), &record, sizeof(record));
    return image;
}

// Sensible physics with hostile bricks: the balls actually reach them.
std::vector<unsigned char> HostileBricksSanePhysics(uint32_t seed) {
    std::vector<unsigned char> image = HostileImage(seed);
    const float physics[3] = {0.05f, 5.0f, 0.5f};
    std::memcpy(image.data(), physics, sizeof(physics));
    return image;
}

TEST_P(AnyMapTest, PlaysWithoutFault) {
    const int seed = GetParam();
    const std::vector<unsigned char> images[] = {
        RandomImage(seed), HostileImage(seed), HostileBricksSanePhysics(seed),
        std::vector<unsigned char>(100, 0xFF)};  // a short file
    for (bool pictures : {true, false}) {
        SCOPED_TRACE(pictures ? "with pictures" : "without pictures");
        if (!pictures) {
            // The game's pictures gone: every one of them loads empty.
            for (const char* folder : {"sprites", "levels/islands", "levels/bricks"}) {
                std::filesystem::remove(dir_ / "data" / folder);
            }
        }
        for (size_t i = 0; i < std::size(images); ++i) {
            SCOPED_TRACE(i);
            WriteLevels({"any.map"});
            WriteImage("any.map", images[i].data(), images[i].size());
            gameState = GameState{};
            int frame = 0;
            const FrameWatch watch([&] {
                if (gameState.level > 1) {  // the end screen: a click closes it
                    hl::AddButton(hl::Now(), true);
                    hl::AddButton(hl::Now() + 30, false);
                    return;
                }
                if (++frame <= kTransitionFrames) return;
                gameState.lives = 1000;
                if (frame % 40 == 0) gameState.batKind = static_cast<BatKind>(frame / 40 % 4);
            });
            ASSERT_TRUE(RunGame(true));
            for (const Ball& b : gameState.balls) {
                EXPECT_TRUE(b.kind == BallKind::OnBat || b.kind == BallKind::Normal ||
                            b.kind == BallKind::Evil);
            }
            EXPECT_GE(static_cast<int>(gameState.batKind), 0);
            EXPECT_LE(static_cast<int>(gameState.batKind), 3);
            EXPECT_GE(gameState.shotSlot, 0);
            EXPECT_LT(gameState.shotSlot, kShotCount);
        }
    }
    StopMusicFile();
}

INSTANTIATE_TEST_SUITE_P(Seeds, AnyMapTest, testing::Values(1, 2, 3));

}  // namespace
