/*
 * Holds the rules for editing a level and the history of whole-level copies behind undo and redo.
 * The public edits check their arguments where needed and go through Change, which runs the edit,
 * compares the level with a copy taken before, and records that copy when something differs.
 * Between BeginStroke and EndStroke only the first such copy is kept, so a drag undoes as one
 * step. A level comes in through Load, because that also works out the strengths later painting
 * uses.
 */
#include "game/editor/editmodel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace editor {
namespace {

// Steps that land within this share of a step of a multiple count as on it, so that
// 0.03, which a float holds as 0.0299999993, steps to 0.035 and 0.025.
constexpr double kOnStep = 1e-4;

template <size_t N>
void StepChoice(std::string& value, const char* const (&choices)[N], int direction) {
    int at = -1;
    for (size_t i = 0; i < N; ++i) {
        if (value == choices[i]) at = static_cast<int>(i);
    }
    const int count = static_cast<int>(N);
    int next;
    if (at < 0) {
        next = direction > 0 ? 0 : count - 1;
    } else {
        // Adding count before the second % keeps the index from going negative: with 8 islands,
        // stepping down from the first gives (-1 % 8 + 8) % 8 = 7, the last.
        next = ((at + direction) % count + count) % count;
    }
    value = choices[next];
}

// Edits index rows without checking the vector's size, so a level with fewer rows is filled up
// with empty ones.
void FullGrid(LevelSource& level) {
    level.rows.resize(kRows);
}

}  // namespace

LevelSource NewLevel() {
    LevelSource level;
    level.name = "My level";
    level.island = kIslandChoices[0];
    level.music = kMusicChoices[0];
    level.gravity = 0.03f;
    level.maxBallSpeed = 6.0f;
    level.ballSpeedStep = 0.4f;
    FullGrid(level);
    return level;
}

// From (0, 0) to (3, 1) this gives (0, 0), (1, 0), (2, 1), (3, 1); equal ends give one cell.
std::vector<std::pair<int, int>> LineCells(int c0, int r0, int c1, int r1) {
    // Bresenham's line: every step moves one cell along the longer axis.
    std::vector<std::pair<int, int>> cells;
    const int dc = std::abs(c1 - c0);
    // dr is kept negative, so error balances the two axes in one sum and both tests below work for
    // every slope and direction.
    const int dr = -std::abs(r1 - r0);
    const int sc = c0 < c1 ? 1 : -1;
    const int sr = r0 < r1 ? 1 : -1;
    int error = dc + dr;
    for (int c = c0, r = r0;;) {
        cells.emplace_back(c, r);
        if (c == c1 && r == r1) break;
        const int twice = 2 * error;
        if (twice >= dr) {
            error += dr;
            c += sc;
        }
        if (twice <= dc) {
            error += dc;
            r += sr;
        }
    }
    return cells;
}

float StepPhysics(float value, const PhysicsRange& range, int direction) {
    // A value between two multiples goes to the neighbour on that side: gravity 0.032 is 6.4
    // steps, so up gives 7 (0.035) and down gives 6 (0.03). A value on a multiple moves a full
    // step.
    const double steps = static_cast<double>(value) / range.step;
    double next = direction > 0 ? std::floor(steps + kOnStep) + 1 : std::ceil(steps - kOnStep) - 1;
    next *= range.step;
    if (next < range.low) next = range.low;
    if (next > range.high) next = range.high;
    return static_cast<float>(next);
}

EditModel::EditModel() {
    Load(NewLevel());
}

void EditModel::Load(const LevelSource& level) {
    level_ = level;
    FullGrid(level_);
    // Copied after the grid is filled up, so that added rows do not count as a change.
    saved_ = level_;
    undo_.clear();
    redo_.clear();
    inStroke_ = false;
    strokeRecorded_ = false;
    // The strength each type's bricks share in this level, as the printer sees it.
    std::array<bool, bricks::kTypeCount> seen{};
    std::array<bool, bricks::kTypeCount> mixed{};
    for (int t = 0; t < bricks::kTypeCount; ++t) paintStrength_[t] = bricks::kTypes[t].strength;
    for (const auto& row : level_.rows) {
        for (const SourceCell& cell : row) {
            if (cell.type < 0 || cell.type >= bricks::kTypeCount) continue;
            if (!seen[cell.type]) {
                seen[cell.type] = true;
                paintStrength_[cell.type] = cell.strength;
            } else if (paintStrength_[cell.type] != cell.strength) {
                // One differing crate is enough: strengths 2 and 3 within a type send it back to
                // the catalogue's below.
                mixed[cell.type] = true;
            }
        }
    }
    for (int t = 0; t < bricks::kTypeCount; ++t) {
        if (mixed[t]) paintStrength_[t] = bricks::kTypes[t].strength;
    }
}

int EditModel::BrickCount() const {
    int count = 0;
    for (const auto& row : level_.rows) {
        for (const SourceCell& cell : row) count += cell.type >= 0 ? 1 : 0;
    }
    return count;
}

// Comparing whole levels decides whether anything changed, so the edits passed in need not report
// it. An edit without effect leaves the redo history as it is.
template <typename F>
bool EditModel::Change(F change) {
    LevelSource before = level_;
    change(level_);
    if (level_ == before) return false;
    // In a stroke the first change records the level from before the drag; later ones add nothing,
    // so one undo goes back to that.
    if (!inStroke_ || !strokeRecorded_) {
        undo_.push_back(std::move(before));
        if (undo_.size() > kHistoryLimit) undo_.erase(undo_.begin());
        strokeRecorded_ = inStroke_;
    }
    redo_.clear();
    return true;
}

bool EditModel::InGrid(int column, int row) const {
    return column >= 0 && column < kColumns && row >= 0 && row < kRows;
}

bool EditModel::Paint(int column, int row, int type) {
    if (!InGrid(column, row) || type < 0 || type >= bricks::kTypeCount) return false;
    return Change([&](LevelSource& level) {
        SourceCell& cell = level.rows[row][column];
        // A cell that already has the type is left alone, so a strength of its own survives
        // painting over it.
        if (cell.type == type) return;
        // A crate painted over another keeps the power-up it holds.
        cell.type = type;
        cell.strength = paintStrength_[type];
    });
}

bool EditModel::Erase(int column, int row) {
    if (!InGrid(column, row)) return false;
    return Change([&](LevelSource& level) { level.rows[row][column] = SourceCell{}; });
}

bool EditModel::PutItem(int column, int row, int kind) {
    if (!InGrid(column, row) || kind < -1 || kind > levelsource::kLastKind) return false;
    if (level_.rows[row][column].type < 0) return false;
    return Change([&](LevelSource& level) { level.rows[row][column].item = kind; });
}

bool EditModel::PaintLine(int c0, int r0, int c1, int r1, int type) {
    // With both ends in the grid, the cells between are in it too, so the loop indexes without
    // checks.
    if (!InGrid(c0, r0) || !InGrid(c1, r1)) return false;
    return Change([&](LevelSource& level) {
        for (const auto& [c, r] : LineCells(c0, r0, c1, r1)) {
            SourceCell& cell = level.rows[r][c];
            if (type < 0) {
                cell = SourceCell{};
            } else if (cell.type != type) {
                cell.type = type;
                cell.strength = paintStrength_[type];
            }
        }
    });
}

bool EditModel::Mirror() {
    return Change([](LevelSource& level) {
        for (auto& row : level.rows) std::reverse(row.begin(), row.end());
    });
}

bool EditModel::Shift(int columns, int rows) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Only crates are checked; empty cells pushed over the edge are dropped when the grid
            // is rebuilt, and the cells uncovered stay empty.
            if (level_.rows[r][c].type >= 0 && !InGrid(c + columns, r + rows)) return false;
        }
    }
    return Change([&](LevelSource& level) {
        std::vector<levelsource::SourceRow> moved(kRows);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kColumns; ++c) {
                if (InGrid(c + columns, r + rows)) moved[r + rows][c + columns] = level.rows[r][c];
            }
        }
        level.rows = std::move(moved);
    });
}

bool EditModel::SetName(const std::string& name) {
    return Change([&](LevelSource& level) { level.name = name; });
}

bool EditModel::StepIsland(int direction) {
    return Change([&](LevelSource& level) { StepChoice(level.island, kIslandChoices, direction); });
}

bool EditModel::StepMusic(int direction) {
    return Change([&](LevelSource& level) { StepChoice(level.music, kMusicChoices, direction); });
}

bool EditModel::StepPhysics(Physics which, int direction) {
    return Change([&](LevelSource& level) {
        switch (which) {
            case Physics::Gravity:
                level.gravity = editor::StepPhysics(level.gravity, kGravityRange, direction);
                break;
            case Physics::MaxSpeed:
                level.maxBallSpeed =
                    editor::StepPhysics(level.maxBallSpeed, kMaxSpeedRange, direction);
                break;
            case Physics::SpeedStep:
                level.ballSpeedStep =
                    editor::StepPhysics(level.ballSpeedStep, kSpeedStepRange, direction);
                break;
        }
    });
}

void EditModel::BeginStroke() {
    inStroke_ = true;
    strokeRecorded_ = false;
}

void EditModel::EndStroke() {
    inStroke_ = false;
    strokeRecorded_ = false;
}

bool EditModel::Restore(std::vector<LevelSource>& from, std::vector<LevelSource>& to) {
    if (from.empty()) return false;
    // A drag still going on must not keep adding to its old step: after this the next change
    // records one of its own.
    EndStroke();
    to.push_back(std::move(level_));
    level_ = std::move(from.back());
    from.pop_back();
    return true;
}

bool EditModel::Undo() {
    return Restore(undo_, redo_);
}

bool EditModel::Redo() {
    return Restore(redo_, undo_);
}

}  // namespace editor
