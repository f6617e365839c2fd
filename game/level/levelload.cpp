/*
 * Brings a level from its map to a playfield that can be drawn. A map comes from the level set
 * while one plays, otherwise from a file named in the settings, and UseLevelRecord copies it into
 * levelRecord and gameState. LoadIsland then loads the scenery that levelRecord names, so it must
 * come second. LoadLevel runs the whole sequence behind the panel. The brick sheets are kept until
 * FreeBrickSheets, so using another record does not load them again by itself.
 */
#include "game/level/levelload.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/filesize.h"
#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "engine/ksystem.h"
#include "engine/openfile.h"
#include "game/level/levelloadpaths.h"
#include "game/level/levelset.h"
#include "game/level/panel.h"
#include "game/play/drawframe.h"
#include "game/play/frame.h"
#include "game/play/gamepictures.h"
#include "game/play/gamestate.h"
#include "game/sound/music.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/pictures.h"
#include "game/toolkit/settings.h"

namespace {

LevelRecord InitialLevelRecord() {
    LevelRecord record = {};
    SetMapName(record.islandName, "island1.bmp");
    SetMapName(record.brickSheetName, "briks1.bmp");
    SetMapName(record.grassName, "herbe.bmp");
    return record;
}

// True from the first LoadBrickSheets until FreeBrickSheets; it saves loading the sheets again for
// each record.
bool brickSheetsLoaded = false;

}  // namespace

// The map in use as it was read. Play works on the copy of its bricks in gameState.
LevelRecord levelRecord = InitialLevelRecord();

LevelLoad LoadLevel(int32_t level) {
    // Clears the brick sheets' mark too, so they are loaded afresh when the map is put to use
    // below.
    FreeLevelGraphics();
    ResetEffects();

    ClosePanelOverStill(-300);

    // Without its map a level would be played on what the last one left: no bricks
    // standing, so a level cleared that was never there.
    if (!LoadLevelMap(level)) return LevelLoad::NoMap;
    if (!LoadIsland()) return LevelLoad::NoIsland;
    ResetPlayfield(true);

    // Moves the panel from 0 to -300 in steps of 10, which makes 31 frames. The level is drawn
    // beneath it but not stepped, so play does not begin until this is over.
    for (int32_t offset = 0; offset >= -300; offset -= 10) {
        DrawFrame();
        DrawPanel(offset);
        FlipScreen();
    }
    return LevelLoad::Loaded;
}

std::string LevelMapFile(int32_t level) {
    char key[32];
    // Level 12 is looked up as L12 in the LEVELS section.
    std::snprintf(key, sizeof key, "L%d", static_cast<int>(level));
    char name[kMapNameSize] = {};
    GetSettingString("LEVELS", key, name, sizeof name);
    // A map named outside its folder is not read, as if the file were missing.
    if (!IsSafeDataName(name)) return std::string();
    const std::string path = std::string("data/levels/maps/") + name;
    return ResolveAppPath(path.c_str());
}

// Puts the map to use at once, replacing the current level's state. FindLevelMap looks in the same
// places but only fills the caller's record, so it can be called without disturbing play.
bool LoadLevelMap(int32_t level) {
    if (IsLevelSetPlaying()) {
        const LevelRecord* map = LevelSetMap(level);
        if (map == nullptr) return false;
        UseLevelRecord(*map);
        return true;
    }
    const std::string path = LevelMapFile(level);
    return !path.empty() && ReadMapFile(path.c_str());
}

bool FindLevelMap(int32_t level, LevelRecord* map) {
    if (IsLevelSetPlaying()) {
        const LevelRecord* played = LevelSetMap(level);
        if (played != nullptr) *map = *played;
        return played != nullptr;
    }
    const std::string path = LevelMapFile(level);
    return !path.empty() && ReadMapRecord(path.c_str(), map);
}

bool ReadMapRecord(const char* path, LevelRecord* record) {
    std::FILE* file = OpenFileToRead(path);
    if (file == nullptr) return false;
    const long size = FileSizeOf(file);
    // An empty file, a failed size query or an oversized file is refused before record is touched.
    if (size <= 0 || size > kMaxMapFileSize) {
        std::fclose(file);
        return false;
    }
    // Holds one map's worth of bytes, so from a longer file that is still accepted only the first
    // kMapFileSize are used. For a shorter one, got tells the decoder how much is real. Being
    // static, the buffer is shared by all calls.
    static unsigned char buffer[kMapFileSize];
    const size_t got = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    DecodeLevelRecord(buffer, got, record);
    return true;
}

bool ReadMapFile(const char* path) {
    if (!ReadMapRecord(path, &levelRecord)) return false;
    UseLevelRecord(levelRecord);
    return true;
}

void UseLevelRecord(const LevelRecord& record) {
    // ReadMapFile passes levelRecord itself, which needs no copying.
    if (&record != &levelRecord) levelRecord = record;
    std::memcpy(gameState.bricks, levelRecord.bricks, sizeof gameState.bricks);
    gameState.gravity = levelRecord.gravity;
    gameState.maxBallSpeed = levelRecord.maxBallSpeed;
    gameState.ballSpeedStep = levelRecord.ballSpeedStep;
    // Whatever grass the map names, the record ends up with this one.
    SetMapName(levelRecord.grassName, "herbe.bmp");

    LoadBrickSheets();

    const std::string music = MapName(levelRecord.musicName);
    if (IsSafeDataName(music)) {
        const std::string musicPath = "data/audio/" + music;
        PlayMusicFile(ResolveAppPath(musicPath.c_str()));
    } else {
        // A track named outside its folder is refused like a missing file: silence.
        StopMusicFile();
    }

    // The bricks are checked as they came from the map, before ResetBricks works on them.
    ValidateBricks(gameState.bricks, kBrickCount);
    ResetBricks();
    for (Brick& brick : gameState.bricks) brick.breakState = 0;
}

bool LoadIsland() {
    // The null test further down relies on this leaving the pointer null: with a refused name
    // nothing is loaded, and the fallback must still be taken.
    DeletePicture(islandPicture);
    DeletePicture(grassOverlay);

    const std::string name = MapName(levelRecord.islandName);
    std::string path = "data/levels/islands/" + name;
    if (path.size() > kMapNameSize - 1) path.resize(kMapNameSize - 1);
    // The extension is forced to bmp, whatever the map names.
    path.replace(path.size() - 3, 3, "bmp");

    // An island named outside its folder is refused: the beach stands in for it.
    if (IsSafeDataName(name)) islandPicture = LoadGamePicture(path.c_str());
    // Also reached when the named island's picture is missing. The player sees a message only if
    // the beach fails too.
    if (islandPicture == nullptr) {
        path = "data/levels/islands/beach.bmp";
        islandPicture = LoadGamePicture(path.c_str());
        if (islandPicture == nullptr) {
            ShowMessage(path.c_str(), "Could not load Island");
            return false;
        }
    }

    if (levelRecord.grassName[0] == '\0') return true;
    path = "data/levels/islands/herbe.bmp";
    grassOverlay = LoadGamePicture(path.c_str());
    if (grassOverlay == nullptr) {
        ShowMessage(path.c_str(), "Could not load grass overlay");
        // The island stays loaded on this failure; FreeLevelGraphics deletes it.
        return false;
    }
    return true;
}

bool LoadBrickSheets() {
    if (brickSheetsLoaded) return true;
    brickSheetsLoaded = true;
    for (int n = 0; n < 5; ++n) {
        char path[64];
        // The files count from 1 and the array from 0, so brickSheets[0] holds planche1.bmp.
        std::snprintf(path, sizeof path, "data/levels/bricks/planche%d.bmp", n + 1);
        delete brickSheets[n];
        brickSheets[n] = LoadGamePicture(path);
        if (brickSheets[n] == nullptr) {
            ShowMessage("Error", "Could not load bricks  ");
            return false;
        }
    }
    return true;
}

void FreeBrickSheets() {
    // Must be cleared along with the sheets, or the next LoadBrickSheets would return true with
    // none loaded.
    brickSheetsLoaded = false;
    for (KGraphic*& sheet : brickSheets) DeletePicture(sheet);
}

void FreeLevelGraphics() {
    FreeBrickSheets();
    DeletePicture(grassOverlay);
    DeletePicture(islandPicture);
}
