#include "game/toolkit/gamefiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <string>

#include "engine/ksystem.h"
#include "engine/openfile.h"
#include "game/toolkit/rawfile.h"

namespace {

// The file that marks a folder as the game's data.
constexpr const char* kSettingsName = "tazzle.ini";
constexpr const char* kPlayerFolderName = "tazzlewick";
// The installed data as seen from the programs' folder: Debian's layout for games
// (/usr/games, /usr/share/games/tazzlewick) and the usual one (bin, share/tazzlewick).
constexpr const char* kDataUnderGames = "../share/games/tazzlewick";
constexpr const char* kDataUnderShare = "../share/tazzlewick";
constexpr const char* kLevelsPart = "levels/";
// A damaged file gets the first free of this many names.
constexpr int kDamagedNames = 100;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string LastPart(const char* name) {
    std::string last = name != nullptr ? name : "";
    const size_t separator = last.find_last_of("/\\");
    return separator == std::string::npos ? last : last.substr(separator + 1);
}

// Asked for the user the game runs as, which is who writes.
bool MayWriteIn(const std::string& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool InPlayerFolder(const std::string& path) {
    const std::string folder = PlayerFolder();
    return !folder.empty() && path.compare(0, folder.size() + 1, folder + "/") == 0;
}

bool IsLevelName(const char* name) {
    return name != nullptr && std::strncmp(name, kLevelsPart, std::strlen(kLevelsPart)) == 0;
}

// The folder and each missing folder above it, with the mode the XDG rules ask for;
// 0 or the errno of the first folder that cannot be made.
int MakeFolders(const std::string& folder) {
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    return 0;
}

// Each file's failure is said once a run: a game saves the same file many times.
void SayCannotWrite(const std::string& path, int error) {
    static std::set<std::string> said;
    if (!said.insert(path).second) return;
    std::fprintf(stderr, "tazzlewick: cannot write %s: %s\n", path.c_str(), std::strerror(error));
}

// And a file that is there but cannot be read, once a run: the menu reads some at every visit.
void SayCannotRead(const std::string& path, int error) {
    static std::set<std::string> said;
    if (!said.insert(path).second) return;
    std::fprintf(stderr, "tazzlewick: cannot read %s: %s\n", path.c_str(), FileErrorText(error));
}

// The locks this process holds, by folder: taken again inside, a lock is the same one
// (a second flock of the same file from this process would wait for itself).
struct HeldLock {
    int fd = -1;
    int depth = 0;
};
std::map<std::string, HeldLock> heldLocks;

constexpr const char* kLockName = ".tazzlewick.lock";
// How long a write waits for another copy of the game before it goes on without the lock.
constexpr int kLockWaitMs = 2000;
constexpr int kLockPollMs = 5;

// The lock file of the folder, locked; -1 when it cannot be made or had in time.
int TakeFolderLock(const std::string& folder) {
    const std::string path = folder + "/" + kLockName;
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    for (int waited = 0; ::flock(fd, LOCK_EX | LOCK_NB) != 0; waited += kLockPollMs) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= kLockWaitMs) {
            static std::set<std::string> said;
            if (said.insert(path).second) {
                std::fprintf(stderr,
                             "tazzlewick: %s is held by another copy of the game; "
                             "its files are written without waiting\n",
                             path.c_str());
            }
            ::close(fd);
            return -1;
        }
        const timespec pause{0, kLockPollMs * 1000000L};
        ::nanosleep(&pause, nullptr);
    }
    return fd;
}

}  // namespace

void LocateGameData(const char* installedData) {
    if (installedData == nullptr) {
        SetInstalledAppDirectory(nullptr, kSettingsName);
        return;
    }
    // The folder the game was installed with first, then either layout: a game moved
    // from one prefix to another, or whose data a package put in the other place.
    const std::string folders =
        std::string(installedData) + ":" + kDataUnderGames + ":" + kDataUnderShare;
    SetInstalledAppDirectory(folders.c_str(), kSettingsName);
}

std::string PlayerFolder() {
    const std::string home = UserDataDirectory();
    if (home.empty()) return std::string();
    return home + "/" + kPlayerFolderName;
}

std::string PlayerLevelsFolder() {
    const std::string folder = PlayerFolder();
    if (folder.empty()) return std::string();
    return folder + "/" + std::string(kLevelsPart, std::strlen(kLevelsPart) - 1);
}

std::string PlayerLevelFile(const std::string& fileName) {
    return kLevelsPart + fileName;
}

std::string PlayerFilePath(const char* name) {
    if (IsLevelName(name)) {
        const std::string folder = PlayerFolder();
        return folder.empty() ? std::string() : folder + "/" + name;
    }
    const std::string beside = ResolveAppPath(name);
    if (!IsAppDirectoryInstalled() && !beside.empty() && MayWriteIn(FolderOf(beside))) {
        return beside;
    }
    const std::string folder = PlayerFolder();
    // With no folder of the player's own, the write beside the data fails and says so.
    if (folder.empty()) return beside;
    return folder + "/" + LastPart(name);
}

std::string PlayerFolderBeside(const char* name, const char* folder) {
    const std::string path = PlayerFilePath(name);
    if (path.empty()) return std::string();
    return FolderOf(path) + "/" + folder;
}

bool WritePlayerPath(const std::string& path, const void* data, size_t size) {
    int error = MakeFolders(FolderOf(path));
    if (error == 0 && WriteRawFile(path.c_str(), data, size, &error)) return true;
    SayCannotWrite(path, error);
    return false;
}

bool ReadPlayerFile(const char* name, void* data, size_t size, int* error) {
    const std::string path = PlayerFilePath(name);
    int reason = 0;
    const bool read = ReadRawFile(path.c_str(), data, size, &reason);
    // A missing file is the usual first run; one there that cannot be read is said.
    if (!read && reason != 0 && reason != ENOENT) SayCannotRead(path, reason);
    if (error != nullptr) *error = reason;
    return read;
}

namespace {

// Both writes of a player's file: over the one there, or only under a free name.
bool WritePlayerFileAs(const char* name, const void* data, size_t size, bool replace, int* error) {
    const std::string path = PlayerFilePath(name);
    int reason = 0;
    if (path.empty()) {
        // Only a level has no place without a home; any other name was too long.
        reason = IsLevelName(name) ? ENOENT : ENAMETOOLONG;
        SayCannotWrite(name, reason);
    } else {
        reason = InPlayerFolder(path) ? MakeFolders(FolderOf(path)) : 0;
        if (reason == 0) {
            const PlayerFilesLock lock(FolderOf(path));
            if (replace) {
                WriteRawFile(path.c_str(), data, size, &reason);
            } else {
                WriteNewRawFile(path.c_str(), data, size, &reason);
            }
        }
        // A name taken is the caller's to answer, by choosing another.
        if (reason != 0 && !(reason == EEXIST && !replace)) SayCannotWrite(path, reason);
    }
    if (error != nullptr) *error = reason;
    return reason == 0;
}

}  // namespace

bool WritePlayerFile(const char* name, const void* data, size_t size) {
    return WritePlayerFileAs(name, data, size, true, nullptr);
}

bool WriteNewPlayerFile(const char* name, const void* data, size_t size, int* error) {
    return WritePlayerFileAs(name, data, size, false, error);
}

std::string PlayerFileFolder(const char* name) {
    const std::string path = PlayerFilePath(name);
    return path.empty() ? std::string() : FolderOf(path);
}

PlayerFilesLock::PlayerFilesLock(const std::string& folder) : folder_(folder) {
    HeldLock& held = heldLocks[folder_];
    if (held.depth++ > 0 || folder_.empty()) return;
    // The player's folder is made as its first write would make it; others are there.
    if (InPlayerFolder(folder_ + "/") && MakeFolders(folder_) != 0) return;
    held.fd = TakeFolderLock(folder_);
}

PlayerFilesLock::~PlayerFilesLock() {
    const auto it = heldLocks.find(folder_);
    if (it == heldLocks.end() || --it->second.depth > 0) return;
    // Closing lets the lock go; the file stays for the next writer.
    if (it->second.fd >= 0) ::close(it->second.fd);
    heldLocks.erase(it);
}

std::string KeepDamagedPlayerFile(const char* name, const char* what) {
    const std::string path = PlayerFilePath(name);
    struct stat info {};
    if (path.empty() || ::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size == 0) {
        return std::string();
    }
    int error = 0;
    for (int n = 0; n < kDamagedNames; ++n) {
        const std::string kept = path + ".damaged" + (n == 0 ? "" : "." + std::to_string(n));
        error = RenameWithoutReplacing(path, kept);
        if (error == 0) {
            std::fprintf(stderr, "tazzlewick: %s %s; it is kept as %s\n", path.c_str(), what,
                         kept.c_str());
            return kept;
        }
        if (error != EEXIST) break;
    }
    std::fprintf(stderr, "tazzlewick: %s %s and cannot be kept aside: %s\n", path.c_str(), what,
                 std::strerror(error));
    return std::string();
}
