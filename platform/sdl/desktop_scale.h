// The desktop's scale factor, for windows that draw their own controls: 1 on a plain
// desktop, 2 on one set to double size. Free of SDL types.
#pragma once

#include <string>

struct SDL_Window;

namespace plat::sdl {

// The scale that the X resources give (the Xft.dpi resource, 96 dots per inch being 1),
// in steps of a quarter from 1 to 3; 1 when they do not name it.
float ScaleFromXResources(const std::string& resources);
// The scale of the desktop the window is on: the Xft.dpi resource of its X server
// (desktops set it for their scale factor, also for Wayland's X clients), else 1.
float DesktopScale(SDL_Window* window);

}  // namespace plat::sdl
