#include "bench/harness/sway_ipc.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace desk {

namespace {

constexpr char kMagic[] = "i3-ipc";
constexpr size_t kMagicSize = 6;
constexpr uint32_t kRunCommand = 0;
constexpr uint32_t kGetTree = 4;

class Parser {
  public:
    explicit Parser(const std::string& text) : s_(text) {}
    bool Value(Json* out, int depth = 0) {
        if (depth > 256) return false;
        Skip();
        if (at_ >= s_.size()) return false;
        const char c = s_[at_];
        if (c == '{') return Object(out, depth);
        if (c == '[') return Array(out, depth);
        if (c == '"') {
            out->kind = Json::Kind::String;
            return String(&out->text);
        }
        if (Word("true") || Word("false")) {
            out->kind = Json::Kind::Bool;
            out->boolean = c == 't';
            return true;
        }
        if (Word("null")) return true;
        char* end = nullptr;
        out->number = std::strtod(s_.c_str() + at_, &end);
        if (end == s_.c_str() + at_) return false;
        out->kind = Json::Kind::Number;
        at_ = static_cast<size_t>(end - s_.c_str());
        return true;
    }
    bool AtEnd() {
        Skip();
        return at_ == s_.size();
    }

  private:
    void Skip() {
        while (at_ < s_.size() && std::strchr(" \t\r\n", s_[at_]) != nullptr) ++at_;
    }
    bool Word(const char* w) {
        const size_t n = std::strlen(w);
        if (s_.compare(at_, n, w) != 0) return false;
        at_ += n;
        return true;
    }
    bool String(std::string* out) {
        ++at_;  // the opening quote
        while (at_ < s_.size() && s_[at_] != '"') {
            char c = s_[at_++];
            if (c == '\\' && at_ < s_.size()) {
                c = s_[at_++];
                if (c == 'n') c = '\n';
                if (c == 't') c = '\t';
                if (c == 'u') {  // kept as a stand-in: names are compared whole
                    at_ += 4;
                    c = '?';
                }
            }
            out->push_back(c);
        }
        if (at_ >= s_.size()) return false;
        ++at_;
        return true;
    }
    bool Array(Json* out, int depth) {
        out->kind = Json::Kind::Array;
        ++at_;
        Skip();
        if (at_ < s_.size() && s_[at_] == ']') {
            ++at_;
            return true;
        }
        for (;;) {
            out->items.emplace_back();
            if (!Value(&out->items.back(), depth + 1)) return false;
            Skip();
            if (at_ >= s_.size()) return false;
            if (s_[at_++] == ']') return true;
            if (s_[at_ - 1] != ',') return false;
        }
    }
    bool Object(Json* out, int depth) {
        out->kind = Json::Kind::Object;
        ++at_;
        Skip();
        if (at_ < s_.size() && s_[at_] == '}') {
            ++at_;
            return true;
        }
        for (;;) {
            Skip();
            std::string key;
            if (at_ >= s_.size() || s_[at_] != '"' || !String(&key)) return false;
            Skip();
            if (at_ >= s_.size() || s_[at_++] != ':') return false;
            out->members.emplace_back(std::move(key), Json{});
            if (!Value(&out->members.back().second, depth + 1)) return false;
            Skip();
            if (at_ >= s_.size()) return false;
            if (s_[at_++] == '}') return true;
            if (s_[at_ - 1] != ',') return false;
        }
    }

    const std::string& s_;
    size_t at_ = 0;
};

const Json* FindNode(const Json& node, const char* name) {
    const Json* title = node.Get("name");
    const Json* pid = node.Get("pid");
    if (title != nullptr && title->text == name && pid != nullptr) return &node;
    for (const char* list : {"nodes", "floating_nodes"}) {
        const Json* children = node.Get(list);
        if (children == nullptr) continue;
        for (const Json& child : children->items) {
            if (const Json* hit = FindNode(child, name)) return hit;
        }
    }
    return nullptr;
}

bool WriteAll(int fd, const void* data, size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReadAll(int fd, void* data, size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = read(fd, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

const Json* Json::Get(const std::string& key) const {
    for (const auto& [name, value] : members) {
        if (name == key) return &value;
    }
    return nullptr;
}

double Json::Number(const std::string& key) const {
    const Json* v = Get(key);
    return v != nullptr ? v->number : 0.0;
}

bool ParseJson(const std::string& text, Json* out) {
    Parser parser(text);
    return parser.Value(out) && parser.AtEnd();
}

SwayIpc::~SwayIpc() {
    if (fd_ >= 0) close(fd_);
}

bool SwayIpc::Open(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    return fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

bool SwayIpc::Request(uint32_t type, const std::string& payload, std::string* reply) {
    char header[kMagicSize + 8];
    std::memcpy(header, kMagic, kMagicSize);
    const auto length = static_cast<uint32_t>(payload.size());
    std::memcpy(header + kMagicSize, &length, 4);
    std::memcpy(header + kMagicSize + 4, &type, 4);
    if (!WriteAll(fd_, header, sizeof header) || !WriteAll(fd_, payload.data(), payload.size()))
        return false;
    if (!ReadAll(fd_, header, sizeof header) || std::memcmp(header, kMagic, kMagicSize) != 0)
        return false;
    uint32_t size = 0;
    std::memcpy(&size, header + kMagicSize, 4);
    reply->resize(size);
    return ReadAll(fd_, reply->data(), size);
}

bool SwayIpc::FindView(const char* name, Placed* found) {
    std::string reply;
    Json tree;
    if (!Request(kGetTree, "", &reply) || !ParseJson(reply, &tree)) return false;
    const Json* node = FindNode(tree, name);
    if (node == nullptr) return false;
    const Json* rect = node->Get("rect");
    const Json* inner = node->Get("window_rect");
    if (rect == nullptr || inner == nullptr) return false;
    found->window = static_cast<unsigned long>(node->Number("id"));
    found->x = static_cast<int>(rect->Number("x") + inner->Number("x"));
    found->y = static_cast<int>(rect->Number("y") + inner->Number("y"));
    found->width = static_cast<int>(inner->Number("width"));
    found->height = static_cast<int>(inner->Number("height"));
    return found->width > 0 && found->height > 0;
}

bool SwayIpc::Command(const std::string& command) {
    std::string reply;
    return Request(kRunCommand, command, &reply);
}

}  // namespace desk
