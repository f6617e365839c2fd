// File names read from the settings and from map files are shareable content: they
// must name a file inside the folder they are looked up in.
#pragma once

#include <string>

// False for an empty name, an absolute path, or one with a ".." component.
bool IsSafeDataName(const std::string& name);
