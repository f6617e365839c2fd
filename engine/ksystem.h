// Message boxes, paths relative to the program directory, and the (disabled) log.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// A modal box with an OK button. Caption first (the detail), then text (the subject).
void ShowMessage(const char* caption, const char* text);

// Records the program directory and initialises KClock. The program directory is the
// executable's own folder, or the installed data folder (below) when that applies.
void InitAppDirectory();

// For an installed program, whose executable and data lie apart: when the executable's
// folder holds no file named marker but a folder relative to it does ("../share/x"
// beside "bin"), that folder becomes the program directory. relative may name several
// folders separated by ':', tried in order. Takes effect from the next InitAppDirectory;
// an empty relative folder turns the rule off.
void SetInstalledAppDirectory(const char* relative, const char* marker);
// True when the program directory is the installed data folder, not the executable's.
bool IsAppDirectoryInstalled();
// The folder where the user's programs keep their own files (XDG data home), without a
// trailing separator; empty when there is none.
std::string UserDataDirectory();

// The program directory followed by name, with the platform's separator. The result
// lives in one shared buffer until the next call; it is empty when the whole path
// would be longer than the system allows.
const char* ResolveAppPath(const char* name);

// True when there is a display to open windows on (not a blind fallback).
bool IsDisplayAvailable();
// Why IsDisplayAvailable said false, as the system reported it; empty when it did not.
std::string DisplayFailureText();

// Opens a local file (full path) in the user's web browser; false when that cannot start.
bool OpenInBrowser(const char* path);

// The picture (full path, a BMP) the game's windows show as their icon.
void SetWindowIcon(const char* path);

// The engine's log: four channel files, opened only in mode 1. The game uses mode 2.
class KLog {
  public:
    explicit KLog(uint8_t mode);
    ~KLog();
    KLog(const KLog&) = delete;
    KLog& operator=(const KLog&) = delete;

  private:
    uint8_t mode_;
    FILE* files_[4] = {};
};
