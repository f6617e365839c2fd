#include "game/screens/highscorescreen.h"

#include <cstdio>
#include <cstring>

#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "engine/kscreen.h"
#include "engine/ksystem.h"
#include "game/level/panel.h"
#include "game/screens/highscorereplays.h"
#include "game/screens/highscoretable.h"
#include "game/screens/recordingstore.h"
#include "game/sound/music.h"
#include "game/toolkit/buttons.h"
#include "game/toolkit/cursor.h"
#include "game/toolkit/fontglyphs.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/navigation.h"
#include "game/toolkit/pictures.h"

namespace {

constexpr int32_t kViewFrameLimit = 1700;
constexpr int32_t kBlinkPeriod = 70;
constexpr int32_t kBlinkHidden = 35;
constexpr char kReturnMark = '+';

// The name being typed; it outlives the screen.
char typedName[kHighScoreNameSize] = {};

struct ScreenState {
    KGraphic* background = nullptr;
    KGraphic* font = nullptr;
    KGraphic* highlightFont = nullptr;
    MenuButton back;
    int32_t newRank = -1;
    int32_t nameIndex = -1;
    int32_t blinkCounter = -1;
    int32_t litRow = -1;  // a row with a recording under the cursor, in the highlight font
};

const FontGlyph* FindGlyph(char c) {
    for (const FontGlyph& glyph : kFontGlyphs) {
        if (glyph.character == c) return &glyph;
    }
    return nullptr;
}

enum class Spacing { Proportional, Fixed };

void DrawText(KGraphic* font, const char* text, int32_t x, int32_t y, Spacing spacing) {
    for (const char* c = text; *c != '\0'; ++c) {
        const FontGlyph* glyph = FindGlyph(*c);
        if (glyph == nullptr) glyph = &kFontGlyphs[kFontSpaceGlyph];
        if (font != nullptr) font->Blit(glyph->x1, glyph->y1, glyph->x2, glyph->y2, x, y);
        x += spacing == Spacing::Fixed ? 16 : glyph->x2 - glyph->x1;
    }
}

void DrawRows(ScreenState& s) {
    if (s.newRank >= 0) {
        ++s.blinkCounter;
        if (s.blinkCounter > kBlinkPeriod) s.blinkCounter = 0;
    }
    for (int32_t position = 0; position < kHighScoreCount; ++position) {
        const HighScoreEntry* entry = highScoreTable.GetEntry(position);
        if (entry == nullptr) continue;
        const int32_t y = 267 + 31 * position;
        // The new entry's rank and score blink; its name stays while it is typed.
        if (position != s.newRank || s.blinkCounter < kBlinkHidden) {
            KGraphic* font = position == s.litRow ? s.highlightFont : s.font;
            char text[32];
            std::snprintf(text, sizeof text, "%d", static_cast<int>(position + 1));
            DrawText(font, text, 475, y, Spacing::Proportional);
            std::snprintf(text, sizeof text, "%08d", static_cast<int>(entry->score));
            DrawText(font, text, 590, y, Spacing::Fixed);
        }
        DrawText(s.highlightFont, entry->name, 520, y, Spacing::Proportional);
    }
}

// The letter, space or Return held now; blocks until those letters and Space are up.
// Only keys seen down are waited for, so a key pressed just after the scan is read in
// the next frame instead of being swallowed by the wait.
char ReadTypedKey() {
    char result = 0;
    bool letterDown[26] = {};
    for (uint8_t code = K_A; code <= K_Z; ++code) {
        letterDown[code - K_A] = KControls::IsKeyDown(code);
        if (letterDown[code - K_A]) result = static_cast<char>('A' + (code - K_A));
    }
    const bool spaceDown = KControls::IsKeyDown(K_SPACE);
    if (spaceDown) result = ' ';
    if (KControls::IsKeyDown(K_RETURN)) result = kReturnMark;
    for (uint8_t code = K_A; code <= K_Z; ++code) {
        if (letterDown[code - K_A]) KControls::WaitKeyUp(code);
    }
    if (spaceDown) KControls::WaitKeyUp(K_SPACE);
    return result;
}

char NextTypedCharacter(ScreenState& s) {
    const char c = ReadTypedKey();
    if (c == kReturnMark) return c;
    if (c == 0 || FindGlyph(c) == nullptr) return 0;
    if (s.nameIndex == 0) std::memset(typedName, 0, 4);
    typedName[s.nameIndex] = c;
    highScoreTable.SetName(s.newRank, typedName);
    // At most three characters; further ones replace the third.
    ++s.nameIndex;
    if (s.nameIndex >= 2) s.nameIndex = 2;
    return c;
}

// The panel opens over the table (it draws nothing when no panel is loaded).
void OpenOverTable(const ScreenState& s) {
    for (int32_t offset = 0; offset >= -300; offset -= 10) {
        s.background->Blit(0, 0, 800, 600, 0, 0);
        DrawPanel(offset);
        FlipScreen();
    }
}

void FreeScreenPictures(ScreenState& s) {
    DeletePicture(s.background);
    DeletePicture(s.font);
    DeletePicture(s.highlightFont);
    DeletePicture(s.back.picture);
}

// The table in view mode (score -1) or for a name; show: the attract show's.
bool RunTable(int32_t score, bool show) {
    ScreenState s;
    const bool entryMode = score >= 0;
    const char* header = "GREATEST PLAYERS.";
    if (entryMode) {
        s.newRank = highScoreTable.Insert("", score);
        if (s.newRank == -1) return false;
        header = "PLEASE ENTER YOUR NAME";
        s.nameIndex = 0;
        // A fresh entry starts from a blank name, so that a Backspace before the first
        // letter cannot copy the previous player's letters into it.
        std::memset(typedName, 0, sizeof typedName);
    }
    if ((s.background = LoadLocalizedPicture("menu/highscores.bmp")) == nullptr) return true;
    s.font = LoadGamePicture("data/sprites/policeoff.bmp");
    s.highlightFont = LoadGamePicture("data/sprites/policeon.bmp");
    s.back.picture = LoadLocalizedPicture("menu/backhson.bmp");
    if (s.back.picture != nullptr) SetButtonArea(s.back, 293, 495, 288, 500, 380, 540);
    TableReplays replays;
    if (!entryMode) replays.Open();

    OpenOverTable(s);
    WaitMouseRelease();
    if (entryMode) PlayMusicFile(ResolveAppPath("data/audio/monkey5.ogg"));
    s.blinkCounter = entryMode ? 0 : -1;
    int32_t viewFrames = 0;

    for (;;) {
        const bool down = PollMouseButton();
        if (show && (down || AnyInputDown())) break;
        if (entryMode) {
            if (NextTypedCharacter(s) == kReturnMark) {
                highScoreTable.SaveFile();
                break;
            }
        } else if (++viewFrames >= kViewFrameLimit) {
            break;
        }
        s.background->Blit(0, 0, static_cast<int32_t>(s.background->imageWidth),
                           static_cast<int32_t>(s.background->imageHeight), 0, 0);
        s.litRow = replays.PointedRow();
        DrawRows(s);
        replays.DrawMarks(s.litRow);
        if (s.back.picture != nullptr && TestButton(s.back) == ButtonState::Clicked && down) {
            break;
        }
        DrawText(s.font, header, 455, 207, Spacing::Proportional);
        if (!entryMode && replays.PlayChosen(s.litRow, down)) {
            // Back from a replay: the panel that closed over its end opens over the table.
            if (QuitRequested()) break;
            LoadPanel();
            OpenOverTable(s);
            FreePanel();
            viewFrames = 0;
            continue;
        }
        if (entryMode && KControls::IsKeyDown(K_BACKSPACE)) {
            typedName[s.nameIndex] = ' ';
            --s.nameIndex;
            if (s.nameIndex <= 0) s.nameIndex = 0;
            highScoreTable.SetName(s.newRank, typedName);
            KControls::WaitKeyUp(K_BACKSPACE);
        }
        DrawCursor();
        FlipScreen();
        gameScreen->PumpMessage();
        if (gameScreen->IsQuitRequested()) break;
    }
    FreeScreenPictures(s);
    highScoreTable.SaveFile();
    KeepTableRecordings(highScoreTable, entryMode ? s.newRank : -1);
    return true;
}

}  // namespace

bool RunHighScoreScreen(int32_t score) {
    return RunTable(score, false);
}

void RunHighScoreShow() {
    RunTable(-1, true);
}
