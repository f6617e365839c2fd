// Windows on Wayland without OpenGL. SDL makes every Wayland window an OpenGL one (its
// window surface there is a texture), loading Mesa's EGL, and without a GPU its software
// rasteriser with its threads and tens of megabytes, before a pixel is drawn; only a
// window meant for Vulkan is left a plain surface. The backend draws into such a surface
// itself (wayland_shm_buffer.h), so its windows say they are meant for Vulkan, and the
// program stands in for the Vulkan loader that SDL checks for such windows.
#pragma once

#include <SDL.h>

namespace plat::sdl {

// The flags that make a window made now a plain surface: on Wayland SDL_WINDOW_VULKAN,
// elsewhere none.
Uint32 PlainWindowFlags();

}  // namespace plat::sdl
