// The recordings of the high-score table's rows, in view mode: a mark beside each row
// that has one, the row under the cursor lit, and a click on it (or its key, 1 to 9)
// plays the game back.
#pragma once

#include <cstdint>

#include "game/screens/highscoretable.h"
#include "game/toolkit/buttons.h"

class KGraphic;

class TableReplays {
  public:
    TableReplays() = default;
    TableReplays(const TableReplays&) = delete;
    TableReplays& operator=(const TableReplays&) = delete;
    ~TableReplays();

    // Finds the rows that have a recording and loads the marks.
    void Open();
    // The row with a recording under the cursor; -1 for none.
    int32_t PointedRow();
    // The marks beside the rows that have a recording, the pointed one lit.
    void DrawMarks(int32_t pointed) const;
    // The rows that have a recording, top first; how many.
    int32_t RecordedRows(int32_t rows[kHighScoreCount]) const;
    // Plays the recording of the row chosen in this frame, if one is: a click that began
    // on the pointed row, a row's key, or focused (the row the keys' focus chose; -1 for
    // none). True when a replay ran (the screen is then to be drawn afresh); a recording
    // that cannot play says why.
    bool PlayChosen(int32_t pointed, bool down, int32_t focused);

  private:
    int32_t ChosenRow(int32_t pointed, bool down, int32_t focused);

    KGraphic* marks_ = nullptr;
    bool recorded_[kHighScoreCount] = {};
    MenuButton rows_[kHighScoreCount];
    bool keyWasDown_[kHighScoreCount] = {};
};
