// The recordings kept with a high-score table: one file for each entry that has one,
// "<key>.tzr" in the folder "recordings" beside the table's file ("highscores.raw").
// The key is made of the entry itself, so the table's file keeps its layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class HighScoreTable;

// The key of the table's entry at position: its score, its name (letters and digits as
// they are, other bytes as %XX, a long name as ~ and its fingerprint) and which of the
// entries of that score and name it is, counted from the top: "4210-ABC-1". Empty off
// the table.
std::string RecordingKey(const HighScoreTable& table, int32_t position);
// The table's recordings' folder, and the file of that entry's recording (there or not).
std::string RecordingsFolder(const HighScoreTable& table);
// The recordings' folder of the table kept in that player's file.
std::string RecordingsFolderOf(const char* tableFileName);
std::string RecordingPath(const HighScoreTable& table, int32_t position);

// Once the table is saved: the game just finished goes with the entry it took
// (newRank; -1 when no game entered), and every recording whose entry has left the
// table is deleted.
void KeepTableRecordings(const HighScoreTable& table, int32_t newRank);

// A recording file's bytes, but no more than one beyond the largest recording (which
// ParseRecording refuses); false, with the reason in words for the player, when it
// cannot be read.
bool ReadRecordingFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* reason);
