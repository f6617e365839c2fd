// The level being edited and its history: every change is one step, which undo takes
// back and redo makes again. Plain data and rules, no screen: the editor's screen
// turns the pointer and the keys into these calls.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "game/level/brickcatalog.h"
#include "game/level/levelsource.h"

namespace editor {

using levelsource::LevelSource;
using levelsource::SourceCell;

constexpr int kColumns = levelsource::kGridColumns;
constexpr int kRows = levelsource::kGridRows;

// The pictures and tracks the header's arrows go through.
constexpr const char* kIslandChoices[] = {"island1.bmp", "island2.bmp", "island3.bmp",
                                          "island4.bmp", "island5.bmp", "island6.bmp",
                                          "island7.bmp", "island8.bmp"};
constexpr const char* kMusicChoices[] = {"level1.ogg", "level2.ogg", "level3.ogg", "level4.ogg",
                                         "level5.ogg"};

// The steps of a physics value: its arrows move it to the next multiple of step,
// within low and high (the compiler's bounds, on the step).
struct PhysicsRange {
    double low;
    double high;
    double step;
};
constexpr PhysicsRange kGravityRange{0.005, 0.5, 0.005};
constexpr PhysicsRange kMaxSpeedRange{1.5, 20, 0.5};
constexpr PhysicsRange kSpeedStepRange{0.05, 3, 0.05};

// In the order of the header's rows after the island and the music.
enum class Physics { Gravity, MaxSpeed, SpeedStep };

// The level a new file starts from: its header set, its grid empty.
LevelSource NewLevel();
// The cells a stroke from (c0, r0) to (c1, r1) passes, both ends included, each once,
// in order: a fast drag paints a line without gaps.
std::vector<std::pair<int, int>> LineCells(int c0, int r0, int c1, int r1);
// The value after value one step up (direction +1) or down (-1).
float StepPhysics(float value, const PhysicsRange& range, int direction);

class EditModel {
  public:
    EditModel();

    // Replaces the level (a file opened, a new one) and forgets the history. A brick
    // painted later gets the strength its type has in this level: the one all its
    // bricks share, or the catalogue's.
    void Load(const LevelSource& level);
    // The level, its grid always kRows rows.
    const LevelSource& Level() const { return level_; }
    const SourceCell& Cell(int column, int row) const { return level_.rows[row][column]; }
    int BrickCount() const;

    // Each returns true when the level changed; a change that changes nothing is no step.
    // Outside the grid nothing changes.
    bool Paint(int column, int row, int type);
    bool Erase(int column, int row);
    // Puts a power-up kind (-1: none) into the brick of the cell; false on an empty cell.
    bool PutItem(int column, int row, int kind);
    // Paints (type >= 0) or erases (type -1) every cell of LineCells.
    bool PaintLine(int c0, int r0, int c1, int r1, int type);
    // Left to right, with items and strengths.
    bool Mirror();
    // Moves the whole grid by columns and rows; refused (false, nothing moves) when a
    // brick would leave the grid.
    bool Shift(int columns, int rows);

    bool SetName(const std::string& name);
    // Steps through the choices above; a name not among them steps to the first or last.
    bool StepIsland(int direction);
    bool StepMusic(int direction);
    bool StepPhysics(Physics which, int direction);

    // The changes between BeginStroke and EndStroke are one step: a drag of the pointer.
    void BeginStroke();
    void EndStroke();

    bool Undo();
    bool Redo();
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }

    // True while the level differs from the one loaded or last marked saved.
    bool IsModified() const { return level_ != saved_; }
    void MarkSaved() { saved_ = level_; }

    // The most steps kept; the oldest go first.
    static constexpr size_t kHistoryLimit = 500;

  private:
    template <typename F>
    bool Change(F change);
    // Undo and redo: the level goes to the other history, the last of from comes back.
    bool Restore(std::vector<LevelSource>& from, std::vector<LevelSource>& to);
    bool InGrid(int column, int row) const;

    LevelSource level_;
    LevelSource saved_;
    std::array<int, bricks::kTypeCount> paintStrength_{};
    std::vector<LevelSource> undo_;
    std::vector<LevelSource> redo_;
    bool inStroke_ = false;
    bool strokeRecorded_ = false;
};

}  // namespace editor
