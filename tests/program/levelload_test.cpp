// Level loading: the map file, the island and its fallbacks, names that would leave
// their folder, and the 31 + 31 frames of the panel transition.
#include "game/level/levelload.h"

#include <cstddef>
#include <cstring>
#include <random>
#include <string>

#include "game/level/gamesprites.h"
#include "game/level/levelloadpaths.h"
#include "game/level/levelprogress.h"
#include "game/level/levelset.h"
#include "game/level/panel.h"
#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/toolkit/pictures.h"
#include "tests/program/programdir.h"

namespace {

Brick MakeBrick(float x, float y) {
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
    brick.strength = 1;
    brick.item = -1;
    return brick;
}

class LevelLoadTest : public ProgramDirTest {
  protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        if (HasFatalFailure()) return;
        gameState = GameState{};
        MakePicture("data/levels/islands/red.bmp", "-size 800x600 xc:red");
        MakePicture("data/levels/islands/beach.bmp", "-size 800x600 xc:lime");
        MakePicture("data/levels/islands/herbe.bmp", "-size 800x40 xc:blue");
        for (int n = 1; n <= 5; ++n) {
            MakePicture("data/levels/bricks/planche" + std::to_string(n) + ".bmp",
                        "-size 320x60 xc:white");
        }
        WriteText("tazzle.ini",
                  "[DATA]\r\nlevelcount=4\r\n[LEVELS]\r\nL1=one.map\r\nL2=../outside.map\r\n"
                  "L3=missing.map\r\nL4=/etc/passwd\r\n");
        OpenSettings();

        LevelRecord record = {};
        record.gravity = 0.03f;
        record.maxBallSpeed = 6;
        record.ballSpeedStep = 0.25f;
        SetMapName(record.islandName, "red.jpg");  // the extension is forced to bmp
        SetMapName(record.musicName, "none.ogg");
        record.bricks[0] = MakeBrick(200, 50);
        record.bricks[5] = MakeBrick(300, 50);
        record.bricks[9] = MakeBrick(790, 50);  // its right edge leaves the playfield
        record.bricks[12] = MakeBrick(400, 90);
        record.bricks[12].strength = 999;
        map_ = record;
        WriteMap("data/levels/maps/one.map", record);
        WriteMap("data/levels/outside.map", record);
    }

    void TearDown() override {
        FreeGameSprites();
        FreePanel();
        FreeLevelGraphics();
        levelRecord = {};
        ProgramDirTest::TearDown();
    }

    void WriteMap(const std::string& relative, const LevelRecord& record) {
        std::string bytes(sizeof record, '\0');
        std::memcpy(bytes.data(), &record, sizeof record);
        WriteText(relative, bytes);
    }

    LevelRecord map_ = {};
};

TEST_F(LevelLoadTest, MapFillsTheRecordTheBricksAndThePhysics) {
    ASSERT_TRUE(LoadLevelMap(1));
    EXPECT_EQ(gameState.gravity, 0.03f);
    EXPECT_EQ(gameState.maxBallSpeed, 6.0f);
    EXPECT_EQ(gameState.ballSpeedStep, 0.25f);
    EXPECT_EQ(MapName(levelRecord.grassName), "herbe.bmp");
    EXPECT_EQ(MapName(levelRecord.islandName), "red.jpg");
    // Validation drops the brick outside the playfield; the bonus counts the others,
    // the unbreakable one too.
    EXPECT_EQ(gameState.bricks[9].present, 0);
    EXPECT_EQ(gameState.bricks[12].present, 1);
    EXPECT_EQ(gameState.levelBonus, 6);
    for (int n = 0; n < 5; ++n) EXPECT_NE(brickSheets[n], nullptr) << n;
}

// A map that cannot be read changes nothing: not the record, not the bricks, not the
// physics. Names leaving the maps folder count as missing.
TEST_F(LevelLoadTest, UnreadableOrOutsideMapsChangeNothing) {
    ASSERT_TRUE(LoadLevelMap(1));
    const LevelRecord before = levelRecord;
    gameState.bricks[0].damage = 3;
    gameState.gravity = 0.5f;
    for (int level : {2, 3, 4, 99}) {
        SCOPED_TRACE(level);
        EXPECT_FALSE(LoadLevelMap(level));
        EXPECT_EQ(std::memcmp(&levelRecord, &before, sizeof before), 0);
        EXPECT_EQ(gameState.bricks[0].damage, 3);
        EXPECT_EQ(gameState.gravity, 0.5f);
    }
    EXPECT_FALSE(ReadMapFile((dir_ / "data/levels/maps/missing.map").c_str()));
}

// A map read right after a longer one keeps nothing of it: whatever the shorter file
// does not hold reads as zeros, in the record and in the bricks, wherever it ends.
TEST_F(LevelLoadTest, AShortMapReadAfterALongerOneKeepsNothingOfIt) {
    auto bytesOf = [](uint32_t seed, size_t size) {
        std::mt19937 gen(seed);
        std::string bytes(size, '\0');
        for (char& byte : bytes) byte = static_cast<char>(gen());
        return bytes;
    };
    const size_t bricksAt = offsetof(LevelRecord, bricks);
    const size_t lengths[] = {kMapFileSize - 1,
                              bricksAt + 3 * sizeof(Brick),
                              bricksAt + 3 * sizeof(Brick) + 17,
                              bricksAt,
                              400,
                              12,
                              1};
    const std::filesystem::path longer = dir_ / "data/levels/maps/long.map";
    const std::filesystem::path shorter = dir_ / "data/levels/maps/short.map";
    WriteText("data/levels/maps/long.map", bytesOf(1, kMapFileSize));
    for (const size_t length : lengths) {
        SCOPED_TRACE(length);
        const std::string bytes = bytesOf(2, length);
        WriteText("data/levels/maps/short.map", bytes);
        ASSERT_TRUE(ReadMapFile(longer.c_str()));
        ASSERT_TRUE(ReadMapFile(shorter.c_str()));

        LevelRecord expected = {};
        std::memcpy(&expected, bytes.data(), bytes.size());
        SetMapName(expected.grassName, "herbe.bmp");  // whatever the map says
        EXPECT_EQ(std::memcmp(&levelRecord, &expected, sizeof expected), 0);
        EXPECT_EQ(gameState.gravity, expected.gravity);
        // Slots the shorter file does not reach hold no brick at all.
        const size_t reached =
            length > bricksAt ? (length - bricksAt + sizeof(Brick) - 1) / sizeof(Brick) : 0;
        const Brick none = {};
        for (size_t i = reached; i < kBrickCount; ++i) {
            ASSERT_EQ(std::memcmp(&gameState.bricks[i], &none, sizeof none), 0) << "brick " << i;
        }
    }
}

// A level set (the player's own levels) plays instead of the settings' list, from
// memory, and leaves the game's progress alone; afterwards the list is back.
TEST_F(LevelLoadTest, ALevelSetPlaysInsteadOfTheListAndLeavesTheProgressAlone) {
    LevelRecord first = map_;
    first.gravity = 0.07f;
    LevelRecord second = map_;
    second.gravity = 0.09f;
    LoadUnlockedLevel();
    BeginLevelSet({first, second});
    ASSERT_TRUE(LoadLevelMap(1));
    EXPECT_EQ(gameState.gravity, 0.07f);
    EXPECT_EQ(gameState.bricks[9].present, 0);  // validated as any map
    ASSERT_TRUE(LoadLevelMap(2));
    EXPECT_EQ(gameState.gravity, 0.09f);
    EXPECT_FALSE(LoadLevelMap(3));
    EXPECT_EQ(gameState.gravity, 0.09f);
    SaveUnlockedLevel(3);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "al.raw"));

    EndLevelSet();
    EXPECT_FALSE(IsLevelSetPlaying());
    ASSERT_TRUE(LoadLevelMap(1));
    EXPECT_EQ(gameState.gravity, 0.03f);
    SaveUnlockedLevel(2);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "al.raw"));
}

TEST_F(LevelLoadTest, IslandTakesTheMapsNameAsBmpOrFallsBackToTheBeach) {
    const struct {
        const char* island;
        uint16_t colour;
    } cases[] = {
        {"red.jpg", kRed},
        {"../islands/red.bmp", kGreen},  // outside names are refused
        {"/tmp/red.bmp", kGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.island);
        SetMapName(levelRecord.islandName, c.island);
        SetMapName(levelRecord.grassName, "herbe.bmp");
        ASSERT_TRUE(LoadIsland());
        ASSERT_NE(islandPicture, nullptr);
        ASSERT_NE(grassOverlay, nullptr);
        KGraphic::ClearBackBuffer(true);
        islandPicture->Blit(0, 0, -1, -1, 0, 0);
        EXPECT_EQ(Pixel(400, 300), c.colour);
    }
    EXPECT_TRUE(plat::headless::Messages().empty());
}

// The transition presents 31 closing and 31 opening frames, with or without a panel,
// and leaves the new level's playfield on screen.
TEST_F(LevelLoadTest, TransitionPresentsSixtyTwoFrames) {
    for (bool withPanel : {true, false}) {
        SCOPED_TRACE(withPanel);
        DeletePicture(panel);
        if (withPanel) {
            MakePicture("data/levels/islands/bpanel.bmp", "-size 800x600 xc:white");
            panel = LoadGamePicture("data/levels/islands/bpanel.bmp");
        }
        const uint64_t before = plat::headless::FrameCount();
        ASSERT_EQ(LoadLevel(1), LevelLoad::Loaded);
        EXPECT_EQ(plat::headless::FrameCount() - before, 62u);
        // The last opening frame has the panel off screen: the island shows.
        const std::vector<uint16_t>& frame = plat::headless::LastFrame();
        ASSERT_EQ(frame.size(), 800u * 600u);
        EXPECT_EQ(frame[300 * 800 + 400], kRed);
        EXPECT_EQ(gameState.levelBonus, 6);
    }
}

TEST(LevelLoadNames, OnlyNamesInsideTheirFolderAreSafe) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"one.map", true},     {"sub/one.map", true},
        {"..one.map", true},   {"one..map", true},
        {"", false},           {"..", false},
        {"../one.map", false}, {"sub/../../x", false},
        {"sub\\..\\x", false}, {"/etc/passwd", false},
        {"\\x.map", false},    {"a/..", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeDataName(c.name), c.safe) << c.name;
}

}  // namespace
