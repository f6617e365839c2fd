#include "engine/ksystem.h"

#include <cstring>
#include <string>

#include "engine/kclock.h"
#include "platform/platform.h"

namespace {

constexpr size_t kPathSize = 260;

// The executable's directory and the shared result of ResolveAppPath.
char appDirectory[kPathSize] = {};
char resolvedPath[kPathSize] = {};

}  // namespace

void ShowMessage(const char* caption, const char* text) {
    plat::ShowMessageBox(caption, text);
}

void InitAppDirectory() {
    std::string dir = plat::ExecutableDirectory();
    std::memset(appDirectory, 0, sizeof(appDirectory));
    // Without a known directory, names resolve against the working directory rather
    // than the file system's root.
    std::strncpy(appDirectory, dir.empty() ? "." : dir.c_str(), kPathSize - 1);
    KClock::Init();
}

const char* ResolveAppPath(const char* name) {
    std::memset(resolvedPath, 0, sizeof(resolvedPath));
    if (appDirectory[0] == '\0') InitAppDirectory();
    if (name == nullptr) name = "";
    if (name[0] == '\\' || name[0] == ':' || name[0] == '/') ++name;
    // Directory, separator, name; longer results are cut at 259 characters.
    size_t used = 0;
    auto append = [&used](const char* part) {
        while (*part != '\0' && used < kPathSize - 1) resolvedPath[used++] = *part++;
    };
    append(appDirectory);
    append("/");
    size_t nameStart = used;
    append(name);
    // Only the name's separators are made '/': on this platform a backslash may be part
    // of a directory's real name.
    for (size_t i = nameStart; i < used; ++i) {
        if (resolvedPath[i] == '\\') resolvedPath[i] = '/';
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
