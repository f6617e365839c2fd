// Whether the machine draws with a real graphics processor: a software OpenGL costs far
// more processor time than scaling the frame ourselves.
#pragma once

namespace plat::sdl {

// True when a GPU render node (/dev/dri/renderD*) exists; without one every OpenGL is
// software, and loading one only to find that out costs memory and threads.
bool HasRenderNode();
// True when an OpenGL renderer string (GL_RENDERER) names a software rasteriser.
bool IsSoftwareGl(const char* glRenderer);

}  // namespace plat::sdl
