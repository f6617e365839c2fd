// Where the game's files lie: its data (the program directory), and the small files a
// player keeps (preferences, progress, high scores).
#pragma once

#include <cstddef>
#include <string>

// The data lies beside the executable (a build tree, an unpacked game) or, for an
// installed game, in installedData relative to the executable's folder (for instance
// "../share/tazzlewick"), else in either installed layout ("../share/games/tazzlewick",
// "../share/tazzlewick"): whichever holds "tazzle.ini", the executable's folder first.
// Null keeps the data beside the executable.
void LocateGameData(const char* installedData);

// Where the player's file name (relative to the program directory, as
// "data/gamepad.stt") lives: in its place in the program directory while the player may
// write there, else, and always for an installed game, under its own name (the last
// part of name) in the player's folder, $XDG_DATA_HOME/tazzlewick. A name under
// "levels/" is one of the player's own levels (or their score table) and always lives
// in the player's levels folder, whatever the program directory allows.
std::string PlayerFilePath(const char* name);
// The player's folder, $XDG_DATA_HOME/tazzlewick (~/.local/share/tazzlewick); empty
// when the user has no home.
std::string PlayerFolder();
// The folder of the player's own levels, PlayerFolder()/levels, made by the first
// write there; empty when the user has no home. The levels outlive any copy of the
// game's data, and every copy finds them.
std::string PlayerLevelsFolder();
// The player's file name of a level file ("levels/" and the file's name).
std::string PlayerLevelFile(const std::string& fileName);

// The folder for files that go with the player's file name, beside it ("recordings"
// beside "highscores.raw" is the folder of the recordings kept with the scores).
std::string PlayerFolderBeside(const char* name, const char* folder);
// Replaces the file at path (in such a folder) whole, making its folders (mode 0700) when
// missing; a file that cannot be written is said once on standard error, as below. The
// caller holds the lock (PlayerFilesLock) of the folder of the file the folder goes with.
bool WritePlayerPath(const std::string& path, const void* data, size_t size);

// Reads the player's file when it holds exactly size bytes; false otherwise. A file that
// is there but cannot be read (not allowed, not a regular file) is said once on standard
// error, with the reason. error (when given) as ReadRawFile gives it: 0 when the file was
// read and was not of that size.
bool ReadPlayerFile(const char* name, void* data, size_t size, int* error = nullptr);
// Replaces the player's file whole, creating the player's folder (mode 0700) when the
// file goes there. A file that cannot be written is said once on standard error, with
// its path and the reason; false then.
bool WritePlayerFile(const char* name, const void* data, size_t size);
// Writes the player's file only while nothing has its name: false with EEXIST in error
// when the name is taken (by another copy of the game too), said as above otherwise.
bool WriteNewPlayerFile(const char* name, const void* data, size_t size, int* error);
// The folder the player's file name lives in; empty when it has no place.
std::string PlayerFileFolder(const char* name);

// Held while the player's files of a folder are written, and while a file is read again
// to be written back with a change: other copies of the game wait (an advisory lock on
// the folder's ".tazzlewick.lock", which the system lets go when a process ends, however
// it ends). Taken again inside, it is the same lock. A lock not had within two seconds is
// gone on without, and said once. A folder of the player's folder is made (mode 0700)
// when it is missing.
class PlayerFilesLock {
  public:
    explicit PlayerFilesLock(const std::string& folder);
    ~PlayerFilesLock();
    PlayerFilesLock(const PlayerFilesLock&) = delete;
    PlayerFilesLock& operator=(const PlayerFilesLock&) = delete;

  private:
    std::string folder_;
};
// Moves a player's file that the game refuses as damaged aside, to NAME.damaged (or
// NAME.damaged.1, .2, ... : an earlier one is never replaced), so that it can be
// recovered, and says so on standard error, with what is wrong with it ("is damaged",
// or why else it cannot be used). A missing or empty file stays. The new path, or empty
// when nothing moved.
std::string KeepDamagedPlayerFile(const char* name, const char* what = "is damaged");
