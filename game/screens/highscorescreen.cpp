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
#include "game/sound/music.h"
#include "game/toolkit/buttons.h"
#include "game/toolkit/controlspictures.h"
#include "game/toolkit/cursor.h"
#include "game/toolkit/fontglyphs.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/keyfocus.h"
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
    KGraphic* hint = nullptr;  // how a name entry ends
    MenuButton back;
    int32_t newRank = -1;
    int32_t nameIndex = -1;
    int32_t blinkCounter = -1;
    int32_t litRow = -1;  // a row with a recording under the cursor, in the highlight font
};

// Exact match only: a lower-case letter has no glyph, and DrawText shows it as a space.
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
        // Fixed spacing keeps the score digits in columns although their boxes differ: '1' is 8
        // pixels wide and '0' is 15. x advances even without a font picture.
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
    // Needs K_A to K_Z to be consecutive and in alphabetical order. With several keys down the
    // last test wins: A and C give C, Space beats letters and Return beats both.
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

// Gives 0 when nothing usable is held. Call it only in entry mode, since nameIndex is -1 otherwise
// and would write before typedName.
char NextTypedCharacter(ScreenState& s) {
    const char c = ReadTypedKey();
    if (c == kReturnMark) return c;
    if (c == 0 || FindGlyph(c) == nullptr) return 0;
    // Clears three letters and the terminator, so that typing at the first place, also after
    // Backspace, starts a clean name.
    if (s.nameIndex == 0) std::memset(typedName, 0, 4);
    typedName[s.nameIndex] = c;
    highScoreTable.SetName(s.newRank, typedName);
    // At most three characters; further ones replace the third.
    ++s.nameIndex;
    // Typing A, B, C, D uses indexes 0, 1, 2, 2 and leaves ABD; the fourth byte stays the
    // terminator.
    if (s.nameIndex >= 2) s.nameIndex = 2;
    return c;
}

// The letters a name takes in turn as Up steps through them (Down goes back).
constexpr char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
constexpr int kNameLetterCount = static_cast<int>(sizeof kNameLetters) - 1;

// The pad (and the arrows) in a name entry: Up and Down change the character at its
// place, A or Right moves to the next place, B or Left erases as Backspace does, Start
// ends the entry as Return does (true).
bool StepNameWithThePad(ScreenState& s, const Navigation& nav) {
    if (nav.PadPressed(kPadStart)) return true;
    const int step = nav.Repeated(Nav::Up) ? 1 : nav.Repeated(Nav::Down) ? -1 : 0;
    if (step != 0) {
        int at = -1;
        for (int i = 0; i < kNameLetterCount; ++i) {
            if (kNameLetters[i] == typedName[s.nameIndex]) at = i;
        }
        // From an empty place Up gives A and Down Z.
        at = at < 0 ? (step > 0 ? 0 : kNameLetterCount - 2)
                    : (at + step + kNameLetterCount) % kNameLetterCount;
        typedName[s.nameIndex] = kNameLetters[at];
        highScoreTable.SetName(s.newRank, typedName);
    }
    if ((nav.Pressed(Nav::Choose) || nav.Repeated(Nav::Right)) && s.nameIndex < 2 &&
        typedName[s.nameIndex] != '\0') {
        ++s.nameIndex;
    }
    if (nav.PadPressed(kPadB) || nav.Repeated(Nav::Left)) {
        typedName[s.nameIndex] = ' ';
        if (--s.nameIndex <= 0) s.nameIndex = 0;
        highScoreTable.SetName(s.newRank, typedName);
    }
    return false;
}

// The hint under the table's title: for the keys, or with the pad's buttons too.
void DrawHint(const ScreenState& s) {
    namespace cp = controlspictures;
    if (s.hint == nullptr) return;
    const int32_t top = gamepadFlag == 1 ? cp::kHintHeight : 0;
    s.hint->BlitTransparent(0, top, cp::kHintWidth, top + cp::kHintHeight, cp::kHintX, cp::kHintY);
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
    DeletePicture(s.hint);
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
    if (entryMode) s.hint = LoadGamePicture(controlspictures::kHintPicture);
    TableReplays replays;
    if (!entryMode) replays.Open();
    // The keys' focus: the rows that have a recording, then Back, where it starts.
    int32_t recorded[kHighScoreCount] = {};
    const int32_t rows = entryMode ? 0 : replays.RecordedRows(recorded);
    KeyFocus focus(rows + 1, rows);
    Navigation nav;

    OpenOverTable(s);
    WaitMouseRelease();
    nav.Reset();
    if (entryMode) PlayMusicFile(ResolveAppPath("data/audio/monkey5.ogg"));
    s.blinkCounter = entryMode ? 0 : -1;
    int32_t viewFrames = 0;

    for (;;) {
        const bool down = PollMouseButton();
        if (show && (down || AnyInputDown())) break;
        nav.Update();
        // In a name the arrows and the pad change the letters instead.
        if (!entryMode) focus.Update(nav);
        if (entryMode) {
            // Return ends the entry; the table is saved once the screen is left, below.
            if (NextTypedCharacter(s) == kReturnMark || StepNameWithThePad(s, nav)) break;
        } else if (++viewFrames >= kViewFrameLimit) {
            break;
        }
        const bool onBack = focus.Choice() == rows;
        const int32_t chosen = nav.Pressed(Nav::Choose) && !entryMode ? focus.Choice() : -1;
        s.background->Blit(0, 0, static_cast<int32_t>(s.background->imageWidth),
                           static_cast<int32_t>(s.background->imageHeight), 0, 0);
        s.litRow = replays.PointedRow();
        if (focus.Shown()) s.litRow = onBack ? -1 : recorded[focus.Choice()];
        DrawRows(s);
        replays.DrawMarks(s.litRow);
        if (focus.Shown() && onBack) DrawLitButton(s.back);
        // Escape (the pad's B outside a name) is Back, and so is Return on it.
        const bool backKey = nav.KeyPressed(K_ESCAPE) || (!entryMode && nav.PadPressed(kPadB)) ||
                             (chosen >= 0 && chosen == rows);
        if ((s.back.picture != nullptr &&
             TestButton(s.back, focus.PointerLights()) == ButtonState::Clicked && down) ||
            backKey) {
            break;
        }
        DrawText(s.font, header, 455, 207, Spacing::Proportional);
        if (entryMode) DrawHint(s);
        const int32_t focusedRow = chosen >= 0 && chosen < rows ? recorded[chosen] : -1;
        if (!entryMode && replays.PlayChosen(s.litRow, down, focusedRow)) {
            // Back from a replay: the panel that closed over its end opens over the table.
            if (QuitRequested()) break;
            LoadPanel();
            OpenOverTable(s);
            FreePanel();
            nav.Reset();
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
    SaveHighScores(entryMode ? s.newRank : -1);
    return true;
}

}  // namespace

bool RunHighScoreScreen(int32_t score) {
    return RunTable(score, false);
}

void RunHighScoreShow() {
    RunTable(-1, true);
}
