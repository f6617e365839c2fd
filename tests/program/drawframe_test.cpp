// What DrawFrame puts where: the bat against the gun animation, the brick sheets by
// damage and under a blast, and the strips cut at x = 80.
#include "game/play/drawframe.h"

#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/toolkit/pictures.h"
#include "tests/program/programdir.h"

namespace {

class DrawFrameTest : public ProgramDirTest {
  protected:
    void SetUp() override {
        ProgramDirTest::SetUp();
        if (HasFatalFailure()) return;
        gameState = GameState{};
        KGraphic::ClearBackBuffer(true);
    }

    void TearDown() override {
        for (KGraphic** picture :
             {&spriteSheet, &plainBatPicture, &gunShotSheet, &explosionPicture, &winPicture,
              &losePicture, &batSheets[0], &batSheets[1], &batSheets[2], &batSheets[3]}) {
            DeletePicture(*picture);
        }
        for (KGraphic*& sheet : brickSheets) DeletePicture(sheet);
        ProgramDirTest::TearDown();
    }

    KGraphic* Load(const std::string& relative, const std::string& convertArgs) {
        MakePicture(relative, convertArgs);
        return LoadGamePicture(relative.c_str());
    }

    // A picture whose cells of a grid, row by row, each have a colour of their own
    // (CellAt reads the number back), the rest keyed blue.
    KGraphic* LoadGrid(const std::string& relative, int width, int height, int left, int top,
                       int cellWidth, int cellHeight, int columns, int rows) {
        std::string args =
            "-size " + std::to_string(width) + "x" + std::to_string(height) + " xc:blue";
        for (int i = 0; i < columns * rows; ++i) {
            const int x = left + cellWidth * (i % columns);
            const int y = top + cellHeight * (i / columns);
            args += " -fill 'rgb(" + std::to_string((i % 32) * 8) + "," +
                    std::to_string((i / 32) * 64 + 32) + ",0)' -draw 'rectangle " +
                    std::to_string(x) + "," + std::to_string(y) + " " +
                    std::to_string(x + cellWidth - 1) + "," + std::to_string(y + cellHeight - 1) +
                    "'";
        }
        return Load(relative, args);
    }

    // The cell number of a LoadGrid colour on screen; -1 for any other colour.
    static int CellAt(int x, int y) {
        const uint16_t p = Pixel(x, y);
        const int green = (p >> 5) & 63;
        if ((p & 31) != 0 || green % 16 != 8) return -1;
        return (p >> 11) + 32 * (green / 16);
    }
};

// While the gun fires, neither the plain bat nor any bat sheet shows, whatever the kind.
TEST_F(DrawFrameTest, GunAnimationReplacesEveryBat) {
    plainBatPicture = Load("plain.bmp", "-size 923x400 xc:white");
    for (int kind = 0; kind < 4; ++kind) {
        batSheets[kind] = Load("sheet" + std::to_string(kind) + ".bmp", "-size 400x260 xc:white");
    }
    gunShotSheet = Load("gun.bmp", "-size 280x240 xc:red");  // 40 x 60 frames
    gameState.batX = 300;
    for (BatKind kind : {BatKind::Small, BatKind::Medium, BatKind::Large, BatKind::Gun}) {
        SCOPED_TRACE(static_cast<int>(kind));
        gameState.batKind = kind;
        KGraphic::ClearBackBuffer(true);
        gameState.gunFrameX = -1;
        DrawFrame();
        EXPECT_EQ(Pixel(320, 500), kWhite);  // the bat
        EXPECT_EQ(Pixel(320, 420), kBlack);

        KGraphic::ClearBackBuffer(true);
        gameState.gunFrameX = 40;
        DrawFrame();
        EXPECT_EQ(Pixel(308, 416), kRed);  // the gun at (batX + 8, 416), 40 x 60
        EXPECT_EQ(Pixel(347, 475), kRed);
        EXPECT_EQ(Pixel(348, 500), kBlack);
        EXPECT_EQ(Pixel(320, 500), kBlack);
    }
}

// The sheet follows the damage, the fifth for 4 and more; the fifth also shows under
// the first four frames of a brick's explosion.
TEST_F(DrawFrameTest, BrickSheetsByDamageAndUnderTheBlast) {
    const char* colours[5] = {"#ff0000", "#00ff00", "#ffffff", "#000080", "#ffff00"};
    const uint16_t values[5] = {kRed, kGreen, kWhite, 0x0010, 0xFFE0};
    for (int n = 0; n < 5; ++n) {
        brickSheets[n] = Load("planche" + std::to_string(n + 1) + ".bmp",
                              std::string("-size 64x64 xc:") + colours[n]);
    }
    // All keyed, so that the brick under the blast stays in view.
    explosionPicture = Load("explosion.bmp", "-size 60x90 xc:blue");  // frames 30 x 30
    Brick& brick = gameState.bricks[7];
    brick.present = 1;
    brick.sheetLeft = 0;
    brick.sheetTop = 0;
    brick.sheetRight = 40;
    brick.sheetBottom = 20;
    brick.x = 300.7f;
    brick.y = 100.2f;
    brick.halfWidth = 20;
    brick.halfHeight = 10;

    const struct {
        int16_t damage;
        int sheet;
    } byDamage[] = {{0, 0}, {1, 1}, {3, 3}, {4, 4}, {9, 4}};
    for (const auto& c : byDamage) {
        SCOPED_TRACE(c.damage);
        KGraphic::ClearBackBuffer(true);
        brick.alive = 1;
        brick.damage = c.damage;
        DrawFrame();
        EXPECT_EQ(Pixel(300, 100), values[c.sheet]);
        EXPECT_EQ(Pixel(339, 119), values[c.sheet]);
        EXPECT_EQ(Pixel(340, 119), kBlack);
    }

    brick.alive = 0;
    brick.damage = 0;
    brick.breakState = 1;
    const struct {
        int16_t dy;
        bool under;
    } byFrame[] = {{0, true}, {30, true}, {60, false}};
    for (const auto& c : byFrame) {
        SCOPED_TRACE(c.dy);
        KGraphic::ClearBackBuffer(true);
        brick.breakDy = c.dy;
        DrawFrame();
        EXPECT_EQ(Pixel(310, 110), c.under ? values[4] : kBlack);
    }
}

// A tile whose x would be below 80 is drawn at 80 from further right in the sheet:
// at x = 79 it starts from source column 157, one pixel narrower.
TEST_F(DrawFrameTest, StripTilesAreCutAtEighty) {
    // Strip tile (156, 175)-(243, 183): white with a red second column.
    spriteSheet = Load("sheet.bmp",
                       "-size 500x420 xc:blue -fill white -draw 'rectangle 156,175 242,182' "
                       "-fill red -draw 'line 157,175 157,182'");
    gameState.stripScroll = 18.5f;  // a = 18: the last lower tile comes at 880 - 783 - 18 = 79
    DrawFrame();
    EXPECT_EQ(Pixel(80, 563), kRed);
    EXPECT_EQ(Pixel(79, 563), kBlack);
    EXPECT_EQ(Pixel(81, 563), kWhite);
    // The upper row's first tile, at 18, is cut as well; the next one starts whole at 105.
    EXPECT_EQ(Pixel(80, 537), kWhite);
    EXPECT_EQ(Pixel(79, 537), kBlack);
    EXPECT_EQ(Pixel(105, 537), kWhite);
    EXPECT_EQ(Pixel(106, 537), kRed);
}

// The four numbers of the head-up display, right-aligned on x = 126, 16 rows high.
TEST_F(DrawFrameTest, HudNumbersStandRightAlignedOnTheirRows) {
    spriteSheet =
        Load("sheet.bmp", "-size 500x420 xc:blue -fill white -draw 'rectangle 155,188 280,203'");
    gameState.score = 1;  // the glyph of 1 is 12 pixels wide
    gameState.lives = 1;
    gameState.levelBonus = 1;
    gameState.level = 1;
    DrawFrame();
    for (int top : {213, 300, 389, 480}) {
        SCOPED_TRACE(top);
        EXPECT_EQ(Pixel(114, top), kWhite);
        EXPECT_EQ(Pixel(125, top + 15), kWhite);
        EXPECT_EQ(Pixel(113, top), kBlack);
        EXPECT_EQ(Pixel(126, top), kBlack);
        EXPECT_EQ(Pixel(122, top - 1), kBlack);
        EXPECT_EQ(Pixel(122, top + 16), kBlack);
    }
}

// A shell steps through the 72 cells of its animation, one per drawn frame, advancing
// before it is drawn. Its slot keeps the step while no shell flies there, and a new
// shell in the slot goes on from it.
TEST_F(DrawFrameTest, ShellAnimationStepsWhenDrawnAndStaysWithItsSlot) {
    // The animation's 12 x 6 cells of 14 x 14 from (0, 258) of the sprite sheet.
    spriteSheet = LoadGrid("sheet.bmp", 500, 420, 0, 258, 14, 14, 12, 6);
    Shell& shell = gameState.shells[3];
    shell.active = true;
    shell.x = 500;
    shell.y = 200;
    for (int step = 1; step <= 80; ++step) {
        SCOPED_TRACE(step);
        KGraphic::ClearBackBuffer(true);
        DrawFrame();
        ASSERT_EQ(CellAt(507, 207), step % 72);
    }
    shell.active = false;
    for (int frame = 0; frame < 5; ++frame) DrawFrame();
    EXPECT_EQ(gameState.shellAnimX[3], 8 * 14);
    EXPECT_EQ(gameState.shellAnimY[3], 0);
    shell.active = true;
    shell.x = 300;
    KGraphic::ClearBackBuffer(true);
    DrawFrame();
    EXPECT_EQ(CellAt(307, 207), 9);
    EXPECT_EQ(gameState.shellAnimX[0], 0);  // the other slots never moved
}

// The panel monkey steps once every 3 drawn frames through 6 x 9 cells, row by row,
// and the happy and the sad picture share the one counter: a change of mood shows the
// same cell of the other picture.
TEST_F(DrawFrameTest, PanelMonkeyCellIsSharedByBothMoods) {
    winPicture = LoadGrid("win.bmp", 462, 675, 0, 0, 77, 75, 6, 9);
    losePicture = LoadGrid("lose.bmp", 468, 621, 0, 0, 78, 69, 6, 9);
    // The counter lives on from earlier frames: find the cell it is at now.
    std::vector<int> cells;
    for (int frame = 0; frame < 3 * 54 + 6; ++frame) {
        gameState.panelMood = (frame / 7) % 2 == 0;
        KGraphic::ClearBackBuffer(true);
        DrawFrame();
        // Inside both pictures' places: (54, 98) for the happy one, (51, 104) the sad.
        cells.push_back(CellAt(60, 110));
        ASSERT_GE(cells.back(), 0) << frame;
    }
    size_t first = 1;
    while (cells[first] == cells[0]) ++first;  // the first frame of a new cell
    for (size_t i = first; i < cells.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i], (cells[first] + static_cast<int>(i - first) / 3) % 54);
    }
}

}  // namespace
