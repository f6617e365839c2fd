/*
 * Paints one frame of play from gameState, layer by layer, with source rectangles cut out of the
 * loaded sheets. DrawFrame calls the layers from back to front, and most of them go through Draw,
 * which skips a picture that is not loaded. Positions are kept as floats and truncated to whole
 * pixels only here. Drawing is not free of side effects: the shell counters in gameState and the
 * file's own panelMonkey step as they are drawn, so a second call for the same frame would run
 * them twice as fast.
 */
#include "game/play/drawframe.h"

#include <algorithm>
#include <cstdint>

#include "engine/kgraphic.h"
#include "game/play/bat.h"
#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/play/truncate.h"
#include "game/toolkit/numbers.h"

namespace {

// The panel monkey's animation: one step every 3 drawn frames over 6 x 9 frames,
// shared by the happy and the sad picture.
struct PanelMonkey {
    int32_t tick = 0;
    int32_t column = 0;
    int32_t row = 0;
};
PanelMonkey panelMonkey;

void Draw(KGraphic* picture, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x, int32_t y) {
    if (picture != nullptr) picture->BlitTransparent(x1, y1, x2, y2, x, y);
}

void DrawIsland() {
    // The bottom layer has nothing beneath it to let through, so it is copied with Blit instead of
    // BlitTransparent.
    KGraphic* island = islandPicture;
    if (island == nullptr) return;
    island->Blit(0, 0, TruncToInt(island->imageWidth), TruncToInt(island->imageHeight), 0, 0);
}

void DrawShellsAndShots() {
    // One index serves both tables, which works because kShotCount and kShellCount are both 10.
    for (int i = 0; i < kShellCount; ++i) {
        if (gameState.shells[i].active) {
            int32_t& ax = gameState.shellAnimX[i];
            int32_t& ay = gameState.shellAnimY[i];
            // Walks 12 columns (168 / 14) and 6 rows (84 / 14) of 14-pixel frames. The step comes
            // before the drawing, so a shell whose counters stand at 0, 0 first shows column 1.
            ax += 14;
            if (ax >= 168) {
                ax = 0;
                ay += 14;
                if (ay >= 84) ay = 0;
            }
            const Shell& shell = gameState.shells[i];
            Draw(spriteSheet, ax, ay + 258, ax + 14, ay + 272, TruncToInt(shell.x),
                 TruncToInt(shell.y));
        }
        const Shot& shot = gameState.shots[i];
        if (shot.active) {
            Draw(spriteSheet, 163, 213, 172, 221, TruncToInt(shot.x), TruncToInt(shot.y));
        }
    }
}

void DrawStrips() {
    const int32_t a = TruncToInt(gameState.stripScroll);
    // Ten tiles of 87 pixels, at offsets 0 to 783, make up each strip. As the scroll grows, the
    // upper strip moves right and the lower one left, because the scroll is subtracted there.
    for (int32_t off = 0; off < 800; off += 87) {
        // Nothing of the strips shows left of x = 80: a tile there is cut.
        const int32_t xs[2] = {a + off, 880 - off - a};
        const int32_t ys[2] = {537, 563};
        for (int k = 0; k < 2; ++k) {
            int32_t x = xs[k];
            int32_t left = 156;
            if (x < 80) {
                // Skips as many source pixels as the tile reaches past the edge: at x = 50 it
                // loses 30, so left = 156 + 30 = 186 and the remaining 57 are drawn from 80.
                left = 236 - x;
                x = 80;
            }
            Draw(spriteSheet, left, 175, 243, 183, x, ys[k]);
        }
    }
}

void DrawBat() {
    // Frames lie 5 to a row in cells of 100 x 80, of which the top 75 rows are drawn. Frame 7 is
    // column 2, row 1, so its source starts at 200, 80.
    const int32_t e = TruncToInt(gameState.cornerMonkeyFrame);
    Draw(monkeyPicture, 100 * (e % 5), 80 * (e / 5), 100 * (e % 5) + 100, 80 * (e / 5) + 75, 0,
         525);

    if (grassOverlay != nullptr) {
        Draw(grassOverlay, 0, 0, TruncToInt(grassOverlay->imageWidth),
             TruncToInt(grassOverlay->imageHeight), 0, 600 - TruncToInt(grassOverlay->imageHeight));
    }

    // A running firing animation replaces both the batter and the bat, hence the return before
    // either is drawn.
    if (gameState.gunFrameX >= 0) {
        const int32_t fx = gameState.gunFrameX;
        const int32_t fy = gameState.gunFrameY;
        Draw(gunShotSheet, fx, fy, fx + GunFrameWidth(), fy + GunFrameHeight(),
             TruncToInt(gameState.batX + 8), 416);
        return;
    }

    // One frame number drives two sheets of different layout, 13 columns for the batter and 5 for
    // the bat. Frame 17 is column 4, row 1 in the first and column 2, row 3 in the second.
    const int32_t f = gameState.batAnimFrame;
    Draw(plainBatPicture, 71 * (f % 13), 80 * (f / 13), 71 * (f % 13) + 71, 80 * (f / 13) + 80,
         TruncToInt(gameState.batX), 465);

    const BatKind kind = gameState.batKind;
    const float w = BatFrameWidth(kind);
    const float h = BatFrameHeight(kind);
    // The frame size may be a fraction, so it is multiplied first and truncated after. With frames
    // 70.4 wide, column 2 starts at 140; truncating the width first would lose a little more with
    // each column.
    const int32_t sx = TruncToInt(static_cast<float>(f % 5) * w);
    const int32_t sy = TruncToInt(static_cast<float>(f / 5) * h);
    Draw(BatSheet(kind), sx, sy, TruncToInt(static_cast<float>(sx) + w),
         TruncToInt(static_cast<float>(sy) + h),
         TruncToInt(gameState.batX + static_cast<float>(BatOffset(kind))), 463 + BatLift(kind));
}

void DrawPanelMonkey() {
    // A full round takes 54 frames of 3 calls, 162 in all. A change of mood switches the picture
    // but keeps column and row, so the animation goes on from the same place.
    PanelMonkey& m = panelMonkey;
    if (++m.tick >= 3) {
        m.tick = 0;
        if (++m.column >= 6) {
            m.column = 0;
            if (++m.row >= 9) m.row = 0;
        }
    }
    if (gameState.panelMood) {
        Draw(winPicture, 77 * m.column, 75 * m.row, 77 * m.column + 77, 75 * m.row + 75, 54, 98);
    } else {
        Draw(losePicture, 78 * m.column, 69 * m.row, 78 * m.column + 78, 69 * m.row + 69, 51, 104);
    }
}

void DrawBalls() {
    for (const Ball& ball : gameState.balls) {
        if (!ball.active) continue;
        Draw(ball.picture, ball.frameX, ball.frameY, ball.frameX + ball.width,
             ball.frameY + ball.height, TruncToInt(ball.x), TruncToInt(ball.y));
    }
}

// The same source rectangle is used on whichever sheet is given, so the five sheets must share one
// layout. The sheet number is not checked and must be 0 to 4.
void DrawBrickFrom(int sheet, const Brick& brick) {
    Draw(brickSheets[sheet], brick.sheetLeft, brick.sheetTop, brick.sheetRight, brick.sheetBottom,
         TruncToInt(brick.x), TruncToInt(brick.y));
}

void DrawBricksAndFruit() {
    for (const Brick& brick : gameState.bricks) {
        if (!brick.alive) continue;
        // Damage 4 and beyond all show the last sheet; a negative damage the first.
        DrawBrickFrom(std::clamp<int>(brick.damage, 0, 4), brick);
    }
    for (const Fruit& fruit : gameState.fruits) {
        if (!fruit.active) continue;
        Draw(spriteSheet, fruit.frameX, fruit.frameY, fruit.frameX + fruit.frameWidth,
             fruit.frameY + fruit.frameHeight, TruncToInt(fruit.x), TruncToInt(fruit.y));
    }
}

void DrawPowerUps() {
    for (const PowerUpItem& item : gameState.powerUps) {
        if (!item.active) continue;
        Draw(spriteSheet, item.spriteX, item.spriteY, item.spriteX + 36, item.spriteY + 21,
             TruncToInt(item.x), TruncToInt(item.y));
    }
    const PowerUpBanner& banner = gameState.banner;
    if (banner.on) {
        Draw(spriteSheet, 362, banner.sourceY, 484, banner.sourceY + 28, 174, banner.y);
    }
}

// A drawing position moved by an offset, saturating: a hostile map's brick may stand at
// the ends of the integer range.
int32_t Moved(int32_t at, int32_t by) {
    // The sum is made in 64 bits, since a 32-bit one could overflow before the clamp saw it:
    // INT32_MIN moved by -38 stays INT32_MIN.
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{at} + by, INT32_MIN, INT32_MAX));
}

void DrawExplosions() {
    const int32_t fw = ExplosionFrameWidth();
    const int32_t fh = ExplosionFrameHeight();
    for (const Brick& brick : gameState.bricks) {
        if (brick.breakState == 0) continue;
        const int32_t left = TruncToInt(brick.x);
        const int32_t top = TruncToInt(brick.y);
        // Centres the blast on the brick, then shifts it 8 left and 4 up. A brick at x = 100 with
        // half width 20 and a blast 60 wide gives 120 - 30 - 8 = 82.
        const int32_t ex =
            Moved(TruncToInt(static_cast<float>(left) + brick.halfWidth), -fw / 2 - 8);
        const int32_t ey =
            Moved(TruncToInt(static_cast<float>(top) + brick.halfHeight), -fh / 2 - 4);
        // The brick shows under the first four frames of its blast.
        if (brick.breakDy < 2 * fh) DrawBrickFrom(4, brick);
        Draw(explosionPicture, brick.breakDx, brick.breakDy, brick.breakDx + fw, brick.breakDy + fh,
             ex, ey);
    }
}

void DrawHud() {
    DrawNumber(gameState.score, 126, 213);
    DrawNumber(gameState.levelBonus, 126, 389);
    DrawNumber(gameState.level, 126, 480);
    DrawNumber(gameState.lives, 126, 300);
}

}  // namespace

// Later calls paint over earlier ones, so the order decides what hides what; the numbers come last
// and stay readable.
void DrawFrame() {
    DrawIsland();
    DrawShellsAndShots();
    DrawStrips();
    DrawBat();
    DrawPanelMonkey();
    DrawBalls();
    DrawBricksAndFruit();
    DrawPowerUps();
    DrawExplosions();
    DrawHud();
}
