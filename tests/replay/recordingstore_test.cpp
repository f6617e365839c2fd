// The recordings kept with the high-score table: named by their entry, written when a
// game enters, deleted when their entry leaves.
#include "game/screens/recordingstore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/play/gamestate.h"
#include "game/screens/gamerecording.h"
#include "game/screens/highscoretable.h"
#include "game/screens/recordingfile.h"
#include "tests/shell/programdir.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Kept(const ProgramDir& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(dir.Path("recordings"), ec)) {
        names.push_back(f.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A game of that score recorded to its end (a game of one frame: nothing but its start).
void RecordAGame(int32_t score) {
    gameState.score = score;
    gameState.level = 1;
    ASSERT_EQ(StartGameInput(), nullptr);
    EndGameInput();
    ASSERT_NE(FinishedRecording(), nullptr);
}

// The game enters the table with the name, the table is saved, the recordings kept.
void Enter(int32_t score, const char* name) {
    RecordAGame(score);
    const int32_t rank = highScoreTable.Insert(name, score);
    highScoreTable.SaveFile();
    KeepTableRecordings(highScoreTable, rank);
}

TEST(RecordingStore, KeysAreMadeOfTheEntry) {
    ProgramDir dir;
    ResetHighScores();
    const std::string longName(40, 'Q');
    highScoreTable.Insert("ABC", 500);
    highScoreTable.Insert("ABC", 500);
    highScoreTable.Insert("A C", 400);
    highScoreTable.Insert("x@.", 300);
    highScoreTable.Insert(longName.c_str(), 200);
    highScoreTable.Insert("", 100);
    const std::vector<std::string> keys = {
        "500-ABC-1", "500-ABC-2", "400-A%20C-1", "300-x%40%2E-1", "200-~", "100--1", "9-TAZ-1",
    };
    for (int32_t i = 0; i < static_cast<int32_t>(keys.size()); ++i) {
        const std::string key = RecordingKey(highScoreTable, i);
        EXPECT_EQ(key.substr(0, keys[i].size()), keys[i]) << i;
    }
    // A long name goes by its fingerprint: ~ and 16 hex digits.
    EXPECT_EQ(RecordingKey(highScoreTable, 4).size(), std::string("200-~-1").size() + 16);
    EXPECT_EQ(RecordingKey(highScoreTable, 9), "");
    EXPECT_EQ(RecordingPath(highScoreTable, 0), dir.Path("recordings/500-ABC-1.tzr").string());
}

TEST(RecordingStore, AGameGoesWithItsEntryAndLeavesWithIt) {
    ProgramDir dir;
    ResetHighScores();
    highScoreTable.SaveFile();
    dir.Write("recordings/notes.txt", {'h', 'i'});
    dir.Write("recordings/999-OLD-1.tzr", {'x'});

    Enter(100, "ABC");
    EXPECT_EQ(Kept(dir), (std::vector<std::string>{"100-ABC-1.tzr", "notes.txt"}));
    std::vector<uint8_t> bytes;
    Recording recording;
    std::string reason;
    ASSERT_TRUE(ReadRecordingFile(dir.Path("recordings/100-ABC-1.tzr"), &bytes, &reason));
    ASSERT_TRUE(ParseRecording(bytes, &recording, &reason)) << reason;
    EXPECT_EQ(recording.result.score, 100);
    EXPECT_EQ(FinishedRecording(), nullptr);  // kept once, then forgotten

    // The same score and name again: a second file; the first keeps its name.
    Enter(100, "ABC");
    EXPECT_EQ(Kept(dir), (std::vector<std::string>{"100-ABC-1.tzr", "100-ABC-2.tzr", "notes.txt"}));

    // A game that enters nowhere keeps nothing.
    RecordAGame(1);
    KeepTableRecordings(highScoreTable, -1);
    EXPECT_EQ(Kept(dir).size(), 3u);

    // A recording is kept only for the score it was played for.
    RecordAGame(70);
    const int32_t rank = highScoreTable.Insert("LIE", 90);
    KeepTableRecordings(highScoreTable, rank);
    EXPECT_EQ(Kept(dir).size(), 3u);

    // Nine higher scores push both 100s off the table: their files go.
    for (int32_t score = 200; score <= 1000; score += 100) Enter(score, "TOP");
    std::vector<std::string> kept = Kept(dir);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "100-ABC-1.tzr"), 0);
    EXPECT_EQ(std::count(kept.begin(), kept.end(), "100-ABC-2.tzr"), 0);
    EXPECT_EQ(kept.size(), 10u);  // nine games and the notes

    // Resetting the table lets every recording go.
    SaveHighScores();
    ResetHighScores();
    SaveHighScores();
    EXPECT_EQ(Kept(dir), (std::vector<std::string>{"notes.txt"}));
}

}  // namespace
