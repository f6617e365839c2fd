/*
 * Lists a directory to rule out a GPU before any renderer is made, then judges a made renderer by
 * its name.
 */
#include "platform/sdl/gpu_probe.h"

#include <dirent.h>

#include <cctype>
#include <cstring>
#include <string>

namespace plat::sdl {

bool HasRenderNode() {
    DIR* dir = opendir("/dev/dri");
    if (dir == nullptr) return false;
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        // Only the prefix counts: renderD128 matches, card0 does not.
        if (std::strncmp(entry->d_name, "renderD", 7) == 0) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

bool IsSoftwareGl(const char* glRenderer) {
    if (glRenderer == nullptr || glRenderer[0] == '\0') return true;  // nothing to trust
    std::string name(glRenderer);
    // tolower is undefined for negative values, which a plain char above 127 can give.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader"}) {
        if (name.find(soft) != std::string::npos) return true;
    }
    return false;
}

}  // namespace plat::sdl
