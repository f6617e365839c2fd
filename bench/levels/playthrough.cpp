// levels_playthrough [-v] [LEVEL_SOURCE_DIR]: compiles the level sources, then lets
// the demonstration's steering play every level for up to an hour of game time with
// as many lives as it needs, and prints one line of figures per level (-v: and the
// cells of the bricks still standing when the time ran out). The steering only
// follows the ball and never aims, so it is far slower than a player.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "engine/kgraphic.h"
#include "game/level/levelmap.h"
#include "game/level/levelsource.h"
#include "game/play/bat.h"
#include "game/play/bricks.h"
#include "game/play/frame.h"
#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/toolkit/random.h"
#include "tools/datagen/modules.h"
#include "tools/levelc/levelfiles.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFramesPerSecond = 71;
constexpr int kFrameLimit = kFramesPerSecond * 3600;
constexpr int kRuns = 10;

KGraphic* SizedPicture(float width, float height) {
    auto* picture = new KGraphic();
    picture->imageWidth = width;
    picture->imageHeight = height;
    return picture;
}

// Gameplay reads only the sizes of its pictures: those of the generated sprites.
void InstallPictures() {
    ballPicture = SizedPicture(160, 20);
    evilBallPicture = SizedPicture(216, 26);
    explosionPicture = SizedPicture(128, 144);
    gunShotSheet = SizedPicture(448, 352);
    batSheets[0] = SizedPicture(290, 416);
    batSheets[1] = SizedPicture(320, 416);
    batSheets[2] = SizedPicture(370, 416);
    batSheets[3] = SizedPicture(320, 416);
}

struct Run {
    int frames = 0;
    int livesLost = 0;
    int standing = 0;  // needed bricks left when time ran out
    bool complete = false;
};

Run Play(const LevelRecord& record, uint32_t seed) {
    std::memset(static_cast<void*>(&gameState), 0, sizeof(gameState));
    new (&gameState) GameState();
    RandomSeed() = seed;
    std::memcpy(gameState.bricks, record.bricks, sizeof(gameState.bricks));
    gameState.gravity = record.gravity;
    gameState.maxBallSpeed = record.maxBallSpeed;
    gameState.ballSpeedStep = record.ballSpeedStep;
    ValidateBricks(gameState.bricks, kBrickCount);
    gameState.attractMode = true;
    gameState.lives = 1000000;
    ResetPlayfield(true);

    Run run;
    // The game loop's order: level end, life lost, gun trigger, frame, bricks.
    while (run.frames < kFrameLimit) {
        if (IsLevelComplete()) {
            run.complete = true;
            break;
        }
        if (AreAllBallsLost()) {
            gameState.lives -= 1;
            ++run.livesLost;
            ResetPlayfield(false);
        }
        if (gameState.batKind == BatKind::Gun && NextRandom() % 150 == 5) PullGunTrigger();
        UpdateFrame();
        ResolveBallBrickCollisions();
        ++run.frames;
    }
    for (const Brick& b : gameState.bricks)
        run.standing += b.present && b.alive && b.strength < 100;
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    bool verbose = false;
    std::string sources = (fs::path(TAZZLE_SOURCE_DIR) / "content" / "levels").string();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-v") == 0)
            verbose = true;
        else
            sources = argv[i];
    }
    const fs::path out =
        fs::temp_directory_path() / ("tazzle-playthrough-" + std::to_string(getpid()));
    if (!GenerateLevels(out.string(), sources)) return 1;
    InstallPictures();

    std::printf("%-5s %-28s %6s %6s %9s %6s %s\n", "level", "map", "bricks", "hits", "median s",
                "lives", "cleared");
    int n = 1;
    for (;; ++n) {
        LevelRecord record;
        std::string error;
        char name[64];
        std::string mapName;
        // The maps are named by tazzle.ini; read it as the game does.
        std::string ini;
        if (!levelsource::ReadTextFile((out / "tazzle.ini").string(), &ini, &error)) break;
        std::snprintf(name, sizeof(name), "\nL%d=", n);
        const size_t at = ini.find(name);
        if (at == std::string::npos) break;
        const size_t start = at + std::strlen(name);
        mapName = ini.substr(start, ini.find('\r', start) - start);
        if (!levelsource::ReadMapFile((out / "data/levels/maps" / mapName).string(), &record,
                                      &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        int bricks = 0, hits = 0;
        for (const Brick& b : record.bricks) {
            bricks += b.present;
            if (b.present && b.strength < 100) hits += b.strength < 1 ? 1 : b.strength;
        }
        // The steering is chaotic, so the median of a few runs says more than one;
        // and it always sends the ball off to the left, so half the runs play the
        // level mirrored.
        LevelRecord mirrored = record;
        for (Brick& b : mirrored.bricks) {
            if (!b.present) continue;
            const float width = b.right - b.x;
            b.x = float(2 * levelsource::kGridLeft + levelsource::kGridColumns * 40 - 1) - b.right;
            b.right = b.x + width;
        }
        Run runs[kRuns];
        int cleared = 0;
        for (int i = 0; i < kRuns; ++i) {
            runs[i] = Play(i % 2 ? mirrored : record, uint32_t(1 + 977 * (i / 2)));
            cleared += runs[i].complete;
        }
        std::sort(runs, runs + kRuns, [](const Run& a, const Run& b) {
            return a.frames != b.frames ? a.frames < b.frames : a.standing < b.standing;
        });
        const Run& median = runs[kRuns / 2];
        std::printf("%-5d %-28s %6d %6d %9.1f %6d %d/%d\n", n, mapName.c_str(), bricks, hits,
                    double(median.frames) / kFramesPerSecond, median.livesLost, cleared, kRuns);
        if (verbose && cleared < kRuns) {
            // Where the bricks that held the level up stood in the first unmirrored run
            // that ran out of time, as column,row of the grid.
            for (int i = 0; i < kRuns; i += 2)
                if (!Play(record, uint32_t(1 + 977 * (i / 2))).complete) break;
            std::printf("      left:");
            for (const Brick& b : gameState.bricks) {
                if (!b.present || !b.alive || b.strength >= 100) continue;
                std::printf(" %d,%d", (int(b.x) - levelsource::kGridLeft) / 40 + 1,
                            (int(b.y) - levelsource::kGridTop) / 20 + 1);
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    fs::remove_all(out);
    return n > 1 ? 0 : 1;
}
