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
#include "game/toolkit/mouselatch.h"

namespace editor {
namespace {

namespace el = editorlayout;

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
    opened->fileName = FileNameForLevel(opened->level.name);
    opened->copy = true;
    return true;
}

}  // namespace

bool RunOpenScreen(const EditorPictures& p, OpenedLevel* opened) {
    const std::vector<Entry> entries = ListEntries();
    const int pages = static_cast<int>((entries.size() + el::kListRows - 1) / el::kListRows);
    int page = 0;
    KeyEdges keys;
    keys.Reset();
    PressOnce press;
    press.Reset();
    for (;;) {
        UseArrowCursor();
        const bool down = PollMouseButton();
        press.Update(down);
        keys.Update();
        const int x = static_cast<int16_t>(KControls::GetMouseX());
        const int y = static_cast<int16_t>(KControls::GetMouseY());
        if (keys.Pressed(K_ESCAPE)) return false;
        if (keys.Pressed(K_DOWN) && page + 1 < pages) ++page;
        if (keys.Pressed(K_UP) && page > 0) --page;

        if (p.openScreen != nullptr) p.openScreen->Blit(0, 0, -1, -1, 0, 0);
        const Entry* clicked = nullptr;
        for (int row = 0; row < el::kListRows; ++row) {
            const size_t index = static_cast<size_t>(page * el::kListRows + row);
            if (index >= entries.size()) break;
            const Entry& entry = entries[index];
            const el::Box box = el::ListRow(row);
            const bool pickable = entry.kind != Entry::Kind::Heading;
            if (pickable && box.Holds(x, y)) {
                const el::Box& m = el::kRowMarker;
                if (p.select != nullptr) {
                    p.select->BlitTransparent(m.x, m.y, m.x + m.w, m.y + m.h, box.x + 2, box.y + 3);
                }
                if (down && box.Holds(pressX, pressY) && press.Take()) clicked = &entry;
            }
            DrawEditorText(p, entry.label, box.x + 12, box.y + 3,
                           static_cast<size_t>((box.w - 16) / el::kGlyphWidth));
        }
        bool back = false;
        for (int i = 0; i < el::kOpenButtonCount; ++i) {
            if (i == el::kPageUp && page == 0) continue;
            if (i == el::kPageDown && page + 1 >= pages) continue;
            if (TestButton(p.openButtons[i]) != ButtonState::Clicked || !down || !press.Take()) {
                continue;
            }
            if (i == el::kPageUp) --page;
            if (i == el::kPageDown) ++page;
            if (i == el::kBack) back = true;
        }
        DrawCursor();
        FlipScreen();
        if (QuitRequested() || back) return false;
        if (clicked != nullptr) {
            std::string error;
            if (OpenEntry(*clicked, opened, &error)) return true;
            ShowMessage("The level cannot be opened", error.c_str());
        }
    }
}

}  // namespace editor
