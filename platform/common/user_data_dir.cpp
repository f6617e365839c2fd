/*
 * Finds the base directory for the user's data by trying the sources in order: XDG_DATA_HOME,
 * HOME, then the password database. An empty string means "not usable" throughout and moves the
 * search on.
 */
#include "platform/common/user_data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace plat::common {

namespace {

// The XDG rules ignore a relative path in these variables.
std::string AbsoluteOrEmpty(const char* path) {
    if (path == nullptr || path[0] != '/') return std::string();
    std::string s(path);
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string HomeFromPasswordDatabase() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry is no error: the call returns 0 and leaves found null.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr) {
        return std::string();
    }
    return AbsoluteOrEmpty(found->pw_dir);
}

}  // namespace

std::string XdgDataHome() {
    std::string dir = AbsoluteOrEmpty(std::getenv("XDG_DATA_HOME"));
    if (!dir.empty()) return dir;
    std::string home = AbsoluteOrEmpty(std::getenv("HOME"));
    if (home.empty()) home = HomeFromPasswordDatabase();
    if (home.empty()) return std::string();
    // Keeps a home of "/" from giving "//.local/share".
    if (home == "/") home.clear();
    return home + "/.local/share";
}

}  // namespace plat::common
