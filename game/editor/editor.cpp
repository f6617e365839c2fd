/*
 * Runs the level editor as a loop of frames: each reads the input, draws the scene, lets the
 * buttons, palette and grid claim the press, and carries out at most one action after the frame is
 * shown. RunEditor makes a new EditorScreen for every visit, while the level, its history, its
 * file names and the chosen tool stay in the shared session, so a return finds them as they were
 * left. Edits go through session.model, which keeps the undo steps. Saving and playing both
 * compile the level first and stop with a message when that fails.
 */
#include "game/editor/editor.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "engine/ksystem.h"
#include "game/editor/editmodel.h"
#include "game/editor/editorfiles.h"
#include "game/editor/editorinput.h"
#include "game/editor/editorpictures.h"
#include "game/editor/editorplay.h"
#include "game/editor/openscreen.h"
#include "game/level/levelloadpaths.h"
#include "game/sound/music.h"
#include "game/toolkit/cursor.h"
#include "game/toolkit/gamefiles.h"
#include "game/toolkit/gamescreen.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/pictures.h"

namespace {

namespace el = editorlayout;
namespace fs = std::filesystem;
using editor::EditModel;

// Checked as characters are typed: a longer name from an opened level stays whole, but nothing can
// be added until it is shorter.
constexpr size_t kMaxNameLength = 60;
constexpr int kPaletteItems = 1 + static_cast<int>(std::size(levelsource::kPowerUpNames));
// A held arrow repeats after about half a second, then every five frames.
constexpr int kRepeatAfterFrames = 36;
constexpr int kRepeatEveryFrames = 5;

// The level being edited and the tools: they outlive a visit to the editor.
struct Session {
    bool started = false;
    // Read on the first visit only; a path given later does not replace the level.
    std::string startPath;
    bool wantedAtStart = false;
    EditModel model;
    std::string fileName;   // what it is saved as, in the player's levels folder
    std::string ownedFile;  // the player's file it was opened from or last saved as
    bool brickTool = true;  // painting crates, or putting power-ups into them
    int brickType = 1;      // the red crate
    int itemKind = 15;      // the magnet
    std::string message;    // what the last action said
};
Session session;

// The shortest digits that read back as the same float, without an exponent: 0.03f gives "0.03"
// and 6.0f gives "6". A number too long for the buffer, such as 1e38 with its 39 digits, gives
// "?".
std::string NumberText(float v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

int PaletteKind(int index) {
    return index == 0 ? -1 : levelsource::kPowerUpNames[index - 1].kind;
}

std::string KindText(int kind) {
    return kind < 0 ? "no power-up" : levelsource::PowerUpKindName(kind);
}

std::string BrickText(int type) {
    const bricks::BrickType& t = bricks::kTypes[type];
    return std::string(t.name) + " (" + t.code + ")";
}

// The highest limit is tested first: 1 gives "1 hit", 100 gives "100 hits, not needed to finish",
// and 999 or more gives "never breaks".
std::string HitsText(int strength) {
    if (strength >= 999) return "never breaks";
    const std::string hits = std::to_string(strength) + (strength == 1 ? " hit" : " hits");
    if (strength >= 100) return hits + ", not needed to finish";
    return hits;
}

// What each button does, for the status line.
constexpr const char* kButtonHelp[el::kButtonCount] = {
    "the island behind the playfield",
    "the island behind the playfield",
    "the level's music",
    "the level's music",
    "the pull on the ball, 0.005 to 0.5",
    "the pull on the ball, 0.005 to 0.5",
    "the top speed a bat bounce gives, 1.5 to 20",
    "the top speed a bat bounce gives, 1.5 to 20",
    "the speed a ball gains at each bounce, 0.05 to 3",
    "the speed a ball gains at each bounce, 0.05 to 3",
    "undo the last change (Ctrl+Z)",
    "redo what was undone (Ctrl+Y)",
    "mirror the level left to right (Ctrl+M)",
    "move every crate a column left (Left)",
    "move every crate a row up (Up)",
    "move every crate a row down (Down)",
    "move every crate a column right (Right)",
    "start a new level (Ctrl+N)",
    "open one of your levels or a copy of the game's (Ctrl+O)",
    "save in your levels folder (Ctrl+S)",
    "play the level at once; Escape comes back (Space)",
    "play your saved levels as a game, with their own high scores",
    "back to the main menu (Escape)",
};

void SetUpNewLevel() {
    session.model.Load(editor::NewLevel());
    session.fileName =
        editor::FreeLevelFileName(editor::FileNameForLevel(session.model.Level().name));
    session.ownedFile.clear();
}

// The file given on the command line: the player's own file in place, anything else as
// a copy, a missing file as a new level of its name.
void SetUpStartLevel(const std::string& path) {
    // Done first, so that each early return below leaves a complete level to edit; it also clears
    // ownedFile, which the copy case relies on.
    SetUpNewLevel();
    const std::string name = fs::path(path).filename().string();
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        if (editor::IsLevelFileName(name)) session.fileName = editor::FreeLevelFileName(name);
        session.message = "New level: " + path + " is not there yet";
        return;
    }
    levelsource::LevelSource level;
    std::string error;
    if (!editor::ReadLevelAt(path, &level, &error)) {
        ShowMessage("The level cannot be opened", error.c_str());
        session.message = "Could not open " + path;
        return;
    }
    session.model.Load(level);
    // Both paths are resolved before comparing, so "..", links and relative spellings of the same
    // folder match. If the player's folder cannot be resolved, the file is taken as a copy.
    const fs::path folder = fs::weakly_canonical(PlayerLevelsFolder(), ec);
    const bool mine = !ec && editor::IsLevelFileName(name) &&
                      fs::weakly_canonical(fs::path(path), ec).parent_path() == folder;
    if (mine) {
        session.fileName = session.ownedFile = name;
        session.message = "Opened " + name;
    } else {
        const std::string wish =
            editor::IsLevelFileName(name) ? name : editor::FileNameForLevel(level.name);
        session.fileName = editor::FreeLevelFileName(wish);
        session.message = "Opened a copy of " + path;
    }
}

enum class Focus { None, FileName, LevelName };

// One visit to the editor, good for a single Run: leave_ is not cleared again, and Run frees the
// pictures it loads.
class EditorScreen {
  public:
    // False when a game could not load its graphics.
    bool Run();

  private:
    bool Frame();
    void ReadKeys();
    void TypeKey();
    void CommitText();
    void HandlePalette(int x, int y, bool down);
    void HandleGrid(int x, int y, bool down, bool right);
    void HandleButtons(bool down);
    void Draw(int x, int y);
    void DrawFields();
    void DrawPalette();
    void EnsureIslandAndMusic();
    bool Act(int button);
    void Save();
    void PlayLevel();
    bool PlayMyLevels();
    void Open();
    void AfterPlay();
    void EndStroke();
    std::string DefaultStatus() const;

    editor::EditorPictures pictures_;
    KGraphic* island_ = nullptr;
    std::string islandName_;
    std::string music_;
    editor::KeyEdges keys_;
    editor::PressOnce press_;
    Focus focus_ = Focus::None;
    std::string typed_;
    enum class Stroke { None, Paint, Erase, Items } stroke_ = Stroke::None;
    // The cell the stroke last reached, or -1 when the next one starts a fresh line.
    int lastColumn_ = -1;
    int lastRow_ = -1;
    bool rightDown_ = false;
    bool rightInGrid_ = false;
    int heldButton_ = -1;
    int heldFrames_ = 0;
    int action_ = -1;  // a button's action, done after the frame is shown
    bool leave_ = false;
    std::string status_;
};

bool EditorScreen::Run() {
    if (!editor::LoadEditorPictures(&pictures_)) {
        editor::FreeEditorPictures(&pictures_);
        ShowMessage("Error", "Could not load the editor's pictures");
        return true;
    }
    keys_.Reset();
    press_.Reset();
    bool result = true;
    while (!leave_ && !QuitRequested()) {
        if (!Frame()) {
            result = false;
            break;
        }
    }
    // The loop can end in the middle of a drag, while the model lives on in session. Without this
    // its stroke would stay open, and changes made on the next visit could be left out of the undo
    // history.
    EndStroke();
    DeletePicture(island_);
    editor::FreeEditorPictures(&pictures_);
    return result;
}

void EditorScreen::EndStroke() {
    if (stroke_ != Stroke::None) session.model.EndStroke();
    stroke_ = Stroke::None;
}

// The controls are handled after the scene is drawn and before the status line, whose text they
// set; a crate painted here therefore shows in the next frame. The action waits until after
// FlipScreen, since it may run a whole game or another screen, and its false ends Run's loop.
bool EditorScreen::Frame() {
    UseArrowCursor();
    KGraphic::CheckBackBuffer();
    const bool down = PollMouseButton();
    const bool right = KControls::IsRightMouseButtonDown();
    press_.Update(down);
    keys_.Update();
    // The low 16 bits are read as signed, so 0xFFFF becomes -1, a point left of the screen.
    const int x = static_cast<int16_t>(KControls::GetMouseX());
    const int y = static_cast<int16_t>(KControls::GetMouseY());
    status_.clear();
    action_ = -1;

    ReadKeys();
    EnsureIslandAndMusic();
    Draw(x, y);
    HandleButtons(down);
    HandlePalette(x, y, down);
    HandleGrid(x, y, down, right);
    if (status_.empty()) status_ = DefaultStatus();
    editor::DrawFieldText(pictures_, status_, el::kStatusField);
    editor::DrawFieldText(pictures_, session.message, el::kMessageField);
    DrawCursor();
    FlipScreen();
    return action_ < 0 || Act(action_);
}

void EditorScreen::ReadKeys() {
    // Keys go to the text alone while typing, so Space, Escape and the arrows do not act on the
    // level.
    if (focus_ != Focus::None) {
        TypeKey();
        return;
    }
    // Escape, or the pad's B, goes back to the menu.
    if (keys_.Pressed(K_ESCAPE) || keys_.PadPressed(kPadB)) action_ = el::kMenu;
    // One action fits in a frame: of several keys pressed together the last test below wins, and a
    // clicked button, handled later, replaces them all.
    if (keys_.Pressed(K_SPACE)) action_ = el::kPlay;
    if (keys_.Pressed(K_LEFT)) action_ = el::kShiftLeft;
    if (keys_.Pressed(K_RIGHT)) action_ = el::kShiftRight;
    if (keys_.Pressed(K_UP)) action_ = el::kShiftUp;
    if (keys_.Pressed(K_DOWN)) action_ = el::kShiftDown;
    if (keys_.ControlDown()) {
        const struct {
            uint8_t key;
            int button;
        } shortcuts[] = {{K_Z, el::kUndo}, {K_Y, el::kRedo}, {K_M, el::kMirror},
                         {K_S, el::kSave}, {K_O, el::kOpen}, {K_N, el::kNew}};
        for (const auto& s : shortcuts) {
            if (keys_.Pressed(s.key)) action_ = s.button;
        }
        // Leaving here keeps Ctrl with a letter from also picking the crate of that letter.
        return;
    }
    // A brick's code picks it, as the level source writes it.
    for (int t = 0; t < bricks::kTypeCount; ++t) {
        const char code = bricks::kTypes[t].code;
        // Codes are matched without regard to case: 'c' becomes 'C' and is looked up as key K_A +
        // 2. A code that is not a letter has no key here and is picked in the palette.
        const char upper = static_cast<char>(code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code);
        if (upper < 'A' || upper > 'Z' || !keys_.Pressed(static_cast<uint8_t>(K_A + upper - 'A'))) {
            continue;
        }
        session.brickTool = true;
        session.brickType = t;
    }
}

void EditorScreen::TypeKey() {
    if (keys_.Pressed(K_RETURN) || keys_.Pressed(K_TAB)) {
        CommitText();
        return;
    }
    if (keys_.Pressed(K_ESCAPE)) {
        focus_ = Focus::None;
        return;
    }
    if (keys_.Pressed(K_BACKSPACE) && !typed_.empty()) typed_.pop_back();
    const bool shift = keys_.ShiftDown();
    const bool file = focus_ == Focus::FileName;
    std::string add;
    for (uint8_t code = K_A; code <= K_Z; ++code) {
        if (keys_.Pressed(code)) add += static_cast<char>((shift ? 'A' : 'a') + (code - K_A));
    }
    for (uint8_t code = K_0; code <= K_9; ++code) {
        if (keys_.Pressed(code)) add += static_cast<char>('0' + (code - K_0));
    }
    // In a file name a space turns into '_', while commas and apostrophes are ignored.
    if (keys_.Pressed(K_SPACE)) add += file ? '_' : ' ';
    if (keys_.Pressed(K_MINUS)) add += shift ? '_' : '-';
    if (keys_.Pressed(K_PERIOD)) add += '.';
    if (!file && keys_.Pressed(K_COMMA)) add += ',';
    if (!file && keys_.Pressed(K_APOSTROPHE)) add += '\'';
    const size_t limit = file ? editor::kMaxFileName : kMaxNameLength;
    for (char c : add) {
        if (typed_.size() < limit) typed_ += c;
    }
}

// Callers use this freely: with no field in focus it does nothing. A level name goes through the
// model and can be undone; a file name belongs to the session and cannot. A refused file name
// leaves the former one in place.
void EditorScreen::CommitText() {
    const Focus was = focus_;
    focus_ = Focus::None;
    if (was == Focus::LevelName) {
        session.model.SetName(typed_);
        return;
    }
    if (was != Focus::FileName) return;
    std::string name = typed_;
    // The length test comes first because name.size() - 4 would wrap round on a shorter name.
    // "tower" and "a" get the ending added; "tower.lvl" stays as it is.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".lvl") != 0) name += ".lvl";
    if (!editor::IsLevelFileName(name)) {
        session.message = "A file name is letters, digits, '-', '_' and '.', ending in .lvl";
        return;
    }
    session.fileName = name;
}

void EditorScreen::HandleButtons(bool down) {
    int pressed = -1;
    for (int i = 0; i < el::kButtonCount; ++i) {
        const ButtonState state = TestButton(pictures_.buttons[i]);
        if (state == ButtonState::Outside) continue;
        status_ = kButtonHelp[i];
        if (state == ButtonState::Clicked && down) pressed = i;
    }
    if (pressed < 0) {
        // Sliding off the button ends the repeat; heldButton_ is set again only by a newly taken
        // press.
        heldButton_ = -1;
        return;
    }
    if (press_.Take()) {
        CommitText();
        action_ = pressed;
        heldButton_ = pressed;
        heldFrames_ = 0;
    } else if (pressed == heldButton_ && el::kButtons[pressed].look != el::Look::Board) {
        // The arrows repeat while held.
        ++heldFrames_;
        // The press itself acted at frame 0; the repeats come at frames 36, 41, 46 and so on.
        if (heldFrames_ >= kRepeatAfterFrames &&
            (heldFrames_ - kRepeatAfterFrames) % kRepeatEveryFrames == 0) {
            action_ = pressed;
        }
    }
}

void EditorScreen::HandlePalette(int x, int y, bool down) {
    // The pointer must still be where the press began, so a drag that passes over a slot picks
    // nothing.
    const bool click = down && x == pressX && y == pressY;
    for (int t = 0; t < bricks::kTypeCount; ++t) {
        if (!el::BrickSlot(t).Holds(x, y)) continue;
        status_ = BrickText(t) + ": " + HitsText(bricks::kTypes[t].strength);
        // Take is asked last, so a press outside this slot is left for the fields and the grid.
        if (click && press_.Take()) {
            CommitText();
            session.brickTool = true;
            session.brickType = t;
        }
    }
    for (int i = 0; i < kPaletteItems; ++i) {
        if (!el::ItemSlot(i).Holds(x, y)) continue;
        const int kind = PaletteKind(i);
        status_ = kind < 0 ? "no power-up: takes the power-up out of a crate"
                           : "power-up " + KindText(kind) + ": put it into a crate";
        if (click && press_.Take()) {
            CommitText();
            session.brickTool = false;
            session.itemKind = kind;
        }
    }
    const struct {
        el::Box box;
        Focus focus;
        const char* help;
    } fields[] = {
        {el::kFileField, Focus::FileName, "the file it is saved as: click to type another"},
        {el::kNameField, Focus::LevelName, "the level's name: click to type it"},
    };
    for (const auto& f : fields) {
        if (!f.box.Holds(x, y)) continue;
        status_ = f.help;
        // Clicking the field already being typed in changes nothing. Moving from one field to the
        // other commits the first before focus_ changes, and typed_ then starts from the stored
        // name.
        if (click && press_.Take() && focus_ != f.focus) {
            CommitText();
            focus_ = f.focus;
            typed_ = f.focus == Focus::FileName ? session.fileName : session.model.Level().name;
        }
    }
    // A click anywhere else ends the typing.
    if (click && focus_ != Focus::None && !el::kFileField.Holds(x, y) &&
        !el::kNameField.Holds(x, y)) {
        CommitText();
    }
}

// Turns held buttons into strokes on the model: the left paints or places power-ups, the right
// erases. The press decides where a stroke belongs, so one begun outside the grid does not paint
// when dragged in, and one begun inside goes on after the pointer has left and returned.
void EditorScreen::HandleGrid(int x, int y, bool down, bool right) {
    EditModel& model = session.model;
    const bool inGrid = el::kGrid.Holds(x, y);
    const int column = inGrid ? (x - el::kGrid.x) / bricks::kCellWidth : -1;
    const int row = inGrid ? (y - el::kGrid.y) / bricks::kCellHeight : -1;
    if (inGrid) {
        const levelsource::SourceCell& cell = model.Cell(column, row);
        std::string text =
            "column " + std::to_string(column + 1) + ", row " + std::to_string(row + 1) + ": ";
        if (cell.type < 0) {
            text += "empty";
        } else {
            text += BrickText(cell.type) + ", " + HitsText(cell.strength);
            if (cell.item >= 0) text += ", " + KindText(cell.item);
        }
        status_ = text;
    }

    // The right button's press is latched here as the left's is by the mouse latch.
    if (right && !rightDown_) rightInGrid_ = inGrid && !down;
    // Stored after the test above, which needs the last frame's state to see the change from up to
    // down.
    rightDown_ = right;

    Stroke wanted = Stroke::None;
    // Take is needed to begin a stroke but not to go on with it. After an action has ended a
    // stroke, a held left button must therefore pass Take again, while a held right button starts
    // a new erasing stroke at once.
    if (down && el::kGrid.Holds(pressX, pressY) && (stroke_ != Stroke::None || press_.Take())) {
        wanted = session.brickTool ? Stroke::Paint : Stroke::Items;
    } else if (right && rightInGrid_ && !down) {
        wanted = Stroke::Erase;
    }
    if (wanted != stroke_) {
        EndStroke();
        stroke_ = wanted;
        lastColumn_ = -1;
        if (stroke_ != Stroke::None) {
            // Comes before BeginStroke so that a typed name becomes a step of its own; inside the
            // stroke it would be undone together with the crates.
            CommitText();
            model.BeginStroke();
        }
    }
    if (stroke_ == Stroke::None || !inGrid) {
        // Forgetting the last cell keeps a drag that leaves and re-enters the grid from drawing a
        // line between the two points.
        lastColumn_ = -1;
        return;
    }
    // The first cell is a line to itself. Later, a jump from column 2 to column 6 in one frame
    // still fills columns 2 to 6.
    const int fromColumn = lastColumn_ < 0 ? column : lastColumn_;
    const int fromRow = lastColumn_ < 0 ? row : lastRow_;
    if (stroke_ == Stroke::Items) {
        for (const auto& [c, r] : editor::LineCells(fromColumn, fromRow, column, row)) {
            model.PutItem(c, r, session.itemKind);
        }
    } else {
        model.PaintLine(fromColumn, fromRow, column, row,
                        stroke_ == Stroke::Paint ? session.brickType : -1);
    }
    lastColumn_ = column;
    lastRow_ = row;
}

// Runs every frame and compares names, so a change to the level by an arrow, undo or a loaded file
// is followed without the code that made it asking. An island that failed to load is tried again
// in the next frame.
void EditorScreen::EnsureIslandAndMusic() {
    const levelsource::LevelSource& level = session.model.Level();
    if (level.island != islandName_ || island_ == nullptr) {
        DeletePicture(island_);
        // The level's own name is stored even when the beach stands in, or the picture would be
        // loaded again in each frame.
        islandName_ = level.island;
        std::string path = "data/levels/islands/" + level.island;
        std::error_code ec;
        // A missing island shows the beach, as in play, without the loader's messages.
        if (!IsSafeDataName(level.island) || !fs::exists(ResolveAppPath(path.c_str()), ec)) {
            path = "data/levels/islands/beach.bmp";
        }
        island_ = LoadGamePicture(path.c_str());
    }
    if (level.music != music_) {
        music_ = level.music;
        const std::string path = "data/audio/" + level.music;
        if (IsSafeDataName(level.music)) {
            PlayMusicFile(ResolveAppPath(path.c_str()));
        } else {
            StopMusicFile();
        }
    }
}

// Painted back to front: island, grid, crates with their badges, the frame round the cell under
// the pointer, then the panels with their text. The null checks let the rest be drawn without a
// picture.
void EditorScreen::Draw(int x, int y) {
    if (island_ != nullptr) island_->Blit(0, 0, -1, -1, 0, 0);
    if (pictures_.grid != nullptr) {
        pictures_.grid->BlitTransparent(0, 0, el::kGrid.w, el::kGrid.h, el::kGrid.x, el::kGrid.y);
    }
    const EditModel& model = session.model;
    for (int r = 0; r < editor::kRows; ++r) {
        for (int c = 0; c < editor::kColumns; ++c) {
            const levelsource::SourceCell& cell = model.Cell(c, r);
            if (cell.type < 0) continue;
            const int bx = el::kGrid.x + c * bricks::kCellWidth;
            const int by = el::kGrid.y + r * bricks::kCellHeight;
            editor::DrawBrickType(pictures_, cell.type, bx, by);
            if (cell.item >= 0) editor::DrawItemBadge(pictures_, cell.item, bx, by);
        }
    }
    if (el::kGrid.Holds(x, y) && pictures_.select != nullptr) {
        const int c = (x - el::kGrid.x) / bricks::kCellWidth;
        const int r = (y - el::kGrid.y) / bricks::kCellHeight;
        // The frame starts 2 pixels left of the cell and 3 above it; DrawPalette sets its crates 2
        // and 3 pixels into the slot, so the frame fits there the same way.
        pictures_.select->BlitTransparent(0, 0, 44, 26, el::kGrid.x + c * bricks::kCellWidth - 2,
                                          el::kGrid.y + r * bricks::kCellHeight - 3);
    }
    if (pictures_.board != nullptr) pictures_.board->Blit(0, 0, -1, -1, el::kBoard.x, el::kBoard.y);
    if (pictures_.tray != nullptr) pictures_.tray->Blit(0, 0, -1, -1, el::kTray.x, el::kTray.y);
    DrawFields();
    DrawPalette();
}

void EditorScreen::DrawFields() {
    const levelsource::LevelSource& level = session.model.Level();
    std::string file = session.fileName + (session.model.IsModified() ? " *" : "");
    std::string name = level.name;
    if (focus_ == Focus::FileName) file = typed_ + "_";
    if (focus_ == Focus::LevelName) name = typed_ + "_";
    editor::DrawFieldText(pictures_, file, el::kFileField);
    editor::DrawFieldText(pictures_, name, el::kNameField);
    const std::string header[el::kHeaderRows] = {
        level.island, level.music, NumberText(level.gravity), NumberText(level.maxBallSpeed),
        NumberText(level.ballSpeedStep)};
    for (int row = 0; row < el::kHeaderRows; ++row) {
        editor::DrawFieldText(pictures_, header[row], el::HeaderField(row));
    }
}

void EditorScreen::DrawPalette() {
    for (int t = 0; t < bricks::kTypeCount; ++t) {
        const el::Box slot = el::BrickSlot(t);
        editor::DrawBrickType(pictures_, t, slot.x + 2, slot.y + 3);
        if (session.brickTool && session.brickType == t && pictures_.select != nullptr) {
            pictures_.select->BlitTransparent(0, 0, 44, 26, slot.x, slot.y);
        }
    }
    for (int i = 0; i < kPaletteItems; ++i) {
        const el::Box slot = el::ItemSlot(i);
        editor::DrawItemKind(pictures_, PaletteKind(i), slot.x + 2, slot.y + 2);
        if (!session.brickTool && session.itemKind == PaletteKind(i) &&
            pictures_.select != nullptr) {
            pictures_.select->BlitTransparent(44, 0, 84, 25, slot.x, slot.y);
        }
    }
}

std::string EditorScreen::DefaultStatus() const {
    const int count = session.model.BrickCount();
    std::string text = std::to_string(count) + " crates of at most " + std::to_string(kBrickCount);
    if (count > kBrickCount) text += ": too many to save or play";
    text += session.brickTool ? "; painting " + BrickText(session.brickType)
                              : "; putting in " + KindText(session.itemKind);
    return text;
}

// Carries out one button's action, whether it came from the mouse or a key. True goes on with the
// editor; false comes only from PlayMyLevels, when a game could not load.
bool EditorScreen::Act(int button) {
    EditModel& model = session.model;
    // A drag that is going on ends with any action, so that what follows is a step of
    // its own.
    EndStroke();
    // The header's arrows come in pairs, down then up, row by row.
    if (button < 2 * el::kHeaderRows) {
        // Button 5 gives row 2 and direction 1, gravity up, since the Physics values start at row
        // 2; button 8 gives row 4 and direction -1, the speed step down.
        const int row = button / 2;
        const int direction = button % 2 == 1 ? 1 : -1;
        if (row == 0) {
            model.StepIsland(direction);
        } else if (row == 1) {
            model.StepMusic(direction);
        } else {
            model.StepPhysics(static_cast<editor::Physics>(row - 2), direction);
        }
        return true;
    }
    switch (button) {
        case el::kUndo:
            session.message = model.Undo() ? "Undone" : "Nothing to undo";
            break;
        case el::kRedo:
            session.message = model.Redo() ? "Redone" : "Nothing to redo";
            break;
        case el::kMirror:
            session.message = model.Mirror() ? "Mirrored" : "The level is its own mirror image";
            break;
        case el::kShiftLeft:
        case el::kShiftUp:
        case el::kShiftDown:
        case el::kShiftRight: {
            const int dc = button == el::kShiftLeft ? -1 : button == el::kShiftRight ? 1 : 0;
            const int dr = button == el::kShiftUp ? -1 : button == el::kShiftDown ? 1 : 0;
            // Shift answers false both for a crate at the edge and for a grid without crates, so
            // the count tells which message fits.
            if (!model.Shift(dc, dr)) {
                session.message = model.BrickCount() == 0
                                      ? "The grid is empty"
                                      : "A crate would leave the grid: nothing moved";
            } else {
                session.message.clear();
            }
            break;
        }
        case el::kNew:
            SetUpNewLevel();
            session.message = "A new level";
            break;
        case el::kOpen:
            Open();
            break;
        case el::kSave:
            Save();
            break;
        case el::kPlay:
            PlayLevel();
            break;
        case el::kMyLevels:
            return PlayMyLevels();
        case el::kMenu:
            leave_ = true;
            break;
        default:
            break;
    }
    return true;
}

// A level must compile before anything is written. On failure ownedFile and the saved mark stay as
// they were, so a modified level still shows as modified.
void EditorScreen::Save() {
    CommitText();
    std::string target = session.fileName;
    if (!editor::IsLevelFileName(target)) {
        target = editor::FileNameForLevel(session.model.Level().name);
    }
    // Only the file this level came from is ever written over; any other level goes to
    // a name of its own, taken without replacing whatever has it by then.
    const bool owned = target == session.ownedFile;
    // After opening tower.lvl, saving as tower.lvl writes over it; typing keep.lvl asks for a free
    // name first.
    if (!owned) target = editor::FreeLevelFileName(target);
    std::string text, error;
    LevelRecord map;
    if (!editor::CompileEditedLevel(session.model.Level(), editor::PlayerLevelPath(target), &text,
                                    &map, &error) ||
        !(owned ? editor::WritePlayerLevel(target, text, &error)
                : editor::WriteNewPlayerLevel(&target, text, &error))) {
        ShowMessage("The level cannot be saved", error.c_str());
        session.message = "Not saved";
        return;
    }
    // Worked out before fileName is replaced, and after the writing, which is given target by
    // address and may have changed it.
    const bool renamed = target != session.fileName;
    session.message = "Saved as " + target +
                      (renamed ? " (" + session.fileName + " is another level)" : std::string());
    session.fileName = session.ownedFile = target;
    session.model.MarkSaved();
}

void EditorScreen::PlayLevel() {
    CommitText();
    std::string text, error;
    LevelRecord map;
    if (!editor::CompileEditedLevel(session.model.Level(),
                                    editor::PlayerLevelPath(session.fileName), &text, &map,
                                    &error)) {
        ShowMessage("The level cannot be played", error.c_str());
        session.message = "Not played";
        return;
    }
    switch (editor::PlayOneLevel(map)) {
        case editor::PlayOutcome::Cleared:
            session.message = "Cleared!";
            break;
        case editor::PlayOutcome::Lost:
            session.message = "Every ball was lost";
            break;
        default:
            break;
    }
    AfterPlay();
}

// The level being edited is not handed over: the set comes from CompilePlayerLevels. Refused
// levels are listed, and the others are played all the same.
bool EditorScreen::PlayMyLevels() {
    CommitText();
    editor::PlayerLevelSet set = editor::CompilePlayerLevels();
    if (!set.refused.empty()) {
        std::string text;
        for (const std::string& line : set.refused) text += (text.empty() ? "" : "\n") + line;
        ShowMessage("Some of your levels cannot be played", text.c_str());
    }
    if (set.maps.empty()) {
        const std::string text = "Saved levels go to " + PlayerLevelsFolder();
        ShowMessage("None of your levels can be played yet", text.c_str());
        return true;
    }
    const bool played = editor::PlayLevelSet(std::move(set.maps));
    AfterPlay();
    return played;
}

void EditorScreen::Open() {
    CommitText();
    editor::OpenedLevel opened;
    if (editor::RunOpenScreen(pictures_, &opened)) {
        session.model.Load(opened.level);
        // A copy gets a free name and no owner, so saving it goes to a new file; the player's own
        // file is owned at once and is written in place. When the open screen gives no level, the
        // current one stays.
        if (opened.copy) {
            session.fileName = editor::FreeLevelFileName(opened.fileName);
            session.ownedFile.clear();
            session.message = "Opened a copy of " + opened.level.name;
        } else {
            session.fileName = session.ownedFile = opened.fileName;
            session.message = "Opened " + opened.fileName;
        }
    }
    keys_.Reset();
    press_.Reset();
}

// Back from a game: the keys and the press that ended it do nothing here, and the
// level's music starts again.
void EditorScreen::AfterPlay() {
    keys_.Reset();
    press_.Reset();
    music_.clear();
    // A right button still held counts as already down, so it starts erasing only after being
    // released and pressed again.
    rightDown_ = KControls::IsRightMouseButtonDown();
    rightInGrid_ = false;
}

}  // namespace

bool RunEditor() {
    // Cleared as soon as the editor runs, so the wish for it is met once.
    session.wantedAtStart = false;
    if (!session.started) {
        session.started = true;
        if (session.startPath.empty()) {
            SetUpNewLevel();
        } else {
            SetUpStartLevel(session.startPath);
        }
    }
    EditorScreen screen;
    return screen.Run();
}

// Only notes the path; the file is read when RunEditor first runs, so this must be called before
// it.
void OpenInEditorAtStart(const std::string& path) {
    session.startPath = path;
    session.wantedAtStart = true;
}

bool IsEditorWantedAtStart() {
    return session.wantedAtStart;
}
