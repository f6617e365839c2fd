// The table of the best scores and its file "highscores.raw": the entries one after
// another, best first, 260 bytes each, no header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t kHighScoreCount = 9;
constexpr const char* kHighScoreFileName = "highscores.raw";
constexpr size_t kHighScoreNameSize = 256;

// 260 bytes, the same in memory and in the file.
struct HighScoreEntry {
    char name[kHighScoreNameSize];  // NUL-terminated, zero-filled behind
    int32_t score;
};
static_assert(sizeof(HighScoreEntry) == 260);

class HighScoreTable {
  public:
    // count = n, at least 3; the entries are zero-filled.
    void Allocate(int32_t n);
    // The position the entry took, or -1 when the score does not enter (a score equal
    // to the last entry's does not). The last entry falls off. Into a table read from
    // its file, the entry is this run's own until it is saved.
    int32_t Insert(const char* name, int32_t score);
    // Copies name (cut to 255 characters) over the entry's name; ignored off the table.
    void SetName(int32_t position, const char* name);
    // Null when the position is below 0 or not below the count.
    const HighScoreEntry* GetEntry(int32_t position) const;
    // Reads "highscores.raw" over the first n entries (all when n <= 0 or above the
    // count). A file that is missing, cannot be read, is not exactly count entries long
    // or holds a name without its NUL leaves the table as it was; a file read and
    // refused so is moved aside to "highscores.raw.damaged" (or .damaged.1, ...), never
    // over an earlier one, and one that cannot be read is said with the reason.
    void LoadFile(int32_t n);
    // Writes all entries to "highscores.raw"; false when there are none or it cannot be
    // written. A table read from its file is first read again, under the player's files'
    // lock, and this run's own entries go into what it holds, so that the scores another
    // copy of the game saved meanwhile stay; the table is then what was written. A table
    // made afresh (Allocate) replaces the file as it is. A file there that cannot be read
    // is never written over (false). ownEntry (when given), the position of one of this
    // run's own entries, becomes its position in the table written (-1 when it fell off).
    bool SaveFile(int32_t* ownEntry = nullptr);
    int32_t Count() const { return count_; }
    // The player's file LoadFile and SaveFile use instead of "highscores.raw" (for a
    // table of its own, such as the player's own levels'); null goes back to it.
    void UseFile(const char* playerFileName);
    // The player's file the table is kept in.
    const char* FileName() const { return fileName_; }

  private:
    // What the file holds: its entries when it is whole; none when it is missing, empty or
    // read and refused (and then moved aside); or a file that cannot be read (said so).
    enum class Stored { Whole, None, Unreadable };
    Stored ReadStored(std::vector<HighScoreEntry>* stored) const;

    std::vector<HighScoreEntry> entries_;
    int32_t count_ = 0;
    const char* fileName_ = kHighScoreFileName;
    // Whether the table was read from its file (and so is merged into it when saved).
    bool fromFile_ = false;
    // The positions of this run's own entries not saved yet, best first.
    std::vector<int32_t> own_;
};

// The program's one table; empty until ResetHighScores.
extern HighScoreTable highScoreTable;

// Nine default entries, scores 9 down to 1.
void ResetHighScores();
// Writes the table to its file and keeps the recordings that go with it
// (KeepTableRecordings), all under the player's files' lock: newRank is the position of
// this run's entry of the game just finished, -1 for none.
void SaveHighScores(int32_t newRank = -1);
