// Where the user's own files go, by the XDG base directory rules; shared by both
// backends.
#pragma once

#include <string>

namespace plat::common {

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share (the home from
// the password database when HOME is unset or relative); without a trailing '/', and
// empty when no home is known.
std::string XdgDataHome();

}  // namespace plat::common
