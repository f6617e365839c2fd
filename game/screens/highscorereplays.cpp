#include "game/screens/highscorereplays.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/kcontrols.h"
#include "engine/kgraphic.h"
#include "engine/ksystem.h"
#include "game/screens/recordingstore.h"
#include "game/screens/replayviewer.h"
#include "game/toolkit/mouselatch.h"
#include "game/toolkit/pictures.h"

namespace {

// The rows as the table draws them: rank at x 475, score to x 718, 31 px apart from y 267.
constexpr int32_t kFirstRowY = 267;
constexpr int32_t kRowStep = 31;
constexpr int32_t kRowLeft = 440;
constexpr int32_t kRowRight = 723;
// The marks of the replay sign's picture: plain, then lit, left of the rank.
constexpr const char* kMarksPicture = "data/sprites/replay.bmp";
constexpr int32_t kMarkTop = 61;
constexpr int32_t kMarkSize = 22;
constexpr int32_t kMarkX = 448;

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

TableReplays::~TableReplays() {
    DeletePicture(marks_);
}

void TableReplays::Open() {
    DeletePicture(marks_);
    marks_ = LoadGamePicture(kMarksPicture);
    for (int32_t row = 0; row < kHighScoreCount; ++row) {
        recorded_[row] = IsRegularFile(RecordingPath(highScoreTable, row));
        const int32_t y = kFirstRowY + kRowStep * row;
        // Hot from a little above the digits to the next row, so rows meet without a gap.
        SetButtonArea(rows_[row], 0, 0, kRowLeft, y - 6, kRowRight, y + kRowStep - 7);
    }
}

int32_t TableReplays::PointedRow() {
    for (int32_t row = 0; row < kHighScoreCount; ++row) {
        if (recorded_[row] && TestButton(rows_[row]) != ButtonState::Outside) return row;
    }
    return -1;
}

void TableReplays::DrawMarks(int32_t pointed) const {
    if (marks_ == nullptr) return;
    for (int32_t row = 0; row < kHighScoreCount; ++row) {
        if (!recorded_[row]) continue;
        const int32_t left = row == pointed ? kMarkSize : 0;
        marks_->BlitTransparent(left, kMarkTop, left + kMarkSize, kMarkTop + kMarkSize, kMarkX,
                                kFirstRowY + kRowStep * row - 2);
    }
}

int32_t TableReplays::RecordedRows(int32_t rows[kHighScoreCount]) const {
    int32_t count = 0;
    for (int32_t row = 0; row < kHighScoreCount; ++row) {
        if (recorded_[row]) rows[count++] = row;
    }
    return count;
}

int32_t TableReplays::ChosenRow(int32_t pointed, bool down, int32_t focused) {
    int32_t chosen = focused >= 0 && focused < kHighScoreCount && recorded_[focused] ? focused : -1;
    // A key chooses its row when it goes down, so that one held does not replay again.
    for (int32_t row = 0; row < kHighScoreCount; ++row) {
        const bool keyDown = KControls::IsKeyDown(static_cast<uint8_t>(K_1 + row)) ||
                             KControls::IsKeyDown(static_cast<uint8_t>(K_NUMPAD1 + row));
        if (keyDown && !keyWasDown_[row] && recorded_[row] && chosen < 0) chosen = row;
        keyWasDown_[row] = keyDown;
    }
    if (chosen < 0 && pointed >= 0 && down && TestButton(rows_[pointed]) == ButtonState::Clicked) {
        chosen = pointed;
    }
    return chosen;
}

bool TableReplays::PlayChosen(int32_t pointed, bool down, int32_t focused) {
    const int32_t row = ChosenRow(pointed, down, focused);
    if (row < 0) return false;
    std::vector<uint8_t> bytes;
    Recording recording;
    std::string reason;
    const bool opened =
        OpenRecording(RecordingPath(highScoreTable, row), &bytes, &recording, &reason);
    if (opened) {
        ReplayOutcome outcome;
        WatchRecording(recording, &outcome);
    } else {
        ShowMessage("Replay", reason.c_str());
    }
    // The press that chose the row, or one held as the replay ended, clicks nothing here.
    PollMouseButton();
    IgnoreHeldPress();
    return opened;
}
