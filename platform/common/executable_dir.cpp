/*
 * Reads the /proc/self/exe link and cuts the path at its last slash, so "/opt/game/run" gives
 * "/opt/game".
 */
#include "platform/common/executable_dir.h"

#include <unistd.h>

#include <vector>

namespace plat::common {

std::string ProcessExecutableDirectory() {
    std::vector<char> buffer(4096);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return std::string();
    // readlink writes no terminating zero, so the length must come from n.
    std::string path(buffer.data(), static_cast<size_t>(n));
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    if (slash == 0) return std::string("/");
    return path.substr(0, slash);
}

}  // namespace plat::common
