// One runner session on a program directory of its own, for the sweep of damaged files
// and the soak: the data tree linked file by file into a fresh folder (so that a case
// can replace one file without copying the rest), the runner started and waited for,
// and what it printed and how much memory it held at most.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace hostile {

namespace fs = std::filesystem;

// The generated data tree: the build folder's own, or TAZZLE_DATA_DIR; empty when none.
fs::path DataDir();

// A program directory under folder whose files are links to the data tree's, in real
// folders, so that the game can write its own files beside them.
void LinkProgramDir(const fs::path& data, const fs::path& folder);

struct Session {
    int status = -1;                    // the exit status; -1 when the runner did not exit
    int signal = 0;                     // the signal that ended it, if one did
    bool hung = false;                  // still running at the wall-clock limit, and killed
    long peakRssKb = 0;                 // the largest resident set, from wait4
    std::vector<std::string> messages;  // "CAPTION | TEXT", in order
    long frames = -1;
    std::string errors;  // its standard error
    std::string output;  // its standard output
};

// Runs tazzlewick-runner on program with script, stopping it at until virtual ms; a
// session still running after kWallClockLimitSeconds is killed and said to hang.
constexpr int kWallClockLimitSeconds = 120;
// extra: arguments after the runner's own (as "--replay", FILE).
Session RunSession(const fs::path& runner, const fs::path& program, const std::string& script,
                   unsigned until, const fs::path& scratch,
                   const std::vector<std::string>& extra = {});

// Whether a sanitizer reported anything on standard error.
bool SanitizerReported(const std::string& errors);

}  // namespace hostile
