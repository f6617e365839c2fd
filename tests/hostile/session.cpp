/*
 * Runs the game runner as a child process and gathers what it leaves behind into a Session.
 * LinkProgramDir first builds the folder to play in; RunSession then writes the script into
 * scratch, forks, waits with a time limit and reads the two redirected output files back. Callers
 * pass the resulting errors text to SanitizerReported.
 */
#include "tests/hostile/session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/common/data_tree.h"

namespace hostile {

using test_files::ReadText;

fs::path DataDir() {
    return test_files::GeneratedDataTree();
}

void LinkProgramDir(const fs::path& data, const fs::path& folder) {
    fs::create_directories(folder / "data");
    // Throws if the link exists, so folder must be fresh. A relative data path would resolve from
    // the link's own folder.
    fs::create_symlink(data / "tazzle.ini", folder / "tazzle.ini");
    // A directory is visited before its contents, so each link finds its parent made.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data / "data")) {
        const fs::path target = folder / fs::relative(entry.path(), data);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
}

Session RunSession(const fs::path& runner, const fs::path& program, const std::string& script,
                   unsigned until, const fs::path& scratch, const std::vector<std::string>& extra) {
    const fs::path scriptFile = scratch / "script.txt";
    const fs::path out = scratch / "stdout.txt";
    const fs::path err = scratch / "stderr.txt";
    std::ofstream(scriptFile) << script;
    const std::string untilText = std::to_string(until);
    const std::string shots = (scratch / "shots").string();

    Session session;
    const pid_t child = fork();
    if (child == 0) {
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit leaves alone the stdio buffers copied from the parent; 127 reaches the caller as
        // the session's status.
        if (outFd < 0 || errFd < 0) _exit(127);
        dup2(outFd, 1);
        dup2(errFd, 2);
        std::vector<const char*> argv = {runner.c_str(),   program.c_str(), scriptFile.c_str(),
                                         "--out",          shots.c_str(),   "--until",
                                         untilText.c_str()};
        for (const std::string& argument : extra) argv.push_back(argument.c_str());
        argv.push_back(nullptr);
        execv(runner.c_str(), const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    if (child < 0) return session;
    int status = 0;
    rusage usage{};
    // Polled, so that a session held for ever (a read that never returns) is ended.
    constexpr int kPollMs = 10;
    for (int waited = 0;; waited += kPollMs) {
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child) break;
        if (done < 0) return session;
        // Only the sleeps are counted, 12000 of 10 ms for 120 s, so the real limit is slightly
        // longer.
        if (waited >= kWallClockLimitSeconds * 1000) {
            kill(child, SIGKILL);
            // Reaps the killed child and fills in usage; signal then reads SIGKILL and status
            // stays -1.
            wait4(child, &status, 0, &usage);
            session.hung = true;
            break;
        }
        usleep(kPollMs * 1000);
    }
    if (WIFEXITED(status)) session.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) session.signal = WTERMSIG(status);
    session.peakRssKb = usage.ru_maxrss;

    std::istringstream lines(ReadText(out));
    std::string line;
    while (std::getline(lines, line)) {
        // The prefix is 9 characters: "message: Error | Text" is kept as "Error | Text".
        if (line.rfind("message: ", 0) == 0) session.messages.push_back(line.substr(9));
        if (line.rfind("frames: ", 0) == 0) session.frames = std::stol(line.substr(8));
    }
    session.errors = ReadText(err);
    session.output = ReadText(out);
    return session;
}

bool SanitizerReported(const std::string& errors) {
    // AddressSanitizer and its kin name themselves in a report; UndefinedBehaviorSanitizer's lines
    // say "runtime error:".
    return errors.find("Sanitizer") != std::string::npos ||
           errors.find("runtime error:") != std::string::npos;
}

}  // namespace hostile
