// The game loop on the generated data: the demonstration's frame limit and caption,
// and what it leaves loaded afterwards.
#include "game/play/gameloop.h"

#include <cstdlib>
#include <filesystem>

#include "game/level/levelload.h"
#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/shell/pictures.h"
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

}  // namespace
