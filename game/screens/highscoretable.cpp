#include "game/screens/highscoretable.h"

#include <cstring>

#include "game/screens/recordingstore.h"
#include "game/toolkit/gamefiles.h"

HighScoreTable highScoreTable;

namespace {

struct DefaultEntry {
    const char* name;
    int32_t score;
};
constexpr DefaultEntry kDefaults[kHighScoreCount] = {
    {"TAZ", 9}, {"ZLE", 8}, {"WIK", 7}, {"BAT", 6}, {"MOJ", 5},
    {"KIT", 4}, {"RUM", 3}, {"PIP", 2}, {"LOU", 1},
};

void CopyName(char (&field)[kHighScoreNameSize], const char* name) {
    std::memset(field, 0, sizeof field);
    if (name != nullptr) std::strncpy(field, name, sizeof field - 1);
}

}  // namespace

void HighScoreTable::Allocate(int32_t n) {
    count_ = n < 3 ? 3 : n;
    entries_.assign(static_cast<size_t>(count_), HighScoreEntry{});
}

int32_t HighScoreTable::Insert(const char* name, int32_t score) {
    if (count_ == 0 || entries_.empty()) return 0;
    if (score < entries_[count_ - 1].score) return -1;
    HighScoreEntry entry{};
    CopyName(entry.name, name);
    entry.score = score;
    // Kept on purpose (docs/behaviour.md, "Ties stay below").
    // Equal scores already in the table stay above the new one.
    int32_t position = 0;
    while (position < count_ && entries_[position].score >= score) ++position;
    if (position == count_) return -1;
    for (int32_t i = count_ - 1; i > position; --i) entries_[i] = entries_[i - 1];
    entries_[position] = entry;
    return position;
}

void HighScoreTable::SetName(int32_t position, const char* name) {
    if (position < 0 || position >= count_) return;
    CopyName(entries_[position].name, name);
}

const HighScoreEntry* HighScoreTable::GetEntry(int32_t position) const {
    if (position < 0 || position >= count_) return nullptr;
    return &entries_[position];
}

void HighScoreTable::LoadFile(int32_t n) {
    if (count_ == 0) return;
    if (n <= 0 || n > count_) n = count_;
    std::vector<HighScoreEntry> stored(static_cast<size_t>(count_));
    // A file there but refused goes aside before the defaults are saved over it, so that
    // the player's scores can still be recovered; a missing or empty one just stays.
    if (!ReadPlayerFile(fileName_, stored.data(), stored.size() * sizeof(HighScoreEntry))) {
        KeepDamagedPlayerFile(fileName_);
        return;
    }
    for (const HighScoreEntry& entry : stored) {
        if (std::memchr(entry.name, '\0', sizeof entry.name) == nullptr) {
            KeepDamagedPlayerFile(fileName_);
            return;
        }
    }
    for (int32_t i = 0; i < n; ++i) entries_[i] = stored[i];
}

bool HighScoreTable::SaveFile() const {
    if (entries_.empty()) return false;
    return WritePlayerFile(fileName_, entries_.data(), entries_.size() * sizeof(HighScoreEntry));
}

void HighScoreTable::UseFile(const char* playerFileName) {
    fileName_ = playerFileName != nullptr ? playerFileName : kHighScoreFileName;
}

void ResetHighScores() {
    highScoreTable.Allocate(kHighScoreCount);
    for (const DefaultEntry& entry : kDefaults) highScoreTable.Insert(entry.name, entry.score);
}

void SaveHighScores() {
    highScoreTable.SaveFile();
    KeepTableRecordings(highScoreTable, -1);
}
