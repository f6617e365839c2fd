/*
 * Shows a paged list of levels and reads the chosen one into an OpenedLevel. ListEntries builds a
 * flat list once, headings included, and RunOpenScreen keeps two views of it: pages of rows for
 * drawing and the pointer, and pickable for the keys. A choice by key or click is only noted while
 * the frame is drawn, then OpenEntry reads the level after the flip. A level that fails to open
 * leaves the loop running on the same list.
 */
#include "game/editor/openscreen.h"

#include <vector>

#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "engine/ksystem.h"
#include "game/editor/editorfiles.h"
#include "game/editor/editorinput.h"
#include "game/toolkit/cursor.h"
#include "game/toolkit/gamefiles.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/keyfocus.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/navigation.h"

namespace editor {
namespace {

namespace el = editorlayout;

// One row of the list. A Player entry uses fileName and a Game entry uses game; a heading has just
// its label, with the others left empty.
struct Entry {
    enum class Kind { Heading, Player, Game };
    std::string label;
    Kind kind;
    std::string fileName;
    GameLevel game;
};

std::vector<Entry> ListEntries() {
    std::vector<Entry> entries;
    auto heading = [&](const std::string& label) {
        entries.push_back({label, Entry::Kind::Heading, {}, {0, {}}});
    };
    heading("Your levels, in " + PlayerLevelsFolder() + ":");
    const std::vector<std::string> mine = ListPlayerLevels();
    // The notice is a heading too, so neither the keys nor the pointer can pick it.
    if (mine.empty()) heading("  none yet: a level you save goes there");
    for (const std::string& name : mine) {
        entries.push_back({"  " + name, Entry::Kind::Player, name, {0, {}}});
    }
    heading("The game's levels (opened as copies):");
    for (const GameLevel& game : ListGameLevels()) {
        entries.push_back({"  " + std::to_string(game.number) + "  " + game.mapName,
                           Entry::Kind::Game,
                           {},
                           game});
    }
    return entries;
}

bool OpenEntry(const Entry& entry, OpenedLevel* opened, std::string* error) {
    if (entry.kind == Entry::Kind::Player) {
        if (!ReadPlayerLevel(entry.fileName, &opened->level, error)) return false;
        opened->fileName = entry.fileName;
        opened->copy = false;
        return true;
    }
    if (!ReadGameLevel(entry.game, &opened->level, error)) return false;
    // Has to come after the read, since the file name is derived from the name inside the level.
    opened->fileName = FileNameForLevel(opened->level.name);
    opened->copy = true;
    return true;
}

}  // namespace

bool RunOpenScreen(const EditorPictures& p, OpenedLevel* opened) {
    const std::vector<Entry> entries = ListEntries();
    // Rounds up, so a partly filled last page counts: 30 entries at 14 rows give 3 pages. Headings
    // take up rows as well. There are at least two of them, so there is always a first page.
    const int pages = static_cast<int>((entries.size() + el::kListRows - 1) / el::kListRows);
    int page = 0;
    // The keys' focus: the entries that open, in the list's order, then Back.
    std::vector<size_t> pickable;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind != Entry::Kind::Heading) pickable.push_back(i);
    }
    // Back is the choice just past the entries. With headings at 0 and 3 and levels at 1, 2 and 4,
    // pickable is {1, 2, 4}: choice 2 means entry 4 and choice 3 means Back.
    const int back = static_cast<int>(pickable.size());
    KeyFocus focus(back + 1, 0);
    Navigation nav;
    nav.Reset();
    PressOnce press;
    press.Reset();
    for (;;) {
        UseArrowCursor();
        const bool down = PollMouseButton();
        press.Update(down);
        nav.Update();
        // Kept so that the page follows the focus only in a frame where it moved. Otherwise a page
        // turned with Left or Right would jump back at once.
        const int before = focus.Choice();
        focus.Update(nav);
        const int x = static_cast<int16_t>(KControls::GetMouseX());
        const int y = static_cast<int16_t>(KControls::GetMouseY());
        // Escape, or the pad's B, goes back; Left and Right turn the pages.
        if (nav.Pressed(Nav::Back)) return false;
        if (nav.Repeated(Nav::Right) && page + 1 < pages) ++page;
        if (nav.Repeated(Nav::Left) && page > 0) --page;
        const bool onEntry = focus.Choice() < back;
        // The 0 stands in while Back has the focus; the uses of focused check onEntry first.
        const size_t focused = onEntry ? pickable[static_cast<size_t>(focus.Choice())] : 0;
        // The focus moved: the page follows it.
        if (focus.Choice() != before && onEntry) page = static_cast<int>(focused) / el::kListRows;
        const Entry* clicked = nullptr;
        if (nav.Pressed(Nav::Choose)) {
            if (!onEntry) return false;
            clicked = &entries[focused];
        }

        if (p.openScreen != nullptr) p.openScreen->Blit(0, 0, -1, -1, 0, 0);
        for (int row = 0; row < el::kListRows; ++row) {
            const size_t index = static_cast<size_t>(page * el::kListRows + row);
            if (index >= entries.size()) break;
            const Entry& entry = entries[index];
            const el::Box box = el::ListRow(row);
            const bool pointed = entry.kind != Entry::Kind::Heading && box.Holds(x, y);
            // Once the keys' focus is shown it alone decides which row is lit, so there are never
            // two markers. A click on the row under the pointer still counts.
            const bool lit = focus.Shown() ? onEntry && index == focused : pointed;
            if (lit && p.select != nullptr) {
                const el::Box& m = el::kRowMarker;
                p.select->BlitTransparent(m.x, m.y, m.x + m.w, m.y + m.h, box.x + 2, box.y + 3);
            }
            // The press must have begun in this same row, so dragging onto a row does not open it.
            // Take comes last because it uses the press up, which a press elsewhere must not do.
            if (pointed && down && box.Holds(pressX, pressY) && press.Take()) clicked = &entry;
            // The room leaves out the 12 pixels before the label and 4 after it.
            DrawEditorText(p, entry.label, box.x + 12, box.y + 3,
                           static_cast<size_t>((box.w - 16) / el::kGlyphWidth));
        }
        if (focus.Shown() && !onEntry) DrawLitButton(p.openButtons[el::kBack]);
        bool leave = false;
        for (int i = 0; i < el::kOpenButtonCount; ++i) {
            // A page button that would lead nowhere is neither tested nor able to take the press.
            if (i == el::kPageUp && page == 0) continue;
            if (i == el::kPageDown && page + 1 >= pages) continue;
            // TestButton stands first so that it runs in each frame for the buttons in use,
            // pressed or not. Taking the press makes one press turn one page, however long the
            // button is held.
            if (TestButton(p.openButtons[i], focus.PointerLights()) != ButtonState::Clicked ||
                !down || !press.Take()) {
                continue;
            }
            if (i == el::kPageUp) --page;
            if (i == el::kPageDown) ++page;
            if (i == el::kBack) leave = true;
        }
        DrawCursor();
        FlipScreen();
        // Closing the window or clicking Back wins over an entry chosen in the same frame.
        if (QuitRequested() || leave) return false;
        if (clicked != nullptr) {
            std::string error;
            if (OpenEntry(*clicked, opened, &error)) return true;
            ShowMessage("The level cannot be opened", error.c_str());
            nav.Reset();
        }
    }
}

}  // namespace editor
