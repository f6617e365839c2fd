// The game loop on the generated data: the demonstration's frame limit and caption,
// what it leaves loaded afterwards, and levels that end in their first frame.
#include "game/screens/gameloop.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "game/level/levelload.h"
#include "game/level/levelprogress.h"
#include "game/level/panel.h"
#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/toolkit/pictures.h"
#include "tests/program/programdir.h"

namespace {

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
        EXPECT_EQ(frames, 62u + kDemoFrameLimit);
    } else {
        EXPECT_LT(frames, 62u + kDemoFrameLimit);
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

    // One brick of the given strength at (x, y), 40 x 20.
    static Brick MakeBrick(float x, float y, int16_t strength) {
        Brick brick = {};
        brick.present = 1;
        brick.alive = 1;
        brick.x = x;
        brick.y = y;
        brick.right = x + 39;
        brick.bottom = y + 19;
        brick.halfWidth = 20;
        brick.halfHeight = 10;
        brick.sheetRight = 40;
        brick.sheetBottom = 20;
        brick.strength = strength;
        brick.item = -1;
        return brick;
    }

    void WriteMap(const std::string& name, const std::vector<Brick>& bricks) {
        LevelRecord record = {};
        record.gravity = -0.05f;
        record.maxBallSpeed = 5;
        record.ballSpeedStep = 0.5f;
        SetMapName(record.islandName, "island1.bmp");
        SetMapName(record.musicName, "level1.ogg");
        for (size_t i = 0; i < bricks.size(); ++i) record.bricks[i] = bricks[i];
        std::string bytes(sizeof record, '\0');
        std::memcpy(bytes.data(), &record, sizeof record);
        WriteText("data/levels/maps/" + name, bytes);
    }
};

// A level with nothing left to break ends in its first frame: its bonus (twice its
// bricks, unbreakable ones too; none for an empty map) is added once, the reached
// level is saved, and the next level comes through its transition. The demonstration
// then plays its frames on the last level, whose one brick takes 99 hits.
TEST_F(GameLoopLevelsTest, LevelsWithNothingToBreakEndInTheirFirstFrame) {
    WriteText("tazzle.ini",
              "[DATA]\r\nlevelcount=3\r\n[LEVELS]\r\nL1=empty.map\r\nL2=iron.map\r\n"
              "L3=strong.map\r\n");
    OpenSettings();
    WriteMap("empty.map", {});
    WriteMap("iron.map", {MakeBrick(100, 60, 100), MakeBrick(200, 60, 150)});
    WriteMap("strong.map", {MakeBrick(680, 40, 99)});
    selectedLevel = 1;
    levelCount = 3;
    unlockedLevel = 1;

    const uint64_t before = plat::headless::FrameCount();
    ASSERT_TRUE(RunGame(true));
    const uint64_t frames = plat::headless::FrameCount() - before;
    EXPECT_EQ(gameState.level, 3);
    EXPECT_EQ(gameState.score, 4);  // 0 for the empty map, 2 x 2 for the iron one
    if (gameState.lives > 0) {
        EXPECT_EQ(frames, 3 * 62u + kDemoFrameLimit);
    } else {
        EXPECT_LT(frames, 3 * 62u + kDemoFrameLimit);
    }
    std::ifstream saved(dir_ / "al.raw", std::ios::binary);
    int32_t reached = 0;
    ASSERT_TRUE(saved.read(reinterpret_cast<char*>(&reached), sizeof reached));
    EXPECT_EQ(reached, 3);
    EXPECT_TRUE(plat::headless::Messages().empty());
}

}  // namespace
