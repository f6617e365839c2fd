#include "platform/sdl/desktop_scale.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace plat::sdl {

float ScaleFromXResources(const std::string& resources) {
    std::istringstream lines(resources);
    std::string line;
    float scale = 1.0f;
    // One "name:\tvalue" a line; the last of a name counts, as in the resource database.
    while (std::getline(lines, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        size_t end = colon;
        while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t')) --end;
        if (line.compare(0, end, "Xft.dpi") != 0) continue;
        const char* value = line.c_str() + colon + 1;
        char* after = nullptr;
        const double dpi = std::strtod(value, &after);
        if (after == value || !std::isfinite(dpi) || dpi <= 0) continue;
        const double quarters = std::round(dpi / 96.0 * 4.0) / 4.0;
        scale = static_cast<float>(quarters < 1.0 ? 1.0 : (quarters > 3.0 ? 3.0 : quarters));
    }
    return scale;
}

float DesktopScale(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) {
        return 1.0f;
    }
    // The resources as the server held them when SDL connected: what a desktop sets
    // before it starts its programs.
    const char* resources = XResourceManagerString(info.info.x11.display);
    return resources != nullptr ? ScaleFromXResources(resources) : 1.0f;
}

}  // namespace plat::sdl
