#include "engine/ksystem.h"

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/kclock.h"
#include "platform/platform.h"

namespace {

// Paths as long as the system takes; a longer one is refused, never cut, so that no
// file is opened or written under a shortened name.
constexpr size_t kPathSize = PATH_MAX;

// The executable's directory and the shared result of ResolveAppPath.
char appDirectory[kPathSize] = {};
char resolvedPath[kPathSize] = {};
// The executable's directory did not fit: every name resolves to nothing.
bool appDirectoryTooLong = false;

// The installed data folders, relative to the executable's and separated by ':', and
// the file that marks a folder as holding the data; the rule is off while they are empty.
std::string installedRelative;
std::string installedMarker;
bool appDirectoryInstalled = false;

bool HoldsFile(const std::filesystem::path& folder, const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / name, ec);
}

// The executable's folder, unless the installed rule applies to it.
std::string ProgramDirectoryFor(const std::string& executableDir) {
    appDirectoryInstalled = false;
    if (installedRelative.empty() || HoldsFile(executableDir, installedMarker)) {
        return executableDir;
    }
    size_t from = 0;
    while (from <= installedRelative.size()) {
        size_t to = installedRelative.find(':', from);
        if (to == std::string::npos) to = installedRelative.size();
        const std::string relative = installedRelative.substr(from, to - from);
        from = to + 1;
        if (relative.empty()) continue;
        const std::filesystem::path installed =
            (std::filesystem::path(executableDir) / relative).lexically_normal();
        if (!HoldsFile(installed, installedMarker)) continue;
        appDirectoryInstalled = true;
        std::string dir = installed.string();
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        return dir;
    }
    return executableDir;
}

}  // namespace

void ShowMessage(const char* caption, const char* text) {
    plat::ShowMessageBox(caption, text);
}

void InitAppDirectory() {
    const std::string found = plat::ExecutableDirectory();
    std::memset(appDirectory, 0, sizeof(appDirectory));
    // Without a known directory, names resolve against the working directory rather
    // than the file system's root.
    const std::string dir = ProgramDirectoryFor(found.empty() ? std::string(".") : found);
    appDirectoryTooLong = dir.size() >= kPathSize;
    if (!appDirectoryTooLong) std::memcpy(appDirectory, dir.c_str(), dir.size());
    KClock::Init();
}

void SetInstalledAppDirectory(const char* relative, const char* marker) {
    installedRelative = relative != nullptr ? relative : "";
    installedMarker = marker != nullptr ? marker : "";
    if (installedMarker.empty()) installedRelative.clear();
    // The next resolution looks for the program directory afresh.
    std::memset(appDirectory, 0, sizeof(appDirectory));
    appDirectoryTooLong = false;
    appDirectoryInstalled = false;
}

bool IsAppDirectoryInstalled() {
    return appDirectoryInstalled;
}

std::string UserDataDirectory() {
    return plat::UserDataDirectory();
}

const char* ResolveAppPath(const char* name) {
    std::memset(resolvedPath, 0, sizeof(resolvedPath));
    if (appDirectory[0] == '\0' && !appDirectoryTooLong) InitAppDirectory();
    if (appDirectoryTooLong) return resolvedPath;
    if (name == nullptr) name = "";
    // Kept on purpose (docs/behaviour.md, "One leading separator dropped").
    if (name[0] == '\\' || name[0] == ':' || name[0] == '/') ++name;
    // Directory, separator, name; a result that does not fit is refused as a whole.
    const size_t dirLength = std::strlen(appDirectory);
    const size_t nameLength = std::strlen(name);
    if (dirLength + 1 + nameLength >= kPathSize) return resolvedPath;
    std::memcpy(resolvedPath, appDirectory, dirLength);
    resolvedPath[dirLength] = '/';
    char* resolvedName = resolvedPath + dirLength + 1;
    std::memcpy(resolvedName, name, nameLength);
    // Only the name's separators are made '/': on this platform a backslash may be part
    // of a directory's real name.
    for (size_t i = 0; i < nameLength; ++i) {
        if (resolvedName[i] == '\\') resolvedName[i] = '/';
    }
    return resolvedPath;
}

KLog::KLog(uint8_t mode) : mode_(mode) {
    if (mode_ != 1) return;
    static const char* const kNames[4] = {"infos.log", "errors.log", "fatals.log", "debug.log"};
    for (int i = 0; i < 4; ++i) files_[i] = std::fopen(kNames[i], "w");
}

KLog::~KLog() {
    if (mode_ != 1) return;
    for (FILE*& f : files_) {
        if (f != nullptr) std::fclose(f);
        f = nullptr;
    }
}

bool IsDisplayAvailable() {
    return plat::HasDisplay();
}

std::string DisplayFailureText() {
    return plat::DisplayFailure();
}

bool OpenInBrowser(const char* path) {
    return plat::OpenInBrowser(path);
}

void SetWindowIcon(const char* path) {
    plat::SetWindowIconFile(path);
}
