// sway's IPC socket, as the session driver asks it where a window is and gives it
// commands: the i3 IPC protocol ("i3-ipc", a length, a type, then JSON).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bench/harness/desk_probe.h"

namespace desk {

// A JSON value, as far as sway's replies need it.
struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;
    // The member of that name of an object; null when there is none.
    const Json* Get(const std::string& key) const;
    double Number(const std::string& key) const;
};

// Reads text as one JSON value; false when it is not one.
bool ParseJson(const std::string& text, Json* out);

class SwayIpc {
  public:
    SwayIpc() = default;
    SwayIpc(const SwayIpc&) = delete;
    SwayIpc& operator=(const SwayIpc&) = delete;
    ~SwayIpc();

    // Connects to the socket (SWAYSOCK); false when it cannot.
    bool Open(const std::string& path);
    // The first view titled exactly so and where its own area lies.
    bool FindView(const char* name, Placed* found);
    // Runs a sway command ("[con_id=4] focus").
    bool Command(const std::string& command);

  private:
    bool Request(uint32_t type, const std::string& payload, std::string* reply);

    int fd_ = -1;
};

}  // namespace desk
