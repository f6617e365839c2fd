// Where the running executable lies, shared by both backends.
#pragma once

#include <string>

namespace plat::common {

// Directory of the running executable (from /proc/self/exe), without a trailing '/';
// empty when it cannot be read.
std::string ProcessExecutableDirectory();

}  // namespace plat::common
