#include "game/screens/highscoretable.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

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
    // The zero fill supplies the final NUL that strncpy leaves out for names of 255 characters or
    // more, and clears the rest of an older, longer name.
    std::memset(field, 0, sizeof field);
    if (name != nullptr) std::strncpy(field, name, sizeof field - 1);
}

}  // namespace

void HighScoreTable::Allocate(int32_t n) {
    count_ = n < 3 ? 3 : n;
    entries_.assign(static_cast<size_t>(count_), HighScoreEntry{});
    fromFile_ = false;
    own_.clear();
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
    if (fromFile_) {
        // The own entries below move down with the rest; the last falls off with it.
        for (int32_t& own : own_) {
            if (own >= position) ++own;
        }
        std::erase_if(own_, [&](int32_t own) { return own >= count_; });
        own_.insert(std::upper_bound(own_.begin(), own_.end(), position), position);
    }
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

HighScoreTable::Stored HighScoreTable::ReadStored(std::vector<HighScoreEntry>* stored) const {
    stored->assign(static_cast<size_t>(count_), HighScoreEntry{});
    int error = 0;
    bool whole =
        ReadPlayerFile(fileName_, stored->data(), stored->size() * sizeof(HighScoreEntry), &error);
    for (const HighScoreEntry& entry : *stored) {
        if (whole && std::memchr(entry.name, '\0', sizeof entry.name) == nullptr) whole = false;
    }
    if (whole) return Stored::Whole;
    if (error != 0 && error != ENOENT) return Stored::Unreadable;
    // A file read and refused goes aside (a missing or empty one just stays), before
    // anything is saved over it, so that the player's scores can still be recovered.
    if (error == 0) KeepDamagedPlayerFile(fileName_);
    return Stored::None;
}

void HighScoreTable::LoadFile(int32_t n) {
    if (count_ == 0) return;
    if (n <= 0 || n > count_) n = count_;
    fromFile_ = true;
    own_.clear();
    std::vector<HighScoreEntry> stored;
    if (ReadStored(&stored) != Stored::Whole) return;
    for (int32_t i = 0; i < n; ++i) entries_[i] = stored[i];
}

bool HighScoreTable::SaveFile(int32_t* ownEntry) {
    if (entries_.empty()) return false;
    const PlayerFilesLock lock(PlayerFileFolder(fileName_));
    std::vector<HighScoreEntry> stored;
    const Stored found = ReadStored(&stored);
    // A file there that cannot be read (not allowed, not a file) is the player's to mend,
    // and is never written over.
    if (found == Stored::Unreadable) {
        static std::set<std::string> said;
        const std::string path = PlayerFilePath(fileName_);
        if (said.insert(path).second) {
            std::fprintf(stderr, "tazzlewick: %s cannot be read, so the scores are not saved\n",
                         path.c_str());
        }
        return false;
    }
    if (fromFile_ && found == Stored::Whole) {
        // What the file holds now, with this run's own entries put in as new. They go in
        // best first, so each lands below the ones before it and moves none of them.
        const std::vector<HighScoreEntry> mine = entries_;
        const std::vector<int32_t> own = own_;
        entries_ = std::move(stored);
        fromFile_ = false;
        int32_t moved = -1;
        for (int32_t position : own) {
            const int32_t now = Insert(mine[position].name, mine[position].score);
            if (ownEntry != nullptr && position == *ownEntry) moved = now;
        }
        if (ownEntry != nullptr) *ownEntry = moved;
    }
    fromFile_ = true;
    own_.clear();
    return WritePlayerFile(fileName_, entries_.data(), entries_.size() * sizeof(HighScoreEntry));
}

void HighScoreTable::UseFile(const char* playerFileName) {
    fileName_ = playerFileName != nullptr ? playerFileName : kHighScoreFileName;
}

void ResetHighScores() {
    highScoreTable.Allocate(kHighScoreCount);
    for (const DefaultEntry& entry : kDefaults) highScoreTable.Insert(entry.name, entry.score);
}

void SaveHighScores(int32_t newRank) {
    // The table and its recordings change together: another copy of the game saving at
    // the same time sees both or neither.
    const PlayerFilesLock lock(PlayerFileFolder(highScoreTable.FileName()));
    highScoreTable.SaveFile(newRank >= 0 ? &newRank : nullptr);
    KeepTableRecordings(highScoreTable, newRank);
}
