// Recorded message boxes and browser requests, the settable executable directory, and
// the user's data folder as the real system gives it.
#include "platform/common/executable_dir.h"
#include "platform/common/user_data_dir.h"
#include "platform/headless/headless_state.h"

namespace plat {

using headless::detail::Get;

void ShowMessageBox(const char* caption, const char* text) {
    headless::MessageRecord record{caption != nullptr ? caption : "", text != nullptr ? text : ""};
    // Stored before the callback runs, so the callback finds it in Messages(). The callback gets
    // the local record, which stays valid even if it clears the list.
    Get().messages.push_back(record);
    if (Get().messageCallback) Get().messageCallback(record);
}

// The flag, not the string, decides, so a directory set to empty still counts as set.
std::string ExecutableDirectory() {
    if (Get().executableDirSet) return Get().executableDir;
    return common::ProcessExecutableDirectory();
}

std::string UserDataDirectory() {
    return common::XdgDataHome();
}

bool OpenInBrowser(const char* path) {
    if (path == nullptr || path[0] == '\0') return false;
    // The request is recorded even when browserOpens makes the call report failure.
    Get().browserRequests.emplace_back(path);
    return Get().browserOpens;
}

namespace headless {

// This is the live list: a later message box may move its elements, so copy what must last.
const std::vector<MessageRecord>& Messages() {
    return Get().messages;
}
void ClearMessages() {
    Get().messages.clear();
}
void SetMessageCallback(std::function<void(const MessageRecord&)> callback) {
    Get().messageCallback = std::move(callback);
}

void SetExecutableDirectory(const std::string& dir) {
    Get().executableDirSet = true;
    Get().executableDir = dir;
    // "/opt/game//" becomes "/opt/game", while the root "/" keeps its one slash.
    while (Get().executableDir.size() > 1 && Get().executableDir.back() == '/')
        Get().executableDir.pop_back();
}

const std::vector<std::string>& BrowserRequests() {
    return Get().browserRequests;
}

void SetBrowserOpens(bool opens) {
    Get().browserOpens = opens;
}

}  // namespace headless

}  // namespace plat
